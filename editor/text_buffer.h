#pragma once
// The gap buffer that holds an editor's text, with its line, column and word primitives,
// the one operation that changes the text (InsertBytes), the one that moves the cursor
// (SelectRange) and the undo history.
//
// Undo: the edit still open at the cursor (typing, Backspace and Delete at one place) is
// kept as the classic one-level undo keeps it, its deleted bytes at the end of the gap
// (UndoDeleted, UndoInserted). When it ends (the gap moves, a group begins or ends, the
// text is saved, undo or redo runs) it becomes a step of the undo history
// (undo_history.h), which holds every step before it.
//
// Layout of the array (Capacity bytes): text offsets 0 .. CursorOfs-1 at indexes 0 ..
// CursorOfs-1, then the gap of GapLength bytes, then the rest of the text: offset P >=
// CursorOfs lives at index P + GapLength. The last UndoDeleted bytes of the gap hold the
// text the current edit deleted, in text order. A line ends at CR; an LF directly after a
// CR belongs to that line end; a bare LF is an ordinary character.
//
// The class knows no view. The editor view derives from it (beside TView) and supplies
// what the buffer needs from a view through the virtual hooks below, whose defaults are
// neutral, so the buffer works and is tested on its own.
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "editor/undo_history.h"
#include "framework/core/geometry.h"

// Update flags the buffer requests from its view (RequestUpdate).
constexpr uint8_t ufCursor = 1;  // cursor position, scroll bars, indicator, command states
constexpr uint8_t ufLine = 2;    // also the cursor's row
constexpr uint8_t ufView = 4;    // every row

// Capacity policy: arrays are multiples of BufferStep bytes, at least one step, and grow
// in proportion to the text (see GrowingResize). Offsets stay 32-bit: a text and its saved
// undo bytes hold at most MaxTextLength bytes.
constexpr uint32_t BufferStep = 4096;
constexpr uint32_t MaxTextLength = UINT32_MAX - BufferStep + 1;  // 4 GiB less one step

// Extent.X: the columns that can always be scrolled into view; longer lines in view, and
// the cursor's column, widen it.
constexpr int MinScrollColumns = 512;
// The widest column a line reports: beyond it, columns are no longer counted.
constexpr int MaxColumn = INT32_MAX - 8;

namespace text_buffer_detail {
constexpr std::array<bool, 256> MakeWordCharSet()
{
    std::array<bool, 256> set{};
    auto range = [&set](int first, int last) {
        for (int c = first; c <= last; ++c) set[static_cast<size_t>(c)] = true;
    };
    range(0x22, 0x22);  // double quote
    range(0x28, 0x29);  // ( )
    range(0x30, 0x39);  // digits
    range(0x3C, 0x3C);  // <
    range(0x3E, 0x3E);  // >
    range(0x41, 0x5B);  // A-Z [
    range(0x5D, 0x5D);  // ]
    range(0x5F, 0x5F);  // _
    range(0x61, 0x7A);  // a-z
    range(0x80, 0x9A);  // the accented letters of code page 850 up to Ü
    range(0xA0, 0xA6);  // á í ó ú ñ Ñ ª
    range(0xE0, 0xEE);  // Ó ß Ô Ò õ Õ µ þ Þ Ú Û Ù ý Ý ¯
    return set;
}
}  // namespace text_buffer_detail

// The bytes that make up words for word movement and word deletion (119 values). Blank,
// TAB, CR and LF are not among them.
inline constexpr std::array<bool, 256> WordCharSet = text_buffer_detail::MakeWordCharSet();

inline bool IsWordChar(uint8_t c) { return WordCharSet[c]; }

class TTextBuffer {
public:
    // Stores the initial capacity; nothing is allocated yet. The most derived constructor
    // must call InitBuffer() once it is complete: a base constructor cannot reach the
    // derived AllocateBuffer, so the allocation cannot happen here.
    explicit TTextBuffer(uint32_t initialCapacity = BufferStep);
    // Frees whatever array is still held. A derived class that overrides ReleaseBuffer
    // calls it from its own destructor.
    virtual ~TTextBuffer();
    TTextBuffer(const TTextBuffer&) = delete;
    TTextBuffer& operator=(const TTextBuffer&) = delete;

    // The construction steps of the buffer: AllocateBuffer; without an array the hook is
    // asked for dkOutOfMemory, Capacity becomes 0 and BufferValid stays false; otherwise
    // BufferValid becomes true. Then ResetText(0).
    void InitBuffer();

