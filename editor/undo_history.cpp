/*
 * Records changes into steps held in an undo deque, a redo deque and the open group's pending
 * step, with used_ as the Size of all of them. Add fills pending_ inside a group, else a step of
 * its own pushed onto undo_. TakeUndo with PushRedo, and TakeRedo with PushUndo, move steps
 * between the deques and adjust used_. Trim then drops the oldest undo steps first. Each step gets
 * a fresh id, bottomId_ follows the newest dropped step, and savedId_ is compared with CurrentId.
 */
#include "editor/undo_history.h"

#include <new>
#include <utility>

bool TUndoHistory::Fits(uint64_t bytes) const
{
    // Outside a group pending_ is empty, so this asks whether one step of bytes plus one overhead
    // fits Limit alone.
    return pending_.Size() + bytes + ChangeOverhead <= Limit;
}

bool TUndoHistory::Add(uint32_t pos, uint32_t length, std::string_view saved)
{
    DiscardRedo();
    try {
        TStep single;
        TStep& step = depth_ > 0 ? pending_ : single;
        // A group step that already held the saved state leaves it with this change, so the saved
        // id is given up.
        if (step.Id == 0)
            step.Id = NewId();
        else if (savedId_ == step.Id)
            savedId_ = 0;  // the group goes on beyond the state that was saved
        TChange* last = step.Changes.empty() ? nullptr : &step.Changes.back();
        // Deletions at one place, one after another in a group (a run of Ctrl-Y): the text
        // they took lay in this order, and comes back as one.
        const bool joins = last != nullptr && last->Length == 0 && length == 0 && last->Pos == pos &&
                           last->SavedAt + last->SavedLength == step.Bytes.size();
        if (joins) {
            last->SavedLength += saved.size();
        } else {
            step.Changes.push_back({pos, length, step.Bytes.size(), saved.size()});
            used_ += ChangeOverhead;
        }
        step.Bytes.append(saved);
        if (depth_ == 0) undo_.push_back(std::move(single));
    } catch (const std::bad_alloc&) {
        // Clear resets used_ to 0, so any overhead already added above is dropped with it.
        Clear();
        return false;
    }
    // Trim may drop old undo and redo steps but never the pending one.
    used_ += saved.size();
    Trim();
    return true;
}

void TUndoHistory::DiscardRedo()
{
    for (const TStep& s : redo_) used_ -= s.Size();
    redo_.clear();
}

void TUndoHistory::BeginGroup(bool continueLast)
{
    if (depth_++ > 0) return;
    pending_ = TStep{};
    // The step moves into pending_ without changing used_, which counts pending_ too.
    if (continueLast && !undo_.empty()) {
        pending_ = std::move(undo_.back());
        undo_.pop_back();
    }
}

void TUndoHistory::EndGroup()
{
    // An EndGroup without a group is ignored.
    if (depth_ == 0) return;
    if (--depth_ == 0) CloseGroupStep();
}

void TUndoHistory::CloseGroupStep()
{
    // A group that changed nothing makes no step.
    if (!pending_.Changes.empty()) undo_.push_back(std::move(pending_));
    pending_ = TStep{};
}

void TUndoHistory::Clear()
{
    undo_.clear();
    redo_.clear();
    pending_ = TStep{};
    used_ = 0;
    // The new bottom id matches no kept savedId_, so AtSaved turns false until MarkSaved.
    bottomId_ = NewId();
}

TUndoHistory::TStep TUndoHistory::TakeUndo()
{
    // Nothing to undo gives an empty step with Id 0.
    if (undo_.empty()) return {};
    TStep step = std::move(undo_.back());
    undo_.pop_back();
    used_ -= step.Size();
    return step;
}

TUndoHistory::TStep TUndoHistory::TakeRedo()
{
    if (redo_.empty()) return {};
    TStep step = std::move(redo_.back());
    redo_.pop_back();
    used_ -= step.Size();
    return step;
}

void TUndoHistory::PushRedo(TStep step)
{
    // A step that cannot be kept cannot be redone, and neither can the ones after it.
    if (step.Size() > Limit) {
        DiscardRedo();
        return;
    }
    used_ += step.Size();
    redo_.push_back(std::move(step));
    Trim();
}

void TUndoHistory::PushUndo(TStep step)
{
    used_ += step.Size();
    undo_.push_back(std::move(step));
    Trim();
}

uint64_t TUndoHistory::CurrentId() const
{
    if (!pending_.Changes.empty()) return pending_.Id;
    return undo_.empty() ? bottomId_ : undo_.back().Id;
}

void TUndoHistory::MarkSaved() { savedId_ = CurrentId(); }

void TUndoHistory::Trim()
{
    // The dropped step's id names the state before the next oldest step, so it becomes bottomId_;
    // redo steps go only once the undo steps are gone, farthest first.
    while (used_ > Limit && !undo_.empty()) {
        used_ -= undo_.front().Size();
        bottomId_ = undo_.front().Id;
        undo_.pop_front();
    }
    while (used_ > Limit && !redo_.empty()) {
        used_ -= redo_.front().Size();
        redo_.pop_front();
    }
}
