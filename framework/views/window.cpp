/*
 * Implements a framed, shadowed, selectable window that handles resize, close, zoom and Tab keys,
 * and enables its window commands only while it is selected. Re-fitting after the owner changes
 * size is a two-step path: KeepWindowPlaces records each window's bounds and owner size, skipping
 * windows still at their last fitted bounds, and FitWindowsInside later rescales every window from
 * that record. StandardScrollBar inserts a scroll bar along the window's bottom or right edge.
 */
#include "framework/views/window.h"

#include <algorithm>

#include "framework/views/frame.h"
#include "framework/views/scroll_bar.h"

TPoint TWindow::MinWinSize = {16, 6};

TWindow::TWindow(const TRect& bounds, std::string title, int number)
    : TGroup(bounds), Number(number), Title(std::move(title))
{
    State |= sfShadow;
    Options |= ofSelectable | ofTopSelect;
    GrowMode = gfGrowAll | gfGrowRel;
    InitFrame();
    // The frame is inserted only when InitFrame produced one; ZoomRect starts as the initial
    // bounds, so the first unzoom restores them.
    if (Frame != nullptr) Insert(Frame);
    ZoomRect = GetBounds();
}

void TWindow::InitFrame() { Frame = new TFrame(GetExtent()); }

void TWindow::Close()
{
    // Destroy runs only when Valid(cmClose) agrees; after it, this object must not be touched.
    if (Valid(cmClose)) Destroy(this);
}

std::string TWindow::GetTitle(int) { return Title; }

const TPalette& TWindow::GetPalette() const
{
    static const TPalette palettes[3] = {
        MakePalette({8, 9, 10, 11, 12, 13, 14, 15}),
        MakePalette({16, 17, 18, 19, 20, 21, 22, 23}),
        MakePalette({24, 25, 26, 27, 28, 29, 30, 31}),
    };
    // A Palette value outside 0..2 falls back to the first palette, whose eight slots map to
    // entries 8–15.
    return palettes[Palette >= 0 && Palette <= 2 ? Palette : 0];
}

void TWindow::HandleEvent(TEvent& event)
{
    TGroup::HandleEvent(event);
    if (event.What == evCommand) {
        switch (event.Command) {
        case cmResize:
            if ((Flags & (wfMove | wfGrow)) != 0 && Owner != nullptr) {
                const TRect limits = Owner->GetExtent();
                TPoint min, max;
                SizeLimits(min, max);
                // DragView gets the DragMode limit bits together with the window's move and grow
                // flags, bounded by the owner's extent.
                DragView(event, static_cast<uint8_t>(DragMode | (Flags & (wfMove | wfGrow))), limits, min, max);
                ClearEvent(event);
            }
            break;
        case cmClose:
            // A close with no InfoPtr, or one naming this window, is taken; a close aimed at
            // another window passes on.
            if ((Flags & wfClose) != 0 && (event.InfoPtr == nullptr || event.InfoPtr == this)) {
                ClearEvent(event);
                if ((State & sfModal) == 0) {
                    Close();  // may destroy this window: nothing may follow
                    return;
                }
                // A modal window is not destroyed here; it posts cmCancel instead.
                TEvent cancel = TEvent::Message(evCommand, cmCancel);
                PutEvent(cancel);
            }
            break;
        case cmZoom:
            if ((Flags & wfZoom) != 0 && (event.InfoPtr == nullptr || event.InfoPtr == this)) {
                Zoom();
                ClearEvent(event);
            }
            break;
        default:
            break;
        }
    } else if (event.What == evKeyDown) {
        if (event.KeyCode == kbTab) {
            FocusNext(false);
            ClearEvent(event);
        } else if (event.KeyCode == kbShiftTab) {
            FocusNext(true);
            ClearEvent(event);
        }
    } else if (event.What == evBroadcast && event.Command == cmSelectWindowNum &&
               event.InfoLong == Number && Number != wnNoNumber && (Options & ofSelectable) != 0) {
        Select();
        ClearEvent(event);
    }
}

void TWindow::SetState(uint16_t state, bool enable)
{
    TGroup::SetState(state, enable);
    // Selection also toggles sfActive; commands are re-sent when a selected window is re-exposed.
    if (state == sfSelected) SetState(sfActive, enable);
    if (state == sfSelected || (state == sfExposed && (State & sfSelected) != 0)) {
        TCommandSet windowCommands{cmNext, cmPrev};
        if ((Flags & (wfGrow | wfMove)) != 0) windowCommands += cmResize;
        if ((Flags & wfClose) != 0) windowCommands += cmClose;
        if ((Flags & wfZoom) != 0) windowCommands += cmZoom;
        if (enable)
            EnableCommands(windowCommands);
        else
            DisableCommands(windowCommands);
    }
}