    // ---- fields (read by the view and by tests; change them only through the operations)
    uint8_t* Buffer = nullptr;  // the array; nullptr when allocation failed
    uint32_t Capacity = 0;      // size of the array
    uint32_t TextLength = 0;    // text bytes
    uint32_t GapLength = 0;     // always Capacity - TextLength
    uint32_t SelStart = 0;      // selection [SelStart, SelEnd), SelStart <= SelEnd
    uint32_t SelEnd = 0;
    uint32_t CursorOfs = 0;     // text offset of the cursor; the gap lies here
    TPoint CursorPos;           // X: screen column, Y: line of the cursor
    TPoint ScrollPos;           // column and line shown in the view's top-left cell
    TPoint Extent{MinScrollColumns, 1};  // X: scrollable columns; Y: lines (CR count + 1)
    int TopLine = 0;            // a line whose start offset is cached in TopLineOfs
    uint32_t TopLineOfs = 0;
    uint32_t UndoDeleted = 0;   // deleted bytes kept at the end of the gap
    uint32_t UndoInserted = 0;  // bytes inserted directly before the cursor by this edit
    bool BufferValid = false;   // the array exists (and, for a file editor, the file loaded)
    bool UndoEnabled = true;    // edits record undo information
    bool Modified = false;      // changed since loaded, created or saved
    bool BlockMarking = false;  // Ctrl-K B block marking in progress; every edit ends it

    // ---- primitives. P is a text offset; offsets above TextLength are treated as
    // TextLength. None of them reads a byte of the gap.
    uint32_t RawIndex(uint32_t p) const { return p < CursorOfs ? p : p + GapLength; }
    // The byte at offset p; 0 for p >= TextLength (there is no byte there).
    uint8_t CharAt(uint32_t p) const { return p < TextLength ? Buffer[RawIndex(p)] : 0; }
    // CR bytes among count bytes of a plain byte range.
    static uint32_t CountLineBreaks(const uint8_t* bytes, uint32_t count);
    // Offset of the first CR at or after p; TextLength if there is none.
    uint32_t LineEndOf(uint32_t p) const;
    // Offset after the last CR before p (0 if none); an LF there is skipped unless that
    // offset is CursorOfs or TextLength.
    uint32_t LineStartOf(uint32_t p) const;
    // One character on or back; a CR LF pair counts as one character.
    uint32_t NextCharPos(uint32_t p) const;
    uint32_t PrevCharPos(uint32_t p) const;
    uint32_t NextLineStart(uint32_t p) const { return NextCharPos(LineEndOf(p)); }
    uint32_t PrevLineStart(uint32_t p) const { return LineStartOf(PrevCharPos(p)); }
    // Screen column of p counted from the line start s (TABs stop at multiples of 8);
    // 0 when s >= p; never above MaxColumn.
    int ColumnOf(uint32_t s, uint32_t p) const;
    // The offset at screen column col of the line starting at s, stopping at the line's
    // CR or the end of the text; inside a TAB, the offset of the TAB.
    uint32_t OffsetAtColumn(uint32_t s, int col) const;
    // The offset n lines below p (above for n < 0) in p's column, or the end of a shorter
    // target line. Up from the first line gives 0, down from the last gives TextLength.
    uint32_t MoveLines(uint32_t p, int n) const;
    // Word movement: over the rest of a word (or one non-word character) and the blanks
    // and TABs after it; back over non-word characters and then over a word.
    uint32_t NextWordPos(uint32_t p) const;
    uint32_t PrevWordPos(uint32_t p) const;

