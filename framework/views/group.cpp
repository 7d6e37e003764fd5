/*
 * Holds subviews in a ring linked through Next: Last points at the final view and Last->Next is
 * First. Insert makes a new view the First, so the view inserted first ends up as Last. Events
 * reach the views in phases: focused events pass through pre-processing, the current view and
 * post-processing, while positional events go to the first view under the mouse. Lock and Unlock
 * count nested updates so a batch of changes redraws once, and data records are laid out in
 * insertion order.
 */
#include "framework/views/group.h"

#include <cstring>
#include <new>

#include "framework/core/pasted_text.h"

TGroup::TGroup(const TRect& bounds) : TView(bounds)
{
    // EventMask 0xFFFF lets the group receive every kind of event and pass it on to its views.
    Options |= ofSelectable | ofBuffered;
    // Clip starts as the whole extent; Draw narrows it only while redrawing.
    Clip = GetExtent();
    EventMask = 0xFFFF;
}

void TGroup::ShutDown()
{
    Hide();
    while (Last != nullptr) Destroy(First());
    TView::ShutDown();
}

TGroup::~TGroup()
{
    // Hide first so that destroying the subviews does not draw them one by one.
    Hide();
    // Each view is unlinked and has Owner and Next cleared before deletion, so its own destructor
    // finds it detached.
    while (Last != nullptr) {
        TView* p = First();
        RemoveView(p);
        p->Owner = nullptr;
        p->Next = nullptr;
        delete p;
    }
}

void TGroup::InsertView(TView* p, TView* target)
{
    p->Owner = this;
    // With a target, p goes right before it and Last stays; before Last->Next this makes p the new
    // First.
    if (target != nullptr) {
        TView* before = target->Prev();
        p->Next = before->Next;
        before->Next = p;
    } else {
        if (Last == nullptr) {
            // The only view of a ring points to itself.
            p->Next = p;
        } else {
            p->Next = Last->Next;
            Last->Next = p;
        }
        // Without a target, p is appended after Last and becomes the new Last.
        Last = p;
    }
}

void TGroup::RemoveView(TView* p)
{
    if (Last == nullptr) return;
    TView* q = Last;
    while (q->Next != p && q->Next != Last) q = q->Next;
    if (q->Next != p) return;
    // A ring of one view becomes empty; removing Last makes its predecessor the Last.
    if (q->Next != q) {
        q->Next = p->Next;
        if (p == Last) Last = q;
    } else {
        Last = nullptr;
    }
    // Owner and Next are left for the caller to clear.
    if (Current == p) Current = nullptr;
}

void TGroup::Insert(TView* p) { InsertBefore(p, First()); }

void TGroup::InsertBefore(TView* p, TView* target)
{
    // A view already owned, or a target of another group, is refused silently.
    if (p == nullptr || p->Owner != nullptr || (target != nullptr && target->Owner != this)) return;
    // Centring uses the group's size, before the view is linked.
    if ((p->Options & ofCenterX) != 0) p->Origin.X = (Size.X - p->Size.X) / 2;
    if ((p->Options & ofCenterY) != 0) p->Origin.Y = (Size.Y - p->Size.Y) / 2;
    const uint16_t saveState = p->State;
    // Hidden while it is linked and shown only if it was visible, so it appears once in its new
    // place.
    p->Hide();
    InsertView(p, target);
    if ((saveState & sfVisible) != 0) p->Show();
    // A view joining an active group becomes active, too.
    if ((State & sfActive) != 0) p->SetState(sfActive, true);
}

void TGroup::Delete(TView* p)
{
    if (p == nullptr || p->Owner != this) return;
    const uint16_t saveState = p->State;
    p->Hide();
    RemoveView(p);
    p->Owner = nullptr;
    p->Next = nullptr;
    // The visible bit is restored without drawing, so a later InsertBefore shows the view again.
    if ((saveState & sfVisible) != 0) p->State |= sfVisible;
}

TView* TGroup::FirstMatch(uint16_t state, uint16_t options) const
{
    return FirstThat([&](TView* p) { return (p->State & state) == state && (p->Options & options) == options; });
}

int TGroup::IndexOf(const TView* p) const
{
    // Positions count from 1 at First; 0 means empty, null or not found.
    if (Last == nullptr || p == nullptr) return 0;
    int index = 0;
    const TView* q = Last;
    do {
        q = q->Next;
        ++index;
        if (q == p) return index;
    } while (q != Last);
    return 0;
}

TView* TGroup::At(int index) const
{
    // At is the inverse of IndexOf; an index past the last view gives null.
    if (Last == nullptr || index < 1) return nullptr;
    TView* p = Last->Next;
    while (--index > 0) {
        if (p == Last) return nullptr;
        p = p->Next;
    }
    return p;
}

// --- modal execution ------------------------------------------------------------

