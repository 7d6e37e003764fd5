/*
 * Keeps the text in Data, with the cursor, scroll offset and selection as indices into it. Key,
 * mouse and paste handling edit those fields and end by clamping and redrawing. Draw maps them to
 * cells with one leading cell, so character i appears at cell i - FirstPos + 1. Focus changes
 * reset the selection through SetState and SelectAll.
 */
#include "framework/dialogs/input_line.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint8_t kLeftArrow = 0x11;
constexpr uint8_t kRightArrow = 0x10;

// Scan codes of the keys that Shift turns into selecting: Home, Left, Right, End,
// Ctrl-Left, Ctrl-Right.
bool IsPadKey(uint8_t scan)
{
    return scan == 0x47 || scan == 0x4B || scan == 0x4D || scan == 0x4F || scan == 0x73 || scan == 0x74;
}
}  // namespace

TInputLine::TInputLine(const TRect& bounds, int maxLen) : TView(bounds), MaxLen(std::max(maxLen, 0))
{
    State |= sfCursorVis;
    Options |= ofSelectable | ofFirstClick;
}

const TPalette& TInputLine::GetPalette() const
{
    static const TPalette palette = MakePalette({19, 19, 20, 21});
    return palette;
}

size_t TInputLine::DataSize() { return static_cast<size_t>(MaxLen) + 1; }

void TInputLine::GetData(void* rec)
{
    auto* out = static_cast<char*>(rec);
    // Zeroing the whole record first guarantees the terminating NUL and clears every byte past the
    // text.
    std::memset(out, 0, DataSize());
    std::memcpy(out, Data.data(), std::min(Data.size(), static_cast<size_t>(MaxLen)));
}

void TInputLine::SetData(const void* rec)
{
    const auto* in = static_cast<const char*>(rec);
    // strnlen stops at MaxLen, so a record with no NUL within it is read as exactly MaxLen bytes.
    Data.assign(in, strnlen(in, static_cast<size_t>(MaxLen)));
    SelectAll(true);
}

bool TInputLine::CanScroll(int delta) const
{
    if (delta < 0) return FirstPos > 0;
    // The text gets Size.X - 2 cells; e.g. 12 characters, FirstPos 0, width 10: 12 - 0 + 2 > 10,
    // so the right arrow shows.
    if (delta > 0) return static_cast<int>(Data.size()) - FirstPos + 2 > Size.X;
    return false;
}

void TInputLine::Draw()
{
    const uint8_t color = static_cast<uint8_t>((State & sfFocused) != 0 ? GetColor(2) : GetColor(1));
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    // The count is zero when FirstPos lies at or past the end of the text.
    const int shown = std::max(0, std::min(static_cast<int>(Data.size()) - FirstPos, Size.X - 2));
    if (shown > 0) b.MoveBytes(1, reinterpret_cast<const uint8_t*>(Data.data()) + FirstPos, color, shown);
    if (CanScroll(1)) b.MoveChar(Size.X - 1, kRightArrow, static_cast<uint8_t>(GetColor(4)), 1);
    if ((State & sfFocused) != 0) {
        if (CanScroll(-1)) b.MoveChar(0, kLeftArrow, static_cast<uint8_t>(GetColor(4)), 1);
        const int l = std::max(0, SelStart - FirstPos);
        const int r = std::min(Size.X - 2, SelEnd - FirstPos);
        // The selection is clipped to the visible text cells before it is coloured.
        if (l < r) b.MoveChar(l + 1, 0, static_cast<uint8_t>(GetColor(3)), r - l);
    }
    WriteLine(0, 0, Size.X, Size.Y, b);
    // The cursor cell is offset by one, because cell 0 is the left margin or arrow.
    SetCursor(CurPos - FirstPos + 1, 0);
}

void TInputLine::SelectAll(bool enable)
{
    CurPos = 0;
    FirstPos = 0;
    SelStart = 0;
    SelEnd = enable ? static_cast<int>(Data.size()) : 0;
    DrawView();
}

