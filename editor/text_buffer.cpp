#include "editor/text_buffer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "editor/editor_dialog_hook.h"
#include "editor/editor_globals.h"
#include "framework/core/commands.h"

namespace {
constexpr uint8_t Tab = 0x09;
constexpr uint8_t Lf = 0x0A;
constexpr uint8_t Cr = 0x0D;
constexpr uint8_t Blank = 0x20;

// Copies with a zero count are skipped so that an empty (nullptr) array never reaches
// memmove.
void MoveBytes(uint8_t* to, const uint8_t* from, uint32_t count)
{
    if (count > 0 && to != from) std::memmove(to, from, count);
}
}  // namespace

TTextBuffer::TTextBuffer(uint32_t initialCapacity) : Capacity(initialCapacity) {}

TTextBuffer::~TTextBuffer()
{
    FreeArray(Buffer);
}

void TTextBuffer::InitBuffer()
{
    undoHistory_.Limit = UndoMemoryLimit;
    AllocateBuffer();
    if (Buffer == nullptr) {
        EditorDialogHook(dkOutOfMemory, nullptr);
        Capacity = 0;
        BufferValid = false;
    } else {
        BufferValid = true;
    }
    ResetText(0);
}

// ---- memory

uint8_t* TTextBuffer::NewArray(uint32_t size)
{
    // malloc(0) may answer nullptr: an empty array is one byte that is never used.
    return static_cast<uint8_t*>(std::malloc(std::max<size_t>(size, 1)));
}

uint8_t* TTextBuffer::ResizeArray(uint8_t* array, uint32_t size)
{
    return static_cast<uint8_t*>(std::realloc(array, std::max<size_t>(size, 1)));
}

void TTextBuffer::FreeArray(uint8_t* array)
{
    std::free(array);
}

bool TTextBuffer::AllocateBuffer()
{
    FreeArray(Buffer);
    Buffer = NewArray(Capacity);
    return Buffer != nullptr;
}

void TTextBuffer::ReleaseBuffer()
{
    FreeArray(Buffer);
    Buffer = nullptr;
    // An array is gone with its text: leave a consistent empty state behind.
    Capacity = TextLength = GapLength = 0;
    SelStart = SelEnd = CursorOfs = 0;
    UndoDeleted = UndoInserted = 0;
    CursorPos = {0, 0};
    Extent.Y = 1;
    TopLine = 0;
    TopLineOfs = 0;
    BufferValid = false;
    undoHistory_.Clear();
}

bool TTextBuffer::ResizeBuffer(uint32_t newSize)
{
    return newSize <= Capacity;
}

uint32_t TTextBuffer::GrowthFor(uint32_t need)
{
    const uint64_t size = uint64_t{need} + need / 8;
    const uint64_t rounded = (size + BufferStep - 1) / BufferStep * BufferStep;
    return static_cast<uint32_t>(std::clamp<uint64_t>(rounded, BufferStep, MaxTextLength));
}

bool TTextBuffer::GrowingResize(uint32_t request)
{
    if (request > MaxTextLength) return false;
    // Shrinking below the text and its saved undo bytes would cut them off.
    if (request < TextLength + UndoDeleted) return false;
    if (request <= Capacity && uint64_t{Capacity} - request <= request / 4 + 2 * BufferStep) return true;
    const uint32_t newSize = GrowthFor(request);
    if (newSize == Capacity) return true;
    const uint32_t tail = TextLength - CursorOfs + UndoDeleted;
    if (TextLength + UndoDeleted == 0 || Buffer == nullptr) {
        // Nothing to keep (a text about to be loaded): a fresh array, and the old one goes
        // only once the new one is there.
        uint8_t* array = NewArray(newSize);
        if (array == nullptr) return false;
        FreeArray(Buffer);
        Buffer = array;
    } else if (newSize > Capacity) {
        uint8_t* array = ResizeArray(Buffer, newSize);
        if (array == nullptr) return false;
        Buffer = array;
        MoveBytes(Buffer + newSize - tail, Buffer + Capacity - tail, tail);
    } else {
        MoveBytes(Buffer + newSize - tail, Buffer + Capacity - tail, tail);
        uint8_t* array = ResizeArray(Buffer, newSize);
        if (array == nullptr) {
            // The large array stays, with its tail where it was.
            MoveBytes(Buffer + Capacity - tail, Buffer + newSize - tail, tail);
            return false;
        }
        Buffer = array;
    }
    Capacity = newSize;
    GapLength = Capacity - TextLength;
    return true;
}