uint16_t TGroup::ExecView(TView* p)
{
    if (p == nullptr) return cmCancel;
    // Everything changed for the run is saved and restored afterwards in reverse order; a view
    // without an owner is inserted only for the run.
    const uint16_t saveOptions = p->Options;
    TGroup* saveOwner = p->Owner;
    TView* saveTopView = TheTopView;
    TView* saveCurrent = Current;
    TCommandSet saveCommands;
    GetCommands(saveCommands);
    TheTopView = p;
    // The modal view is not selectable while it runs.
    p->Options &= static_cast<uint16_t>(~ofSelectable);
    p->SetState(sfModal, true);
    SetCurrent(p, EnterSelect);
    if (saveOwner == nullptr) Insert(p);
    const uint16_t result = p->Execute();
    if (saveOwner == nullptr) Delete(p);
    SetCurrent(saveCurrent, LeaveSelect);
    p->SetState(sfModal, false);
    p->Options = saveOptions;
    TheTopView = saveTopView;
    SetCommands(saveCommands);
    return result;
}

uint16_t TGroup::Execute()
{
    // The characters of a paste that no view took (nothing with a text has the focus)
    // are dropped up to its end, so that they never press a button or pick an entry.
    TPastedText unclaimedPaste(0);
    // The outer loop runs again whenever Valid refuses the end command, with EndState reset.
    do {
        EndState = 0;
        do {
            TEvent e;
            GetEvent(e);
            if (unclaimedPaste.Active()) {
                unclaimedPaste.Take(e);
                // A character swallowed by an unclaimed paste is skipped, and the loop moves on to
                // check EndState.
                if (e.What == evNothing) continue;
            }
            // Memory that runs out while an event is handled abandons that event with a
            // message; the program goes on.
            try {
                HandleEvent(e);
            } catch (const std::bad_alloc&) {
                OutOfMemory();
                // The abandoned event is not passed to EventError.
                continue;
            }
            // A paste start that no view cleared starts dropping that paste's characters.
            if (e.What == evCommand && e.Command == cmPasteStart) unclaimedPaste.Take(e);
            // Events that nothing handled go up through the owners.
            if (e.What != evNothing) EventError(e);
        } while (EndState == 0);
    } while (!Valid(EndState));
    return EndState;
}

void TGroup::EndModal(uint16_t command)
{
    // Only a modal group records the end command; otherwise it is passed on.
    if ((State & sfModal) != 0)
        EndState = command;
    else
        TView::EndModal(command);
}

void TGroup::OutOfMemory()
{
    // Passed up to the top; a group without owner does nothing here.
    if (Owner != nullptr) Owner->OutOfMemory();
}

void TGroup::EventError(TEvent& event)
{
    if (Owner != nullptr) Owner->EventError(event);
}

// --- drawing ----------------------------------------------------------------------

void TGroup::Lock() { ++LockFlag; }

void TGroup::Unlock()
{
    // An Unlock without a matching Lock is ignored, and the redraw comes only when the count
    // returns to 0.
    if (LockFlag == 0) return;
    if (--LockFlag == 0) DrawView();
}

void TGroup::Redraw() { DrawSubViews(First(), nullptr); }

void TGroup::DrawSubViews(TView* p, TView* bottom)
{
    // bottom itself is not drawn; null draws to the end of the list.
    while (p != nullptr && p != bottom) {
        p->DrawView();
        p = p->NextView();
    }
}

void TGroup::Draw()
{
    // Drawing is limited to the visible part, then the clip is reset to the full extent.
    Clip = GetClipRect();
    Redraw();
    Clip = GetExtent();
}

void TGroup::ResetCursor()
{
    if (Current != nullptr) Current->ResetCursor();
}

// --- events -----------------------------------------------------------------------

void TGroup::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    auto doHandle = [&](TView* p) {
        if (p == nullptr) return;
        // Disabled views get neither positional nor focused events, but they still receive the
        // others, such as broadcasts.
        if ((p->State & sfDisabled) != 0 && (event.What & (PositionalEvents | FocusedEvents)) != 0) return;
        // Phase is a member, so views handling the event can tell which pass they are in.
        if (Phase == phPreProcess && (p->Options & ofPreProcess) == 0) return;
        if (Phase == phPostProcess && (p->Options & ofPostProcess) == 0) return;
        if ((event.What & p->EventMask) != 0) p->HandleEvent(event);
    };
    // The current view also gets a focused event in the pre-processing or post-processing pass if
    // it has those options.
    if ((event.What & FocusedEvents) != 0) {
        Phase = phPreProcess;
        ForEach(doHandle);
        Phase = phFocused;
        doHandle(Current);
        Phase = phPostProcess;
        ForEach(doHandle);
    } else {
        Phase = phFocused;
        // Only the first view in list order that contains the mouse gets a positional event.
        if ((event.What & PositionalEvents) != 0)
            doHandle(FirstThat([&](TView* p) { return p->ContainsMouse(event); }));
        else
            ForEach(doHandle);
    }
}

