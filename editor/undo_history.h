#pragma once
// TUndoHistory: the steps of one text that undo takes back and redo makes again. It knows
// no buffer: the text buffer records each change here and applies the steps it takes out.
//
// A change says that at Pos the text holds Length bytes where it held the saved bytes
// before. Undoing it puts the saved bytes back and saves the Length bytes it removes, so
// the undone step becomes a redo step of the same form: every step keeps only the bytes
// that are not in the text, never a copy of the whole text.
//
// A step is one change, or every change of a group (BeginGroup .. EndGroup, nested). Each
// step carries the id of the state of the text after it; the state before the oldest step
// kept has an id of its own. The saved state is remembered by its id, so Modified can
// follow undo and redo.
//
// Memory: the saved bytes of all steps plus ChangeOverhead per change stay within Limit;
// the oldest steps go first, then the redo steps farthest away. A step that alone cannot
// fit must be refused or run unrecorded by the caller (Fits tells beforehand).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The default of the history's limit: 64 MiB.
constexpr uint64_t DefaultUndoMemoryLimit = uint64_t{64} << 20;

class TUndoHistory {
public:
    struct TChange {
        uint32_t Pos = 0;
        uint32_t Length = 0;  // bytes at Pos in the text now
        size_t SavedAt = 0;   // where the saved bytes start in the step's Bytes
        size_t SavedLength = 0;
    };
    struct TStep {
        uint64_t Id = 0;
        std::vector<TChange> Changes;  // in the order they were made
        std::string Bytes;             // the saved bytes of all changes
        std::string_view Saved(const TChange& c) const { return std::string_view(Bytes).substr(c.SavedAt, c.SavedLength); }
        uint64_t Size() const { return Bytes.size() + Changes.size() * ChangeOverhead; }
    };
    // What a change costs beside its saved bytes.
    static constexpr uint64_t ChangeOverhead = sizeof(TChange);

    uint64_t Limit = DefaultUndoMemoryLimit;

    // ---- recording
    // Whether a change saving bytes more bytes still fits, together with the step the
    // open group has gathered so far, into Limit.
    bool Fits(uint64_t bytes) const;
    // Records a change: into the open group's step, or as a step of its own. The redo
    // steps are dropped (a new change starts a new future). False when memory ran out:
    // the history is then empty (the text is not touched).
    bool Add(uint32_t pos, uint32_t length, std::string_view saved);
    // Drops the redo steps.
    void DiscardRedo();
    // Groups nest; the changes until the outermost EndGroup make one step. With
    // continueLast the outermost group goes on with the newest step instead of a new one.
    void BeginGroup(bool continueLast = false);
    void EndGroup();
    bool InGroup() const { return depth_ > 0; }
    // Inside a group: what it has gathered so far becomes a step, and the group goes on
    // with a new one (undo and redo inside a group need whole steps).
    void CloseGroupStep();
    // Forgets every step: the text changed in a way that was not recorded. The open
    // groups stay open.
    void Clear();

    // ---- undo and redo
    bool CanUndo() const { return !undo_.empty() || !pending_.Changes.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The newest step, taken out; its changes are to be undone from the last to the
    // first. Only outside a group (CloseGroupStep first).
    TStep TakeUndo();
    // The next redo step, taken out; its changes are to be made from the first to the
    // last.
    TStep TakeRedo();
    // The step an undo made of the one it took back: first in line for redo. Dropped
    // with every other redo step when it cannot fit.
    void PushRedo(TStep step);
    // The step a redo made of the one it made again: the newest step again.
    void PushUndo(TStep step);

    // ---- the saved state
    uint64_t CurrentId() const;
    void MarkSaved();
    // The text as it is now was never saved (an emergency save loaded).
    void ForgetSaved() { savedId_ = 0; }
    bool AtSaved() const { return savedId_ != 0 && savedId_ == CurrentId(); }

    // ---- for tests and the memory accounting
    uint64_t Used() const { return used_; }
    size_t UndoSteps() const { return undo_.size() + (pending_.Changes.empty() ? 0 : 1); }
    size_t RedoSteps() const { return redo_.size(); }

private:
    void Trim();
    uint64_t NewId() { return ++lastId_; }

    std::deque<TStep> undo_;  // oldest first
    std::deque<TStep> redo_;  // the next one to redo last
    TStep pending_;           // the open group's step
    int depth_ = 0;
    uint64_t lastId_ = 1;
    uint64_t bottomId_ = 1;  // the state before the oldest step kept
    uint64_t savedId_ = 1;   // 0: no state kept is the saved one
    uint64_t used_ = 0;      // Size() of every step, the pending one too
};
