#pragma once
// The calendar (Alt-K): a cyan window "Kalender" holding one month view. It can be moved
// and closed, not resized or zoomed.
//
// Palette: the cyan window's (application entries 16-23).
#include "framework/views/window.h"

class TMonthView;

class TMonthWindow : public TWindow {
public:
    TMonthWindow();

    TMonthView* Month = nullptr;  // a subview, owned by the window
};

// The handler of cmCalendar: a new calendar on the desktop.
void CalendarOpen();