// ---- primitives

uint32_t TTextBuffer::CountLineBreaks(const uint8_t* bytes, uint32_t count)
{
    // Eight bytes at a time: a CR becomes a zero byte, each zero byte gives a 1 in its
    // byte of acc, and acc is summed before any of its bytes can pass 255. Five times as
    // fast as a byte loop, which counting the lines of a large text at loading needs.
    constexpr uint64_t ones = 0x0101010101010101ULL;
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr uint64_t pairs = 0x00FF00FF00FF00FFULL;
    constexpr uint64_t crs = ones * Cr;
    uint32_t lines = 0;
    uint32_t i = 0;
    while (count - i >= 8) {
        uint64_t acc = 0;
        const uint32_t end = i + std::min<uint32_t>((count - i) / 8, 255) * 8;
        for (; i < end; i += 8) {
            uint64_t x;
            std::memcpy(&x, bytes + i, 8);
            x ^= crs;
            acc += ~(((x & low7) + low7) | x | low7) >> 7;
        }
        const uint64_t sums = (acc & pairs) + ((acc >> 8) & pairs);
        lines += static_cast<uint32_t>((sums * 0x0001000100010001ULL) >> 48);
    }
    for (; i < count; ++i) lines += bytes[i] == Cr ? 1 : 0;
    return lines;
}

uint32_t TTextBuffer::LineEndOf(uint32_t p) const
{
    if (p >= TextLength) return TextLength;
    if (p < CursorOfs) {
        const void* hit = std::memchr(Buffer + p, Cr, CursorOfs - p);
        if (hit != nullptr) return static_cast<uint32_t>(static_cast<const uint8_t*>(hit) - Buffer);
        p = CursorOfs;
    }
    if (p < TextLength) {
        const void* hit = std::memchr(Buffer + p + GapLength, Cr, TextLength - p);
        if (hit != nullptr)
            return static_cast<uint32_t>(static_cast<const uint8_t*>(hit) - Buffer) - GapLength;
    }
    return TextLength;
}

uint32_t TTextBuffer::LineStartOf(uint32_t p) const
{
    p = std::min(p, TextLength);
    uint32_t start = 0;
    bool found = false;
    if (p > CursorOfs) {
        const void* hit = memrchr(Buffer + CursorOfs + GapLength, Cr, p - CursorOfs);
        if (hit != nullptr) {
            start = static_cast<uint32_t>(static_cast<const uint8_t*>(hit) - Buffer) - GapLength + 1;
            found = true;
        }
    }
    if (!found) {
        const uint32_t before = std::min(p, CursorOfs);
        const void* hit = before > 0 ? memrchr(Buffer, Cr, before) : nullptr;
        if (hit != nullptr) {
            start = static_cast<uint32_t>(static_cast<const uint8_t*>(hit) - Buffer) + 1;
            found = true;
        }
    }
    // The LF of a CR LF pair belongs to the line end. Without any CR before p the line
    // starts at 0, and an LF there is a character of the first line.
    if (found && start != CursorOfs && start != TextLength && CharAt(start) == Lf) ++start;
    return start;
}

uint32_t TTextBuffer::NextCharPos(uint32_t p) const
{
    if (p >= TextLength) return TextLength;
    if (p + 1 != TextLength && CharAt(p) == Cr && CharAt(p + 1) == Lf) return p + 2;
    return p + 1;
}

uint32_t TTextBuffer::PrevCharPos(uint32_t p) const
{
    p = std::min(p, TextLength);
    if (p == 0) return 0;
    if (p - 1 != 0 && CharAt(p - 2) == Cr && CharAt(p - 1) == Lf) return p - 2;
    return p - 1;
}