bool TGroup::FocusNext(bool forwards)
{
    TView* p = nullptr;
    if (Current != nullptr) {
        TView* q = Current;
        // Steps around the ring to the next visible, enabled, selectable view, stopping if it
        // returns to Current.
        do {
            q = forwards ? q->Next : q->Prev();
        } while (!(((q->State & (sfVisible | sfDisabled)) == sfVisible && (q->Options & ofSelectable) != 0) ||
                   q == Current));
        if (q != Current) p = q;
    }
    // Returns true when nothing is current or nothing else qualifies; otherwise the result of
    // Focus.
    return p == nullptr || p->Focus();
}

void TGroup::SelectNext(bool forwards)
{
    if (Current == nullptr) return;
    TView* p = Current;
    do {
        p = forwards ? p->Next : p->Prev();
    } while (!(((p->State & (sfVisible | sfDisabled)) == sfVisible && (p->Options & ofSelectable) != 0) ||
               p == Current));
    // When no other view qualifies, Current is selected again.
    p->Select();
}

void TGroup::SetCurrent(TView* p, TSelectMode mode)
{
    // Setting the same view does nothing, without a redraw.
    if (Current == p) return;
    Lock();
    // The old view loses the focus before the new one gains it. EnterSelect keeps the old view
    // selected and LeaveSelect leaves the new one unselected, as ExecView uses.
    if ((State & sfFocused) != 0 && Current != nullptr) Current->SetState(sfFocused, false);
    if (mode != EnterSelect && Current != nullptr) Current->SetState(sfSelected, false);
    if (mode != LeaveSelect && p != nullptr) p->SetState(sfSelected, true);
    if ((State & sfFocused) != 0 && p != nullptr) p->SetState(sfFocused, true);
    // Current is stored only after the views' states changed.
    Current = p;
    Unlock();
}

void TGroup::ResetCurrent() { SetCurrent(FirstMatch(sfVisible, ofSelectable), NormalSelect); }

// --- bounds and state -----------------------------------------------------------------

void TGroup::ChangeBounds(const TRect& bounds)
{
    const TPoint d = {bounds.Width() - Size.X, bounds.Height() - Size.Y};
    // A pure move keeps the views where they are relative to the group, so only the group redraws.
    if (d.X == 0 && d.Y == 0) {
        SetBounds(bounds);
        DrawView();
        return;
    }
    SetBounds(bounds);
    Clip = GetExtent();
    Lock();
    // After a resize each view works out its new bounds from the size change d.
    ForEach([&](TView* p) {
        TRect r;
        p->CalcBounds(r, d);
        p->ChangeBounds(r);
    });
    Unlock();
}

void TGroup::SetState(uint16_t state, bool enable)
{
    TView::SetState(state, enable);
    switch (state) {
    // Active and dragging states reach every view; focus reaches only Current, and exposure only
    // visible views.
    case sfActive:
    case sfDragging:
        Lock();
        ForEach([&](TView* p) { p->SetState(state, enable); });
        Unlock();
        break;
    case sfFocused:
        if (Current != nullptr) Current->SetState(sfFocused, enable);
        break;
    case sfExposed:
        ForEach([&](TView* p) {
            if ((p->State & sfVisible) != 0) p->SetState(sfExposed, enable);
        });
        break;
    default:
        break;
    }
}

bool TGroup::Valid(uint16_t command)
{
    // A focus release asks only the current view, and only when it has ofValidate.
    if (command == cmReleasedFocus) {
        if (Current != nullptr && (Current->Options & ofValidate) != 0) return Current->Valid(command);
        return true;
    }
    // Any other command is refused if any view refuses it.
    return FirstThat([&](TView* p) { return !p->Valid(command); }) == nullptr;
}

uint16_t TGroup::GetHelpCtx()
{
    uint16_t h = hcNoContext;
    if (Current != nullptr) h = Current->GetHelpCtx();
    // The group's own context is used only when Current gives none.
    if (h == hcNoContext) h = TView::GetHelpCtx();
    return h;
}

// --- data ---------------------------------------------------------------------------

// Data records are laid out in insertion order: the backmost view (inserted first) comes
// first, as in the classic framework.
size_t TGroup::DataSize()
{
    size_t total = 0;
    ForEach([&](TView* p) { total += p->DataSize(); });
    return total;
}

void TGroup::GetData(void* rec)
{
    if (Last == nullptr) return;
    size_t offset = 0;
    // Starting at Last and stepping back gives insertion order: inserting A, B, C gives the list
    // C, B, A and the records A, B, C.
    TView* p = Last;
    do {
        p->GetData(static_cast<char*>(rec) + offset);
        offset += p->DataSize();
        // Each view's record starts right after the previous one, at the sum of the earlier
        // DataSize values.
        p = p->Prev();
    } while (p != Last);
}

void TGroup::SetData(const void* rec)
{
    // SetData reads the same layout that GetData writes.
    if (Last == nullptr) return;
    size_t offset = 0;
    TView* p = Last;
    do {
        p->SetData(static_cast<const char*>(rec) + offset);
        offset += p->DataSize();
        p = p->Prev();
    } while (p != Last);
}
