/*
 * A 22 x 10 window whose month view fills the inside of the frame. Its grow and zoom flags are
 * cleared and its GrowMode is 0. CalendarOpen adds a new window on each call.
 */
#include "tools/month_window.h"

#include "framework/app/program.h"
#include "help/help_contexts.h"
#include "tools/month_view.h"

TMonthWindow::TMonthWindow() : TWindow(TRect(30, 6, 52, 16), "Kalender", wnNoNumber)
{
    Flags &= static_cast<uint8_t>(~(wfGrow | wfZoom));
    Palette = wpCyanWindow;
    GrowMode = 0;
    HelpCtx = hcKalender;
    TRect r = GetExtent();
    r.Grow(-1, -1);
    Month = new TMonthView(r);
    Insert(Month);
}

void CalendarOpen()
{
    if (TProgram::Application != nullptr) TProgram::Application->InsertWindow(new TMonthWindow());
}