int TTextBuffer::ColumnOf(uint32_t s, uint32_t p) const
{
    p = std::min(p, TextLength);
    if (s >= p) return 0;
    // Runs without a TAB count one column a byte: they are crossed at memchr's pace, so
    // the cursor's column in a long line costs little more than finding its TABs.
    int64_t column = 0;
    auto run = [&column](const uint8_t* from, const uint8_t* to) {
        while (from < to && column < MaxColumn) {
            const auto* tab = static_cast<const uint8_t*>(std::memchr(from, Tab, static_cast<size_t>(to - from)));
            const uint8_t* upto = tab != nullptr ? tab : to;
            column += upto - from;
            from = upto;
            if (tab != nullptr) {
                column = (column | 7) + 1;
                ++from;
            }
        }
    };
    if (s < CursorOfs) run(Buffer + s, Buffer + std::min(p, CursorOfs));
    if (p > CursorOfs) run(Buffer + GapLength + std::max(s, CursorOfs), Buffer + GapLength + p);
    return static_cast<int>(std::min<int64_t>(column, MaxColumn));
}

uint32_t TTextBuffer::OffsetAtColumn(uint32_t s, int col) const
{
    const uint32_t start = std::min(s, TextLength);
    uint32_t pos = start;
    int count = 0;
    while (count < col && pos < TextLength) {
        const uint8_t c = CharAt(pos);
        if (c == Cr) break;
        if (c == Tab) count |= 7;
        ++count;
        ++pos;
    }
    // The TAB that jumped past col; a negative col crossed nothing and stays at s.
    if (count > col && pos > start) --pos;
    return pos;
}

uint32_t TTextBuffer::MoveLines(uint32_t p, int n) const
{
    if (n == 0) return std::min(p, TextLength);
    const uint32_t start = LineStartOf(p);
    const int column = ColumnOf(start, p);
    uint32_t line = start;
    uint32_t last = start;
    const uint32_t steps = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    for (uint32_t i = 0; i < steps; ++i) {
        last = line;
        line = n < 0 ? PrevLineStart(line) : NextLineStart(line);
        if (line == last) break;  // at the first or last line every further step stays
    }
    return line != last ? OffsetAtColumn(line, column) : line;
}

uint32_t TTextBuffer::NextWordPos(uint32_t p) const
{
    p = std::min(p, TextLength);
    if (p < TextLength && IsWordChar(CharAt(p))) {
        while (p < TextLength && IsWordChar(CharAt(p))) p = NextCharPos(p);
    } else if (p < TextLength) {
        p = NextCharPos(p);
    }
    while (p < TextLength && (CharAt(p) == Blank || CharAt(p) == Tab)) p = NextCharPos(p);
    return p;
}

uint32_t TTextBuffer::PrevWordPos(uint32_t p) const
{
    p = std::min(p, TextLength);
    while (p > 0 && !IsWordChar(CharAt(PrevCharPos(p)))) p = PrevCharPos(p);
    while (p > 0 && IsWordChar(CharAt(PrevCharPos(p)))) p = PrevCharPos(p);
    return p;
}

// ---- changing operations

bool TTextBuffer::ResetText(uint32_t length)
{
    length = std::min(length, Capacity);
    const uint32_t oldLength = TextLength;
    uint32_t breaks = length > 0 ? CountLineBreaks(Buffer + Capacity - length, length) : 0;
    // Lines are counted in an int: a text of more line ends is not taken.
    const bool counted = breaks < INT32_MAX;
    if (!counted) length = breaks = 0;
    TextLength = length;
    GapLength = Capacity - length;
    SelStart = SelEnd = CursorOfs = 0;
    CursorPos = {0, 0};
    ScrollPos = {0, 0};
    Extent = {MinScrollColumns, static_cast<int>(breaks) + 1};
    TopLine = 0;
    TopLineOfs = 0;
    UndoDeleted = 0;
    UndoInserted = 0;
    Modified = false;
    undoHistory_.Clear();  // a new text starts a new history
    undoHistory_.MarkSaved();
    TextReplaced(0, oldLength, length);
    RequestUpdate(ufView);
    return counted;
}