void TInputLine::SetState(uint16_t state, bool enable)
{
    TView::SetState(state, enable);
    // Selecting the line, or activating it again while it is selected, selects the whole text; the
    // opposite change clears the selection.
    if (state == sfSelected || (state == sfActive && (State & sfSelected) != 0)) SelectAll(enable);
    // The selection and the arrows show only while focused.
    if (state == sfFocused) DrawView();
}

void TInputLine::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    // Only the selected line takes events, after the base handling.
    if ((State & sfSelected) == 0) return;
    if (paste_.Take(event)) InsertPaste();
    // An event that is already cleared goes no further.
    if (event.What == evNothing) return;
    if (event.What == evMouseDown) {
        const int delta = MouseDelta(event.Where);
        // A press on an edge cell scrolls only when text lies that way; otherwise it places the
        // cursor, so a press on cell 0 with nothing to the left goes to the start.
        if (CanScroll(delta))
            ScrollWhileHeld(event, delta);
        else if (event.Double)
            SelectAll(true);
        else
            SelectWithMouse(event);
        ClearEvent(event);
    } else if (event.What == evKeyDown) {
        const uint16_t key = CtrlToArrow(event.KeyCode);
        // Shift with a cursor key selects from the selection's end away from the cursor;
        // without a selection, from the cursor.
        const bool extend = IsPadKey(static_cast<uint8_t>(key >> 8)) && (event.ShiftState & kbShift) != 0;
        // Example: "a|[bc]d" has CurPos 1 equal to SelStart, so the anchor is SelEnd 3;
        // Shift-Right moves the cursor to 2 and the selection becomes [2,3).
        const int anchor = SelStart == SelEnd ? CurPos : CurPos == SelEnd ? SelStart : SelEnd;
        // Keys the line does not take return uncleared, so the dialog still sees Enter, Esc and
        // the like.
        if (!EditKey(key, event.CharCode(), extend)) return;
        // Without Shift any handled key drops the selection; with Shift it spans from the anchor
        // to the new cursor.
        SelStart = extend ? std::min(anchor, CurPos) : 0;
        SelEnd = extend ? std::max(anchor, CurPos) : 0;
        ShowCursorPos();
        ClearEvent(event);
    }
}

int TInputLine::MouseDelta(TPoint where) const
{
    const TPoint m = MakeLocal(where);
    // Cell 0, the last cell, and anything beyond them count as the edges.
    return m.X <= 0 ? -1 : m.X >= Size.X - 1 ? 1 : 0;
}

int TInputLine::MousePos(TPoint where) const
{
    const TPoint m = MakeLocal(where);
    // Cell 0 maps like cell 1; with FirstPos 0, cell 3 gives position 2.
    return std::clamp(std::max(m.X, 1) + FirstPos - 1, 0, static_cast<int>(Data.size()));
}

void TInputLine::ScrollWhileHeld(TEvent& event, int delta)
{
    do {
        if (CanScroll(delta)) {
            FirstPos += delta;
            DrawView();
        }
    } while (MouseEvent(event, evMouseAuto));
}