    // ---- changing operations
    // The array already holds length text bytes at its end (indexes Capacity-length ..
    // Capacity-1): makes them the text with the cursor at its start and no undo. False,
    // with an empty text, when they hold more lines than a line number can count.
    bool ResetText(uint32_t length);
    // Replaces the selection by length bytes from source[offset ...]. With selectNew the
    // new bytes end up selected, otherwise the selection is empty after them. allowUndo
    // records the edit for undo. False (text unchanged, the hook told
    // dkOutOfMemory, the selection emptied at its start) when the array cannot hold the
    // result. The source may lie in this buffer's own array.
    bool InsertBytes(const uint8_t* source, uint32_t offset, uint32_t length, bool allowUndo,
                     bool selectNew);
    // The same for the bytes of text (code page 850), undo as UndoEnabled says.
    bool InsertChars(std::string_view text, bool selectNew);
    // InsertChars as an undo step of its own: undo takes back this text alone, not the
    // edit before it at the same place, which stays undoable when the text is refused.
    bool InsertAsNewEdit(std::string_view text);
    // Replaces the selection by a copy of other's selection (selected here when this is
    // the clipboard).
    virtual bool InsertFromEditor(const TTextBuffer& other);
    bool DeleteSelection() { return InsertChars({}, false); }
    // Deletes [start, end) around the cursor (start <= cursor <= end; other values are
    // clamped to that) as two edits at the cursor, forward first, so that the deleted
    // bytes join the current undoable edit. With useSelection a non-empty selection is
    // deleted instead.
    void DeleteSpan(uint32_t start, uint32_t end, bool useSelection);
    // Makes [newStart, newEnd) the selection and puts the cursor (and the gap) at newStart
    // or newEnd. Moving the gap ends the undoable edit. newEnd is clamped to TextLength and
    // newStart to newEnd.
    void SelectRange(uint32_t newStart, uint32_t newEnd, bool cursorAtStart);
    // The one-level undo: takes back the edit still open at the cursor (as Undo does),
    // nothing when there is none.
    void UndoLastEdit();
    // Takes back the newest step of the history: the text it changed comes back, the
    // text the step's first change restored ends up selected with the cursor after it.
    // The step can then be redone. False when there is nothing to undo or the change is
    // not allowed.
    bool Undo();
    // Makes the step undone last again; the text it put in ends up selected with the
    // cursor after it. False when there is nothing to redo.
    bool Redo();
    bool CanUndo() const;
    bool CanRedo() const { return undoHistory_.CanRedo(); }
    // Every change until the matching EndUndoGroup is one undo step (groups nest). The
    // edit open before the group stays a step of its own.
    void BeginUndoGroup();
    void EndUndoGroup();
    // Begins a group that goes on with the newest step (a run of one command).
    void ContinueUndoStep();
    // Begins a group that takes the edit open before it in (typing and the wrap it
    // causes).
    void BeginUndoGroupWithOpenEdit();
    // The text as it is now is saved: Modified becomes false, and undo or redo back to
    // this state clears it again. The history stays.
    void MarkSaved();
    // The text as it is now is not what the file holds (an emergency save was loaded):
    // Modified becomes true and no state of the history counts as saved.
    void MarkUnsaved();
    // The id of the text's state in the history (the open edit counts once it ends).
    uint64_t UndoStateId() const { return undoHistory_.CurrentId(); }
    const TUndoHistory& UndoHistory() const { return undoHistory_; }
    // The most bytes the history keeps (DefaultUndoMemoryLimit at first); the oldest
    // steps go when it is exceeded.
    void SetUndoLimit(uint64_t bytes);
    bool HasSelection() const { return SelStart != SelEnd; }
    // The bytes of the selection (nothing when the memory for a copy cannot be had).
    std::string SelectedText() const;