bool TTextBuffer::RefuseInsert(uint32_t selLen)
{
    EditorDialogHook(dkOutOfMemory, nullptr);
    SelEnd = SelStart;
    if (selLen > 0) RequestUpdate(ufView);  // the highlight disappears
    return false;
}

bool TTextBuffer::UndoBytesOfSelection(uint32_t selLen, bool& allowUndo, uint32_t& delLen)
{
    delLen = 0;
    if (CursorOfs == SelStart)
        delLen = selLen;
    else if (selLen > UndoInserted)
        delLen = selLen - UndoInserted;
    switch (delLen > 0 ? CheckUndoRoom(uint64_t{UndoDeleted} + delLen) : TUndoRoom::Keep) {
    case TUndoRoom::Refused: return false;
    case TUndoRoom::Unrecorded:
        allowUndo = false;
        delLen = 0;
        break;
    case TUndoRoom::Keep: break;
    }
    return true;
}

bool TTextBuffer::SafeInsertSource(const uint8_t*& src, uint32_t length, bool allowUndo, uint64_t newSize,
                                   std::unique_ptr<uint8_t[]>& copy, bool& inPlace)
{
    // Bytes from our own array (a copy of our own selection) must survive the steps of
    // the edit. The saved undo bytes lie in the gap, where neither the copy nor the
    // removal of the selection touches them, and they always fit without a resize (which
    // could move or cut them); anything else is copied out first.
    inPlace = false;
    if (length == 0 || Buffer == nullptr) return true;
    const auto base = reinterpret_cast<uintptr_t>(Buffer);
    const auto at = reinterpret_cast<uintptr_t>(src);
    if (at + length <= base || at >= base + Capacity) return true;
    const uint32_t index = static_cast<uint32_t>(at - base);
    inPlace = !allowUndo && index >= CursorOfs && at - base + length <= uint64_t{CursorOfs} + GapLength &&
              newSize <= Capacity;
    if (inPlace) return true;
    copy.reset(new (std::nothrow) uint8_t[length]);
    if (!copy) return false;
    std::memcpy(copy.get(), src, length);
    src = copy.get();
    return true;
}

bool TTextBuffer::RoomForInsert(const uint8_t* src, uint32_t length, uint64_t newSize, bool inPlace)
{
    // Lines are counted in an int: a text must not get more line ends than it can count.
    if (uint64_t{static_cast<uint32_t>(Extent.Y)} + length >= INT32_MAX &&
        uint64_t{static_cast<uint32_t>(Extent.Y)} + CountLineBreaks(src, length) >= INT32_MAX)
        return false;
    if (newSize > uint64_t{TextLength} + UndoDeleted && !inPlace)
        return newSize <= MaxTextLength && ResizeBuffer(static_cast<uint32_t>(newSize)) && newSize <= Capacity;
    return true;
}

void TTextBuffer::PrepareHistory(bool recorded)
{
    if (recorded) {
        undoHistory_.DiscardRedo();  // a new change: what was undone cannot come back
        return;
    }
    // An edit that records nothing ends the undoable edit: its bytes would no longer
    // match the saved ones.
    UndoDeleted = 0;
    UndoInserted = 0;
    // The history's positions would no longer fit the text.
    if (!applyingHistory_) undoHistory_.Clear();
}

bool TTextBuffer::ColumnKnownAfterRemoval(uint32_t selLen, uint32_t selLines, int64_t& column) const
{
    // The cursor's column follows from its old one where no line end, LF or TAB goes
    // before it: typing at the end of a long line must not count the whole line again.
    column = CursorPos.X;
    bool columnKnown = selLines == 0 && CursorPos.X < MaxColumn;
    if (columnKnown && CursorOfs == SelEnd && selLen > 0) {
        columnKnown = std::memchr(Buffer + SelStart, Lf, selLen) == nullptr &&
                      std::memchr(Buffer + SelStart, Tab, selLen) == nullptr;
        column -= selLen;
    }
    return columnKnown;
}