void TInputLine::SelectWithMouse(TEvent& event)
{
    // The press position stays the anchor for the whole drag.
    const int anchor = MousePos(event.Where);
    do {
        // Held beyond an edge, the text scrolls on.
        if (event.What == evMouseAuto) {
            // Only auto-repeat events scroll, so a mouse held still beyond an edge keeps the text
            // moving.
            const int delta = MouseDelta(event.Where);
            if (CanScroll(delta)) FirstPos += delta;
        }
        CurPos = MousePos(event.Where);
        SelStart = std::min(anchor, CurPos);
        SelEnd = std::max(anchor, CurPos);
        DrawView();
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
}

bool TInputLine::EditKey(uint16_t key, uint8_t ch, bool extend)
{
    const int len = static_cast<int>(Data.size());
    switch (key) {
    case kbLeft:
        if (CurPos > 0) --CurPos;
        return true;
    case kbRight:
        if (CurPos < len) ++CurPos;
        return true;
    case kbHome:
        CurPos = 0;
        return true;
    case kbEnd:
        CurPos = len;
        return true;
    case kbBack:
        if (SelStart < SelEnd) {
            DeleteSelect();
        } else if (CurPos > 0) {
            Data.erase(static_cast<size_t>(CurPos - 1), 1);
            --CurPos;
            // The view moves left with the deleted character, so the text stays scrolled as far as
            // it can; FirstPos 4 becomes 3.
            if (FirstPos > 0) --FirstPos;
        }
        return true;
    case kbDel:
        // Without a selection, Del selects the one character under the cursor for DeleteSelect; at
        // the end of the text it removes nothing.
        if (SelStart == SelEnd && CurPos < len) {
            SelStart = CurPos;
            SelEnd = CurPos + 1;
        }
        DeleteSelect();
        return true;
    case kbIns:
        // Toggles overwrite mode.
        SetState(sfCursorIns, (State & sfCursorIns) == 0);
        return true;
    default:
        // With Shift a cursor key never types, even if it carries a character.
        if (ch >= ' ' && !extend) {
            InsertChar(ch);
            return true;
        }
        if (ch == 0x19) {  // Ctrl-Y clears the line
            Data.clear();
            CurPos = 0;
            return true;
        }
        // False leaves the event uncleared for the caller.
        return false;
    }
}

void TInputLine::DeleteSelect()
{
    if (SelStart < SelEnd) {
        Data.erase(static_cast<size_t>(SelStart), static_cast<size_t>(SelEnd - SelStart));
        CurPos = SelStart;
    }
}

void TInputLine::InsertChar(uint8_t ch)
{
    // Overwrite replaces one character only when nothing is selected; a selection is deleted
    // whole, as in insert mode.
    if ((State & sfCursorIns) != 0 && SelStart == SelEnd) {
        // Overwriting: the character under the cursor goes.
        if (CurPos < static_cast<int>(Data.size())) Data.erase(static_cast<size_t>(CurPos), 1);
    } else {
        DeleteSelect();
    }
    // A full line rejects the character, but in overwrite mode one was removed first, so typing
    // still works there.
    if (static_cast<int>(Data.size()) < MaxLen) {
        // Keeps the view from starting right of the insertion point.
        if (FirstPos > CurPos) FirstPos = CurPos;
        Data.insert(static_cast<size_t>(CurPos), 1, static_cast<char>(ch));
        ++CurPos;
    }
}

void TInputLine::InsertPaste()
{
    DeleteSelect();
    std::string text;
    for (char c : paste_.Text())
        if (static_cast<uint8_t>(c) >= ' ') text += c;
    // Cut to the room left after the selection is gone; e.g. 16 characters with MaxLen 20 leaves
    // room for 4.
    text.resize(std::min(text.size(), static_cast<size_t>(std::max(0, MaxLen - static_cast<int>(Data.size())))));
    // Clamped so the insert never starts past the end of the text.
    CurPos = std::clamp(CurPos, 0, static_cast<int>(Data.size()));
    Data.insert(static_cast<size_t>(CurPos), text);
    CurPos += static_cast<int>(text.size());
    SelStart = SelEnd = 0;
    ShowCursorPos();
}

void TInputLine::ShowCursorPos()
{
    CurPos = std::clamp(CurPos, 0, static_cast<int>(Data.size()));
    if (FirstPos > CurPos) FirstPos = CurPos;
    // Example: width 10, CurPos 12, FirstPos 0: max(0, 12 - 8) is 4, so the last eight characters
    // show and the cursor stands on the last cell.
    FirstPos = std::clamp(std::max(FirstPos, CurPos - Size.X + 2), 0, CurPos);
    DrawView();
}
