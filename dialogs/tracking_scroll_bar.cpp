/*
 * A press on the thumb starts a live drag that sets the value on every mouse move; other events
 * and other presses go to TScrollBar unchanged.
 */
#include "dialogs/tracking_scroll_bar.h"

void TTrackingScrollBar::HandleEvent(TEvent& event)
{
    if (event.What != evMouseDown) {
        TScrollBar::HandleEvent(event);
        return;
    }
    const bool vertical = Size.X == 1;
    const TPoint mouse = MakeLocal(event.Where);
    const int along = vertical ? mouse.Y : mouse.X;
    if (!GetExtent().Contains(mouse) || along != GetPos()) {
        TScrollBar::HandleEvent(event);
        return;
    }
    Clicked();
    const int remembered = Value;
    TRect grown = GetExtent();
    grown.Grow(1, 1);
    const int length = GetSize();
    do {
        const TPoint m = MakeLocal(event.Where);
        if (grown.Contains(m)) {
            int i = vertical ? m.Y : m.X;
            if (i < 1) i = 1;
            if (i > length - 2) i = length - 2;
            // A bar of three cells has a single thumb position: nothing to divide.
            if (length > 3) {
                const long long range = static_cast<long long>(Max) - Min;
                // Rounds (i - 1) / (length - 3) of the range to the nearest value: for length 12
                // and range 0..100, i = 4 gives (300 + 4) / 9 = 33.
                const long long value = ((i - 1) * range + (length - 3) / 2) / (length - 3) + Min;
                SetValue(static_cast<int>(value));
            }
        } else {
            // Outside the extent grown by one cell, the value from the press comes back.
            SetValue(remembered);
        }
    } while (MouseEvent(event, evMouseMove));
    ClearEvent(event);
}