void TTextBuffer::RemoveSelection(uint32_t selLen, uint32_t delLen, uint32_t selLines)
{
    // Before the gap: save the part that reaches further back than this edit's own
    // insertion just below the saved bytes, and move the gap start down. After the gap:
    // growing the gap over the selected bytes leaves them, in order, as the new last
    // bytes of the gap.
    if (CursorOfs == SelEnd) {
        if (delLen > 0)
            MoveBytes(Buffer + CursorOfs + GapLength - UndoDeleted - delLen, Buffer + SelStart, delLen);
        UndoInserted -= std::min(UndoInserted, selLen - delLen);
        CursorOfs = SelStart;
        CursorPos.Y -= static_cast<int>(selLines);
    }
    TextLength -= selLen;
    GapLength += selLen;
    if (ScrollPos.Y > CursorPos.Y) ScrollPos.Y = std::max(ScrollPos.Y - static_cast<int>(selLines), CursorPos.Y);
}

uint32_t TTextBuffer::InsertAtCursor(const uint8_t* src, uint32_t length, bool columnKnown, int64_t column,
                                     bool lineStartCached)
{
    // Insert at the start of the gap.
    MoveBytes(Buffer + CursorOfs, src, length);
    const uint32_t lines = CountLineBreaks(Buffer + CursorOfs, length);
    CursorOfs += length;
    TextLength += length;
    GapLength -= length;
    CursorPos.Y += static_cast<int>(lines);
    if (columnKnown && lines == 0 && column >= 0 && std::memchr(Buffer + CursorOfs - length, Lf, length) == nullptr) {
        // Nor has the line's start moved: no line end came or went before the cursor.
        if (!lineStartCached) TopLineOfs = LineStartOf(CursorOfs);
        TopLine = CursorPos.Y;
        for (uint32_t i = CursorOfs - length; i < CursorOfs && column < MaxColumn; ++i) {
            if (Buffer[i] == Tab) column |= 7;
            ++column;
        }
        CursorPos.X = static_cast<int>(column);
    } else {
        TopLine = CursorPos.Y;
        TopLineOfs = LineStartOf(CursorOfs);
        CursorPos.X = ColumnOf(TopLineOfs, CursorOfs);
    }
    return lines;
}

bool TTextBuffer::InsertBytes(const uint8_t* source, uint32_t offset, uint32_t length,
                              bool allowUndo, bool selectNew)
{
    if (source == nullptr) length = 0;
    const uint32_t selLen = SelEnd - SelStart;
    if (selLen == 0 && length == 0) {
        BlockMarking = false;
        return true;
    }
    if (!ChangeAllowed()) return false;
    BlockMarking = false;
    // A selection always has the cursor at one of its ends; should that ever not hold,
    // put the cursor at its end rather than cut bytes out around the gap.
    if (selLen > 0 && CursorOfs != SelStart && CursorOfs != SelEnd) SelectRange(SelStart, SelEnd, false);

    uint32_t delLen = 0;
    if (allowUndo && !UndoBytesOfSelection(selLen, allowUndo, delLen)) return false;
    const uint64_t newSize = uint64_t{TextLength} + UndoDeleted - selLen + delLen + length;
    const uint8_t* src = length > 0 ? source + offset : nullptr;
    std::unique_ptr<uint8_t[]> copy;
    bool inPlace = false;
    if (!SafeInsertSource(src, length, allowUndo, newSize, copy, inPlace)) return RefuseInsert(selLen);
    if (!RoomForInsert(src, length, newSize, inPlace)) return RefuseInsert(selLen);

    PrepareHistory(allowUndo);
    if (selLen == 0) SelStart = SelEnd = CursorOfs;  // the edit happens at the cursor
    const uint32_t editAt = SelStart;
    const uint32_t selLines =
        CursorOfs == SelEnd ? CountLineBreaks(Buffer + SelStart, selLen)
                            : CountLineBreaks(Buffer + SelStart + GapLength, selLen);
    const bool lineStartCached = TopLine == CursorPos.Y && TopLineOfs <= SelStart;
    int64_t column = 0;
    const bool columnKnown = ColumnKnownAfterRemoval(selLen, selLines, column);
    RemoveSelection(selLen, delLen, selLines);
    const uint32_t lines = InsertAtCursor(src, length, columnKnown, column, lineStartCached);
    if (!selectNew) SelStart = CursorOfs;
    SelEnd = CursorOfs;

    if (allowUndo) {
        UndoDeleted += delLen;
        UndoInserted += length;
    }
    Extent.Y += static_cast<int>(lines) - static_cast<int>(selLines);
    ScrollPos.Y = std::max(0, std::min(ScrollPos.Y, Extent.Y - ViewHeight()));
    if (!IsClipboard()) Modified = true;
    TextReplaced(editAt, selLen, length);
    ResizeBuffer(TextLength + UndoDeleted);  // lets the array shrink
    RequestUpdate(selLines == 0 && lines == 0 ? ufLine : ufView);
    return true;
}