    // ---- what the buffer needs from its view
    // Makes room for newSize bytes of text plus saved undo bytes. This fixed policy
    // succeeds only when newSize <= Capacity and changes nothing; the file editor
    // overrides it with GrowingResize.
    virtual bool ResizeBuffer(uint32_t newSize);
    // Allocates Capacity bytes into Buffer (a zero capacity gives an empty array); on
    // failure Buffer stays nullptr. Overrides allocate with NewArray.
    virtual bool AllocateBuffer();
    // Frees the array and leaves an empty, invalid buffer of capacity 0.
    virtual void ReleaseBuffer();
    virtual void RequestUpdate(uint8_t /*flags*/) {}
    // Rows of the view; edits keep ScrollPos.Y within Extent.Y - ViewHeight().
    virtual int ViewHeight() const { return 1; }
    // The clipboard's edits never make it modified.
    virtual bool IsClipboard() const { return false; }
    // Told after every change of the text: the bytes [at, at + removed) were replaced by
    // inserted bytes (a new text from ResetText replaces all of the old one). Nothing here;
    // the editor moves its markers with it.
    virtual void TextReplaced(uint32_t /*at*/, uint32_t /*removed*/, uint32_t /*inserted*/) {}
    // Asked before every change of the text: false refuses it (the text, the cursor and
    // the selection stay as they are, and nothing is reported). Always true here; the file
    // editor asks whether another program edits the file.
    virtual bool ChangeAllowed() { return true; }

protected:
    // The growing policy for request bytes (the text and its saved undo bytes): an array
    // too small grows to the request plus an eighth (GrowthFor), so that typing copies the
    // text only after it has grown by an eighth, and never by a fixed step; an array with
    // more than a quarter and two steps to spare shrinks to the same size. Nothing changes
    // in between. False above MaxTextLength, below what the text and its saved undo bytes
    // need, or when the memory cannot be had (nothing changed then). Moves the text after
    // the gap (with the saved undo bytes before it) to the end of the array.
    bool GrowingResize(uint32_t request);
    // The capacity GrowingResize gives a request of need bytes.
    static uint32_t GrowthFor(uint32_t need);
    // Every array of the buffer comes from NewArray (malloc) or ResizeArray (realloc: a
    // large array is remapped rather than copied, so growing never holds two copies of
    // the text) and goes back through FreeArray. Both return nullptr when memory is
    // exhausted, ResizeArray leaving the array as it was; tests override them to simulate
    // that, and an override must return memory from these or nullptr.
    virtual uint8_t* NewArray(uint32_t size);
    virtual uint8_t* ResizeArray(uint8_t* array, uint32_t size);
    static void FreeArray(uint8_t* array);

private:
    bool RefuseInsert(uint32_t selLen);
    // The steps of InsertBytes. How many selected bytes the open edit saves for undo
    // (delLen); allowUndo becomes false where the user lets the text change unrecorded.
    // False: the user refused the change.
    bool UndoBytesOfSelection(uint32_t selLen, bool& allowUndo, uint32_t& delLen);
    // Points src at bytes the edit cannot overwrite: a copy (held by copy) of bytes of our
    // own array, unless they lie in the gap where the insertion leaves them in place
    // (inPlace). False when the memory for the copy cannot be had.
    bool SafeInsertSource(const uint8_t*& src, uint32_t length, bool allowUndo, uint64_t newSize,
                          std::unique_ptr<uint8_t[]>& copy, bool& inPlace);
    // Whether the text can take the bytes: its line count and, resizing the array, its size.
    bool RoomForInsert(const uint8_t* src, uint32_t length, uint64_t newSize, bool inPlace);
    // Before a change: the redo steps go; a change recorded nowhere empties the history.
    void PrepareHistory(bool recorded);
    // Whether the cursor's column once the selection is gone follows from its column now
    // (then in column), without counting the line again.
    bool ColumnKnownAfterRemoval(uint32_t selLen, uint32_t selLines, int64_t& column) const;
    // Removes the selection (holding selLines line ends), saving delLen bytes for undo.
    void RemoveSelection(uint32_t selLen, uint32_t delLen, uint32_t selLines);
    // Puts length bytes at the cursor and finds its position after them; the line ends
    // inserted.
    uint32_t InsertAtCursor(const uint8_t* src, uint32_t length, bool columnKnown, int64_t column,
                            bool lineStartCached);

    // The open edit becomes a change of the history (UndoDeleted and UndoInserted 0).
    void EndOpenEdit();
    // Before a change that saves bytes bytes for undo: whether the history can keep
    // them; if not, the user is asked (dkUndoImpossible) whether to change the text
    // anyway, unrecorded (the history is then emptied). In a group a refusal holds for
    // the rest of it without asking again.
    enum class TUndoRoom { Keep, Unrecorded, Refused };
    TUndoRoom CheckUndoRoom(uint64_t bytes);
    // Replaces [pos, pos + length) by bytes for undo or redo, selecting them, and adds
    // the change that takes this back to inverse. False when the buffer refused.
    bool ApplyChange(uint32_t pos, uint32_t length, std::string_view bytes, TUndoHistory::TStep& inverse);
    // Applies the changes of a step (last first when backwards) and selects the text put
    // back, collecting the inverse changes. False when the buffer refused one.
    bool ApplyStep(const TUndoHistory::TStep& step, bool backwards, TUndoHistory::TStep& inverse);
    // After undo or redo: Modified as the history says.
    void TakeModifiedFromHistory();

    TUndoHistory undoHistory_;
    bool applyingHistory_ = false;  // InsertBytes records nothing and keeps the history
    bool refusedInGroup_ = false;
};
