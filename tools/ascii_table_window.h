#pragma once
// The ASCII table (Alt-A): a gray window at the desktop's top-left corner with the
// character grid above a divider and the report line below it. A reference only: it
// inserts nothing anywhere. It can be moved and closed, not resized or zoomed.
//
// Palette: the gray window's (application entries 24-31).
#include "framework/views/window.h"

class TCharGrid;
class TCharInfoLine;

class TAsciiTableWindow : public TWindow {
public:
    TAsciiTableWindow();

    TCharGrid* Grid = nullptr;          // subviews, owned by the window
    TCharInfoLine* InfoLine = nullptr;
};

// The handler of cmAsciiTable: a new table window on the desktop.
void AsciiTableOpen();
