#pragma once
// TTrackingScrollBar: a scroll bar whose thumb, dragged with the mouse, moves the scrolled
// view at once instead of only when the button is released. Dragged out of the bar (more
// than one cell away) the view goes back to where it was when the drag began.
#include "framework/views/scroll_bar.h"

class TTrackingScrollBar : public TScrollBar {
public:
    using TScrollBar::TScrollBar;
    void HandleEvent(TEvent& event) override;
};