bool TTextBuffer::InsertChars(std::string_view text, bool selectNew)
{
    // A text beyond 4 GiB is cut to a length that is still refused whole.
    const auto length = static_cast<uint32_t>(std::min<size_t>(text.size(), UINT32_MAX));
    return InsertBytes(reinterpret_cast<const uint8_t*>(text.data()), 0, length, UndoEnabled, selectNew);
}

bool TTextBuffer::InsertAsNewEdit(std::string_view text)
{
    BeginUndoGroup();
    const bool ok = InsertChars(text, false);
    EndUndoGroup();
    return ok;
}

bool TTextBuffer::InsertFromEditor(const TTextBuffer& other)
{
    const uint32_t start = std::min(other.SelStart, other.TextLength);
    const uint32_t end = std::clamp(other.SelEnd, start, other.TextLength);
    if (start < other.CursorOfs && other.CursorOfs < end) {
        // A selection with the cursor inside cannot be taken in one run.
        std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[end - start]);
        if (!bytes) return RefuseInsert(SelEnd - SelStart);
        for (uint32_t p = start; p < end; ++p) bytes[p - start] = other.CharAt(p);
        return InsertBytes(bytes.get(), 0, end - start, UndoEnabled, IsClipboard());
    }
    return InsertBytes(other.Buffer, other.RawIndex(start), end - start, UndoEnabled, IsClipboard());
}