void TWindow::SizeLimits(TPoint& min, TPoint& max)
{
    TGroup::SizeLimits(min, max);
    // The minimum is always MinWinSize; only the maximum comes from the group.
    min = MinWinSize;
}

void TWindow::Zoom()
{
    TPoint min, max;
    SizeLimits(min, max);
    // Zoom toggles: away from max size it saves the bounds and fills (0,0)–max; at max it restores
    // ZoomRect.
    if (Size != max) {
        ZoomRect = GetBounds();
        Locate(TRect({0, 0}, max));
    } else {
        Locate(ZoomRect);
    }
}

void TWindow::KeepPlace()
{
    if (Owner == nullptr || GetBounds() == Fitted) return;
    Placed = GetBounds();
    PlacedIn = Owner->Size;
}

void TWindow::FitInOwner()
{
    if (Owner == nullptr) return;
    const TPoint room = Owner->Size;
    TRect r = Placed;
    // As CalcBounds scales, but always from the place, so that no rounding piles up.
    const auto scale = [](int& i, int now, int then) {
        // Rounds to nearest: A.X 10 placed in width 80, now 120, gives (1200+40)/80 = 15. A zero
        // recorded size leaves the coordinate unchanged.
        if (then > 0) i = (i * now + (then >> 1)) / then;
    };
    if ((GrowMode & gfGrowRel) != 0) {
        if ((GrowMode & gfGrowLoX) != 0) scale(r.A.X, room.X, PlacedIn.X);
        if ((GrowMode & gfGrowHiX) != 0) scale(r.B.X, room.X, PlacedIn.X);
        if ((GrowMode & gfGrowLoY) != 0) scale(r.A.Y, room.Y, PlacedIn.Y);
        if ((GrowMode & gfGrowHiY) != 0) scale(r.B.Y, room.Y, PlacedIn.Y);
    } else {
        // Without gfGrowRel the chosen edges shift by the owner's size change.
        if ((GrowMode & gfGrowLoX) != 0) r.A.X += room.X - PlacedIn.X;
        if ((GrowMode & gfGrowHiX) != 0) r.B.X += room.X - PlacedIn.X;
        if ((GrowMode & gfGrowLoY) != 0) r.A.Y += room.Y - PlacedIn.Y;
        if ((GrowMode & gfGrowHiY) != 0) r.B.Y += room.Y - PlacedIn.Y;
    }
    TPoint min, max;
    SizeLimits(min, max);
    // Width is capped at the room, then raised to the minimum, so the minimum wins over a small
    // owner.
    if ((GrowMode & (gfGrowLoX | gfGrowHiX)) != 0) r.B.X = r.A.X + std::max(std::min(r.Width(), room.X), min.X);
    if ((GrowMode & (gfGrowLoY | gfGrowHiY)) != 0) r.B.Y = r.A.Y + std::max(std::min(r.Height(), room.Y), min.Y);
    if ((Options & ofCenterX) != 0) r.Move((room.X - r.Width()) / 2 - r.A.X, 0);
    if ((Options & ofCenterY) != 0) r.Move(0, (room.Y - r.Height()) / 2 - r.A.Y);
    // First pulls the right/bottom edge inside, then pushes a negative left/top edge back to 0, so
    // the top-left edge wins.
    r.Move(std::min(0, room.X - r.B.X), std::min(0, room.Y - r.B.Y));
    r.Move(std::max(0, -r.A.X), std::max(0, -r.A.Y));
    if (r != GetBounds()) ChangeBounds(r);
    // Recording Fitted lets KeepPlace tell fitted bounds from a user's move and keep the older
    // place.
    Fitted = r;
}

void KeepWindowPlaces(TGroup& group)
{
    group.ForEach([](TView* p) {
        if (auto* w = dynamic_cast<TWindow*>(p)) w->KeepPlace();
    });
}

void FitWindowsInside(TGroup& group)
{
    group.Lock();
    group.ForEach([](TView* p) {
        if (auto* w = dynamic_cast<TWindow*>(p)) w->FitInOwner();
    });
    group.Unlock();
}

TScrollBar* TWindow::StandardScrollBar(uint16_t options)
{
    TRect r = GetExtent();
    if ((options & sbVertical) == 0)
        r = TRect(r.A.X + 2, r.B.Y - 1, r.B.X - 2, r.B.Y);
    else
        r = TRect(r.B.X - 1, r.A.Y + 1, r.B.X, r.B.Y - 1);
    auto* s = new TScrollBar(r);
    Insert(s);
    if ((options & sbHandleKeyboard) != 0) s->Options |= ofPostProcess;
    return s;
}
