/*
 * Window numbers 1 to 9 are tracked in bit n of UsedWindowNumbers. The constructor claims a
 * number, the destructor frees it, and GetFreeWindowNumber returns the lowest free number, or 0
 * when none is free.
 */
#include "windows/numbered_window.h"

uint16_t UsedWindowNumbers = 0;

namespace {
bool IsNumbered(int number) { return number >= 1 && number <= 9; }

int ClaimNumber(int number)
{
    if (!IsNumbered(number)) return number;
    // A number that is already taken gives the new window 0 instead.
    if ((UsedWindowNumbers & (1u << number)) != 0) return 0;
    UsedWindowNumbers = static_cast<uint16_t>(UsedWindowNumbers | (1u << number));
    return number;
}
}  // namespace

int GetFreeWindowNumber()
{
    for (int n = 1; n <= 9; ++n)
        if ((UsedWindowNumbers & (1u << n)) == 0) return n;
    return 0;
}

TNumberedWindow::TNumberedWindow(const TRect& bounds, std::string title, int number)
    : TWindow(bounds, std::move(title), ClaimNumber(number))
{
}

TNumberedWindow::~TNumberedWindow()
{
    if (IsNumbered(Number)) UsedWindowNumbers = static_cast<uint16_t>(UsedWindowNumbers & ~(1u << Number));
}

void TNumberedWindow::HandleEvent(TEvent& event)
{
    // Window-list queries are cleared before the base handler sees them, so these windows never
    // answer one.
    if (event.What == evBroadcast && event.Command == cmWindowListQuery) ClearEvent(event);
    TWindow::HandleEvent(event);
}