std::string TTextBuffer::SelectedText() const
{
    const uint32_t end = std::min(SelEnd, TextLength);
    if (end <= SelStart) return {};
    // The two runs around the gap; a selection too large for the memory left gives nothing.
    try {
        std::string text;
        text.reserve(end - SelStart);
        const uint32_t split = std::clamp(CursorOfs, SelStart, end);
        text.append(reinterpret_cast<const char*>(Buffer) + SelStart, split - SelStart);
        text.append(reinterpret_cast<const char*>(Buffer) + GapLength + split, end - split);
        return text;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

void TTextBuffer::DeleteSpan(uint32_t start, uint32_t end, bool useSelection)
{
    if (useSelection && HasSelection()) {
        DeleteSelection();
        return;
    }
    if (!ChangeAllowed()) return;  // before the selections move
    const uint32_t cursor = CursorOfs;
    start = std::min(start, cursor);
    end = std::clamp(end, cursor, TextLength);
    // Asked once for the whole span, before either part is deleted.
    const bool undoEnabled = UndoEnabled;
    if (UndoEnabled) {
        const TUndoRoom room = CheckUndoRoom(uint64_t{UndoDeleted} + (end - start));
        if (room == TUndoRoom::Refused) return;
        if (room == TUndoRoom::Unrecorded) UndoEnabled = false;
    }
    // Neither selection moves the gap, so both deletions belong to the same undoable edit.
    SelectRange(cursor, end, true);
    DeleteSelection();
    SelectRange(start, cursor, false);
    DeleteSelection();
    UndoEnabled = undoEnabled;
}

void TTextBuffer::SelectRange(uint32_t newStart, uint32_t newEnd, bool cursorAtStart)
{
    newEnd = std::min(newEnd, TextLength);
    newStart = std::min(newStart, newEnd);
    const uint32_t target = cursorAtStart ? newStart : newEnd;
    uint8_t update = ufCursor;
    const bool changes = newStart != SelStart || newEnd != SelEnd;
    if (changes && (SelStart != SelEnd || newStart != newEnd)) update = ufView;

    if (target != CursorOfs) {
        EndOpenEdit();  // before the move overwrites the saved bytes
        // The cursor's line is counted over the bytes it crosses or over the shorter rest
        // of the text (Extent.Y knows all line ends): a jump to either end counts nothing.
        if (target > CursorOfs) {
            const uint32_t n = target - CursorOfs;
            const uint8_t* from = Buffer + CursorOfs + GapLength;
            const uint32_t after = TextLength - target;
            if (n <= after)
                CursorPos.Y += static_cast<int>(CountLineBreaks(from, n));
            else
                CursorPos.Y = Extent.Y - 1 - static_cast<int>(CountLineBreaks(from + n, after));
            MoveBytes(Buffer + CursorOfs, from, n);
            CursorOfs = target;
        } else {
            const uint32_t n = CursorOfs - target;
            CursorOfs = target;
            if (n <= target)
                CursorPos.Y -= static_cast<int>(CountLineBreaks(Buffer + target, n));
            else
                CursorPos.Y = static_cast<int>(CountLineBreaks(Buffer, target));
            MoveBytes(Buffer + target + GapLength, Buffer + target, n);
        }
        TopLine = CursorPos.Y;
        TopLineOfs = LineStartOf(target);
        CursorPos.X = ColumnOf(TopLineOfs, target);
        ResizeBuffer(TextLength);
    }
    SelStart = newStart;
    SelEnd = newEnd;
    RequestUpdate(update);
}

void TTextBuffer::UndoLastEdit()
{
    if (UndoDeleted != 0 || UndoInserted != 0) Undo();
}

// ---- the undo history

void TTextBuffer::EndOpenEdit()
{
    if (UndoDeleted == 0 && UndoInserted == 0) return;
    const auto* saved = reinterpret_cast<const char*>(Buffer) + CursorOfs + GapLength - UndoDeleted;
    undoHistory_.Add(CursorOfs - UndoInserted, UndoInserted, std::string_view(saved, UndoDeleted));
    UndoDeleted = 0;
    UndoInserted = 0;
}

TTextBuffer::TUndoRoom TTextBuffer::CheckUndoRoom(uint64_t bytes)
{
    if (undoHistory_.Fits(bytes)) return TUndoRoom::Keep;
    if (refusedInGroup_) return TUndoRoom::Refused;
    if (EditorDialogHook(dkUndoImpossible, nullptr) != cmYes) {
        refusedInGroup_ = undoHistory_.InGroup();
        return TUndoRoom::Refused;
    }
    UndoDeleted = 0;
    UndoInserted = 0;
    undoHistory_.Clear();
    return TUndoRoom::Unrecorded;
}

bool TTextBuffer::CanUndo() const
{
    return UndoDeleted != 0 || UndoInserted != 0 || undoHistory_.CanUndo();
}

void TTextBuffer::BeginUndoGroup()
{
    if (!undoHistory_.InGroup()) refusedInGroup_ = false;
    EndOpenEdit();
    undoHistory_.BeginGroup();
}

void TTextBuffer::ContinueUndoStep()
{
    if (!undoHistory_.InGroup()) refusedInGroup_ = false;
    EndOpenEdit();
    undoHistory_.BeginGroup(true);
}

void TTextBuffer::BeginUndoGroupWithOpenEdit()
{
    if (!undoHistory_.InGroup()) refusedInGroup_ = false;
    undoHistory_.BeginGroup();
    EndOpenEdit();
}

void TTextBuffer::EndUndoGroup()
{
    if (!undoHistory_.InGroup()) return;
    EndOpenEdit();
    undoHistory_.EndGroup();
    if (!undoHistory_.InGroup()) refusedInGroup_ = false;
}

void TTextBuffer::MarkSaved()
{
    EndOpenEdit();  // the saved text is a step boundary
    undoHistory_.MarkSaved();
    Modified = false;
}

void TTextBuffer::MarkUnsaved()
{
    undoHistory_.ForgetSaved();
    Modified = true;
}

void TTextBuffer::SetUndoLimit(uint64_t bytes) { undoHistory_.Limit = bytes; }

bool TTextBuffer::ApplyChange(uint32_t pos, uint32_t length, std::string_view bytes, TUndoHistory::TStep& inverse)
{
    if (pos > TextLength || length > TextLength - pos) return false;
    // With the cursor after them, the bytes to be replaced lie in one run before the gap.
    SelectRange(pos, pos + length, false);
    try {
        inverse.Changes.push_back({pos, static_cast<uint32_t>(bytes.size()), inverse.Bytes.size(), length});
        inverse.Bytes.append(reinterpret_cast<const char*>(Buffer) + pos, length);
    } catch (const std::bad_alloc&) {
        return false;
    }
    applyingHistory_ = true;
    const bool ok = InsertBytes(reinterpret_cast<const uint8_t*>(bytes.data()), 0,
                                static_cast<uint32_t>(bytes.size()), false, true);
    applyingHistory_ = false;
    return ok;
}

void TTextBuffer::TakeModifiedFromHistory()
{
    if (!IsClipboard()) Modified = !undoHistory_.AtSaved();
    RequestUpdate(ufCursor);
}

bool TTextBuffer::ApplyStep(const TUndoHistory::TStep& step, bool backwards, TUndoHistory::TStep& inverse)
{
    inverse.Id = step.Id;
    // The text the change applied last put back ends up selected; where that is nothing
    // (the step's first change only inserted, as moving a block does), the nearest change
    // that put text back is selected instead, carried along by the changes after it.
    bool tracked = false;
    uint32_t shownStart = 0, shownEnd = 0;
    const size_t count = step.Changes.size();
    for (size_t n = 0; n < count; ++n) {
        const TUndoHistory::TChange& change = step.Changes[backwards ? count - 1 - n : n];
        const std::string_view bytes = step.Saved(change);
        if (!ApplyChange(change.Pos, change.Length, bytes, inverse)) return false;
        if (!bytes.empty()) {
            tracked = true;
            shownStart = change.Pos;
            shownEnd = change.Pos + static_cast<uint32_t>(bytes.size());
        } else if (tracked) {
            if (change.Pos + change.Length <= shownStart) {
                shownStart -= change.Length;
                shownEnd -= change.Length;
            } else if (change.Pos < shownEnd) {
                tracked = false;  // the change reached into it
            }
        }
    }
    if (!HasSelection() && tracked) SelectRange(shownStart, shownEnd, false);
    return true;
}

bool TTextBuffer::Undo()
{
    EndOpenEdit();
    undoHistory_.CloseGroupStep();
    if (!undoHistory_.CanUndo() || !ChangeAllowed()) return false;
    TUndoHistory::TStep inverse;
    const bool ok = ApplyStep(undoHistory_.TakeUndo(), true, inverse);
    // Redo makes the changes again in their first order.
    std::reverse(inverse.Changes.begin(), inverse.Changes.end());
    if (ok)
        undoHistory_.PushRedo(std::move(inverse));
    else
        undoHistory_.Clear();  // half undone: the steps no longer fit the text
    TakeModifiedFromHistory();
    return ok;
}

bool TTextBuffer::Redo()
{
    EndOpenEdit();
    undoHistory_.CloseGroupStep();
    if (!undoHistory_.CanRedo() || !ChangeAllowed()) return false;
    TUndoHistory::TStep inverse;
    const bool ok = ApplyStep(undoHistory_.TakeRedo(), false, inverse);
    if (ok)
        undoHistory_.PushUndo(std::move(inverse));
    else
        undoHistory_.Clear();
    TakeModifiedFromHistory();
    return ok;
}
