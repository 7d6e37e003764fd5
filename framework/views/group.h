#pragma once
// TGroup: a view that owns subviews. The subviews form a ring in z-order: Last->Next is
// the first (frontmost) view, Last the backmost. Events go to the focused subview in
// three phases (pre-process, focused, post-process), mouse events to the subview under
// the mouse, broadcasts to all.
#include <cstdint>

#include "framework/views/view.h"

enum TSelectMode { NormalSelect, EnterSelect, LeaveSelect };
enum TPhase { phFocused, phPreProcess, phPostProcess };

class TGroup : public TView {
public:
    explicit TGroup(const TRect& bounds);
    // Destroys every subview.
    ~TGroup() override;
    // Hides the group, destroys its subviews, and leaves the owner.
    void ShutDown() override;

    TView* Last = nullptr;     // non-owning ring link; the group owns every view in the ring
    TView* Current = nullptr;  // the selected subview
    TPhase Phase = phFocused;
    uint16_t EndState = 0;
    TRect Clip;                // the part being redrawn, in the group's coordinates
    int LockFlag = 0;

    TView* First() const { return Last != nullptr ? Last->Next : nullptr; }

    // Inserts p in front of every other subview; the group takes ownership of p.
    void Insert(TView* p);
    // Inserts p just in front of target (nullptr: behind every subview); takes ownership.
    void InsertBefore(TView* p, TView* target);
    // Takes p out of the group without destroying it; the caller owns p again.
    void Delete(TView* p);

    // Visits subviews front to back; safe against the visited view removing itself.
    template <class Fn>
    void ForEach(Fn&& fn)
    {
        TView* term = Last;
        TView* temp = Last;
        if (temp == nullptr) return;
        TView* next = temp->Next;
        do {
            temp = next;
            next = temp->Next;
            fn(temp);
        } while (temp != term && Last != nullptr);
    }
    template <class Pred>
    TView* FirstThat(Pred&& pred) const
    {
        TView* p = Last;
        if (p == nullptr) return nullptr;
        do {
            p = p->Next;
            if (pred(p)) return p;
        } while (p != Last);
        return nullptr;
    }
    TView* FirstMatch(uint16_t state, uint16_t options) const;
    int IndexOf(const TView* p) const;  // 1-based, 0 when absent
    TView* At(int index) const;         // 1-based

    uint16_t ExecView(TView* p);
    uint16_t Execute() override;
    void EndModal(uint16_t command) override;

    void Lock();
    void Unlock();
    void Redraw();
    void DrawSubViews(TView* p, TView* bottom);
    void Draw() override;
    void ResetCursor() override;

    void HandleEvent(TEvent& event) override;
    void SelectNext(bool forwards);
    bool FocusNext(bool forwards);
    void SetCurrent(TView* p, TSelectMode mode);
    void ResetCurrent();

    void ChangeBounds(const TRect& bounds) override;
    void SetState(uint16_t state, bool enable) override;
    bool Valid(uint16_t command) override;
    uint16_t GetHelpCtx() override;
    virtual void EventError(TEvent& event);
    // Tells the user that memory ran out (the application shows a message); a group
    // passes it on to its owner.
    virtual void OutOfMemory();

    size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;

    // Ring surgery without drawing or state changes.
    void InsertView(TView* p, TView* target);
    void RemoveView(TView* p);
};
