/*
 * Keeps a scrolled view's offset Delta equal to its scroll bars' values: the bars hold the values,
 * and ScrollDraw copies them back when a bar broadcasts cmScrollBarChanged. DrawLock and DrawFlag
 * batch redraws: while the lock is held ScrollDraw only notes that one is owed, and CheckDraw
 * performs it once after both bars are set.
 */
#include "framework/views/scroller.h"
#include "framework/views/group.h"

#include "framework/views/scroll_bar.h"

TScroller::TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar)
{
    Options |= ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
}

const TPalette& TScroller::GetPalette() const
{
    static const TPalette palette = MakePalette({6, 7});
    return palette;
}

void TScroller::ChangeBounds(const TRect& bounds)
{
    SetBounds(bounds);
    // The outer lock keeps SetLimit's own CheckDraw from drawing; the size changed anyway, so one
    // full redraw follows.
    ++DrawLock;
    SetLimit(Limit.X, Limit.Y);
    --DrawLock;
    DrawFlag = false;
    DrawView();
}

void TScroller::CheckDraw()
{
    if (DrawLock == 0 && DrawFlag) {
        DrawFlag = false;
        DrawView();
    }
}

void TScroller::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmScrollBarChanged &&
        (event.InfoPtr == HScrollBar || event.InfoPtr == VScrollBar)) {
        ScrollDraw();
    } else if (event.What == evMouseWheel && VScrollBar != nullptr) {
        // Scrolls through the vertical bar, which clamps to its range.
        ScrollTo(Delta.X, Delta.Y + WheelLines(event));
        ClearEvent(event);
    }
}

void TScroller::ScrollDraw()
{
    const TPoint d = {HScrollBar != nullptr ? HScrollBar->Value : 0, VScrollBar != nullptr ? VScrollBar->Value : 0};
    if (d != Delta) {
        // The cursor moves against the scroll so it stays on the same content: Delta.Y going from
        // 0 to 3 moves cursor row 5 to 2.
        SetCursor(Cursor.X + Delta.X - d.X, Cursor.Y + Delta.Y - d.Y);
        Delta = d;
        if (DrawLock != 0)
            DrawFlag = true;
        else
            DrawView();
    }
}

void TScroller::ScrollTo(int x, int y)
{
    ++DrawLock;
    if (HScrollBar != nullptr) HScrollBar->SetValue(x);
    if (VScrollBar != nullptr) VScrollBar->SetValue(y);
    --DrawLock;
    CheckDraw();
}

void TScroller::SetLimit(int x, int y)
{
    Limit = {x, y};
    ++DrawLock;
    if (HScrollBar != nullptr)
        HScrollBar->SetParams(HScrollBar->Value, 0, x - Size.X, Size.X - 1, HScrollBar->ArStep);
    if (VScrollBar != nullptr)
        VScrollBar->SetParams(VScrollBar->Value, 0, y - Size.Y, Size.Y - 1, VScrollBar->ArStep);
    --DrawLock;
    CheckDraw();
}

void TScroller::SetState(uint16_t state, bool enable)
{
    TView::SetState(state, enable);
    if ((state & (sfActive | sfSelected)) != 0) {
        for (TScrollBar* bar : {HScrollBar, VScrollBar}) {
            if (bar == nullptr) continue;
            if (GetState(sfActive | sfSelected))
                bar->Show();
            else
                bar->Hide();
        }
    }
}
