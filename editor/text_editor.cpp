#include "editor/text_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/editor_commands.h"
#include "editor/editor_dialog_hook.h"
#include "editor/editor_globals.h"
#include "editor/key_maps.h"
#include "editor/position_indicator.h"
#include "framework/core/screen.h"
#include "framework/views/scroll_bar.h"

namespace {

constexpr uint8_t Tab = 0x09;
constexpr uint8_t Cr = 0x0D;
constexpr uint8_t Blank = 0x20;
constexpr uint8_t SectionSign = 0x15;  // a control byte that is typed as a character (§)

// Shift with these scan codes (the cursor block of the numeric keypad: Home, Up, PgUp,
// grey minus, Left, centre, Right, grey plus, End, Down, PgDn) means a cursor key, not
// a digit.
constexpr uint8_t KeypadFirstScan = 0x47;
constexpr uint8_t KeypadLastScan = 0x51;

struct TUmlautSpelling {
    uint8_t Typed;
    char Text[3];
};

// Typed umlauts and sharp s and their two-letter forms (code page 850).
constexpr TUmlautSpelling Umlauts[] = {
    {0x84, "ae"}, {0x94, "oe"}, {0x81, "ue"}, {0x8E, "Ae"}, {0x99, "Oe"}, {0x9A, "Ue"}, {0xE1, "ss"},
};

// The two letters, or nothing for a character that is no umlaut.
std::string_view UmlautSpelling(uint8_t ch)
{
    for (const TUmlautSpelling& u : Umlauts)
        if (u.Typed == ch) return u.Text;
    return {};
}

// The commands the active editor always enables (it disables them when it goes).
constexpr uint16_t AlwaysEnabled[] = {
    cmEdIndentMode, cmEdTextStart,   cmEdTextEnd,   cmEdLineStart,  cmEdLineEnd,    cmEdPageStart,
    cmEdPageEnd,    cmEdWordLeft,    cmEdWordRight, cmEdStartSelect, cmFind,        cmReplace,
    cmSearchAgain,  cmGotoLine,      cmEdCharCode,  cmTile,         cmCascade,      cmEdDelLine,
    cmEdDelStart,   cmEdDelEnd,      cmEdDelWord,   cmEdWrapMode,   cmEdCenterLine, cmEdRightMargin,
    cmEdSetMarker,  cmEdGotoMarker,  cmEdLastPosition, cmEdReflow,
};

// The commands that are one undo step each, whatever they change.
bool IsUndoStepCommand(uint16_t command)
{
    switch (command) {
    case cmCut: case cmPaste: case cmClear: case cmEdDelLine: case cmEdCenterLine:
    case cmEdMoveBlock: case cmEdReadFile: case cmEdReflow:
        return true;
    default: return false;
    }
}

// The commands that jump: Ctrl-Q P goes back to where the last of them started.
bool IsJump(uint16_t command)
{
    switch (command) {
    case cmEdTextStart: case cmEdTextEnd: case cmFind: case cmReplace: case cmSearchAgain:
    case cmGotoLine: case cmEdGotoMarker: case cmEdGotoBlockStart: case cmEdGotoBlockEnd:
    case cmEdLastPosition:
        return true;
    default:
        return false;
    }
}

}  // namespace

// ---- construction

TTextEditor::TTextEditor(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                         TPositionIndicator* indicator, uint32_t initialCapacity, TBufferInit)
    : TView(bounds),
      TTextBuffer(initialCapacity),
      HScrollBar(hScrollBar),
      VScrollBar(vScrollBar),
      Indicator(indicator)
{
    GrowMode = gfGrowHiX | gfGrowHiY;
    Options |= ofSelectable;
    EventMask = evMouseDown | evMouseWheel | evKeyDown | evCommand | evBroadcast;
    ShowCursor();
    UndoEnabled = true;
}

TTextEditor::TTextEditor(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                         TPositionIndicator* indicator, uint32_t initialCapacity)
    : TTextEditor(bounds, hScrollBar, vScrollBar, indicator, initialCapacity, TBufferInit::Deferred)
{
    InitBuffer();
}

TTextEditor::~TTextEditor()
{
    ReleaseBuffer();
}

void TTextEditor::ShutDown()
{
    // The linked views are siblings that the window destroys in its own order: do not
    // reach for them while going.
    HScrollBar = nullptr;
    VScrollBar = nullptr;
    Indicator = nullptr;
    TView::ShutDown();
}

bool TTextEditor::IsClipboard() const { return Clipboard == this; }

bool TTextEditor::Valid(uint16_t) { return BufferValid; }

const TPalette& TTextEditor::GetPalette() const
{
    static const TPalette palette = MakePalette({6, 7});
    return palette;
}

void TTextEditor::SetState(uint16_t state, bool enable)
{
    // A paste still open when the focus goes (a click elsewhere) ends here.
    if (state == sfFocused && !enable && paste_.End()) InsertPaste();
    TView::SetState(state, enable);
    if (state == sfActive) {
        for (TView* v : {static_cast<TView*>(HScrollBar), static_cast<TView*>(VScrollBar),
                         static_cast<TView*>(Indicator)}) {
            if (v == nullptr) continue;
            if (enable)
                v->Show();
            else
                v->Hide();
        }
        UpdateCommandStates();
    }
}

void TTextEditor::ChangeBounds(const TRect& bounds)
{
    SetBounds(bounds);
    UpdateExtentX();
    ScrollPos.X = std::max(0, std::min(ScrollPos.X, Extent.X - Size.X));
    ScrollPos.Y = std::max(0, std::min(ScrollPos.Y, Extent.Y - Size.Y));
    RequestUpdate(ufView);
}

void TTextEditor::UpdateExtentX()
{
    Extent.X = std::max({MinScrollColumns, VisibleWidth + 1, CursorPos.X + 1, ScrollPos.X + Size.X});
}

// ---- updates

void TTextEditor::RequestUpdate(uint8_t flags)
{
    PendingUpdate |= flags;
    if (LockCount == 0) FlushUpdate();
}

void TTextEditor::LockUpdates() { ++LockCount; }

void TTextEditor::UnlockUpdates()
{
    if (LockCount > 0 && --LockCount == 0) FlushUpdate();
}

void TTextEditor::FlushUpdate()
{
    const uint8_t flags = PendingUpdate;
    if (flags == 0) return;
    // Cleared first: setting the scroll bars below broadcasts back to this editor.
    PendingUpdate = 0;
    SetCursor(CursorPos.X - ScrollPos.X, CursorPos.Y - ScrollPos.Y);
    if ((flags & ufView) != 0)
        DrawView();
    else if ((flags & ufLine) != 0 && Exposed())
        DrawRows(CursorPos.Y - ScrollPos.Y, 1, LineStartOf(CursorOfs));
    UpdateExtentX();
    if (HScrollBar != nullptr) HScrollBar->SetParams(ScrollPos.X, 0, Extent.X - Size.X, Size.X / 2, 1);
    if (VScrollBar != nullptr) VScrollBar->SetParams(ScrollPos.Y, 0, Extent.Y - Size.Y, Size.Y - 1, 1);
    if (Indicator != nullptr) Indicator->SetValue(CursorPos, Modified, AutoIndent, WordWrap);
    if ((State & sfActive) != 0) UpdateCommandStates();
}

// ---- drawing

void TTextEditor::Draw()
{
    if (TopLine != ScrollPos.Y) {
        TopLineOfs = MoveLines(TopLineOfs, ScrollPos.Y - TopLine);
        TopLine = ScrollPos.Y;
    }
    VisibleWidth = 0;
    DrawRows(0, Size.Y, TopLineOfs);
}

void TTextEditor::DrawRows(int firstRow, int count, uint32_t lineOfs)
{
    TScreenCell cells[maxViewWidth];
    const int width = std::clamp(Size.X, 0, static_cast<int>(std::size(cells)));
    const uint8_t normal = static_cast<uint8_t>(GetColor(1));
    const uint8_t selected = static_cast<uint8_t>(GetColor(2));
    for (int row = firstRow; row < firstRow + count; ++row) {
        VisibleWidth = std::max(VisibleWidth, FormatRow(cells, lineOfs, ScrollPos.X, width, normal, selected));
        WriteBuf(0, row, width, 1, cells);
        lineOfs = NextLineStart(lineOfs);
    }
}

namespace {

// Adds the columns of the bytes [from, to) of base up to the first CR to column: true when
// a CR ends them. Blocks without TABs are counted whole, so a line of any length costs
// little more than finding its end.
bool CountColumns(const uint8_t* base, uint32_t from, uint32_t to, int64_t& column)
{
    if (from >= to) return false;
    const uint8_t* p = base + from;
    const uint8_t* const end = base + to;
    const auto* cr = static_cast<const uint8_t*>(std::memchr(p, Cr, static_cast<size_t>(end - p)));
    const uint8_t* const stop = cr != nullptr ? cr : end;
    while (p < stop && column < MaxColumn) {
        const auto* tab = static_cast<const uint8_t*>(std::memchr(p, Tab, static_cast<size_t>(stop - p)));
        const uint8_t* const upto = tab != nullptr ? tab : stop;
        column += upto - p;
        p = upto;
        if (tab != nullptr) {
            column = (column | 7) + 1;
            ++p;
        }
    }
    return cr != nullptr;
}

}  // namespace

int TTextEditor::FormatRow(TScreenCell* cells, uint32_t lineOfs, int left, int width, uint8_t normalAttr,
                           uint8_t selectedAttr) const
{
    const int64_t right = int64_t{left} + width;
    int64_t col = 0;
    uint8_t restAttr = normalAttr;  // the end of the text leaves the row in the normal colour
    auto put = [&](int64_t at, uint8_t ch, uint8_t attr) {
        if (at >= left && at < right) cells[at - left] = TScreenCell{ch, attr};
    };
    // Walks the text offsets [from, to), whose bytes are base[offset]; true when a CR ends
    // the line. Past the right edge only the columns are counted.
    auto walk = [&](const uint8_t* base, uint32_t from, uint32_t to) {
        uint32_t ofs = from;
        for (; ofs < to && col < right; ++ofs) {
            if (col < left) {
                // Left of the view, the bytes up to the next TAB or CR are crossed at once.
                const auto span = static_cast<uint32_t>(std::min<int64_t>(to - ofs, left - col));
                const uint8_t* p = base + ofs;
                const auto* tab = static_cast<const uint8_t*>(std::memchr(p, Tab, span));
                const uint32_t upto = tab != nullptr ? static_cast<uint32_t>(tab - p) : span;
                const auto* cr = static_cast<const uint8_t*>(std::memchr(p, Cr, upto));
                const uint32_t skip = cr != nullptr ? static_cast<uint32_t>(cr - p) : upto;
                if (skip > 0) {
                    ofs += skip - 1;  // the loop's step takes the last one
                    col += skip;
                    continue;
                }
            }
            const uint8_t c = base[ofs];
            const uint8_t attr = ofs >= SelStart && ofs < SelEnd ? selectedAttr : normalAttr;
            if (c == Cr) {
                restAttr = attr;  // a selected line end selects the rest of its row
                return true;
            }
            if (c == Tab) {
                for (const int64_t next = (col | 7) + 1; col < next; ++col) put(col, Blank, attr);
            } else {
                put(col, c, attr);
                ++col;
            }
        }
        return CountColumns(base, ofs, to, col);
    };
    // Two runs around the gap, so no gap byte is ever read.
    const uint32_t start = std::min(lineOfs, TextLength);
    const uint32_t split = std::min(CursorOfs, TextLength);
    if (!walk(Buffer, start, split)) walk(Buffer + GapLength, std::max(start, split), TextLength);
    for (int64_t at = std::max<int64_t>(col, left); at < right; ++at) cells[at - left] = TScreenCell{Blank, restAttr};
    return static_cast<int>(std::min<int64_t>(col, MaxColumn));
}

// ---- scrolling and the cursor

void TTextEditor::ScrollTo(int column, int line)
{
    UpdateExtentX();
    column = std::max(0, std::min(column, Extent.X - Size.X));
    line = std::max(0, std::min(line, Extent.Y - Size.Y));
    if (column != ScrollPos.X || line != ScrollPos.Y) {
        ScrollPos = {column, line};
        RequestUpdate(ufView);
    }
}

void TTextEditor::ScrollToCursor(bool centre)
{
    if (centre)
        ScrollTo(CursorPos.X - Size.X + 1, CursorPos.Y - Size.Y / 2);
    else
        ScrollTo(std::max(CursorPos.X - Size.X + 1, std::min(ScrollPos.X, CursorPos.X)),
                 std::max(CursorPos.Y - Size.Y + 1, std::min(ScrollPos.Y, CursorPos.Y)));
}

bool TTextEditor::CursorInView() const
{
    return ScrollPos.Y <= CursorPos.Y && CursorPos.Y < ScrollPos.Y + Size.Y;
}

void TTextEditor::MoveCursorTo(uint32_t offset, uint8_t mode)
{
    uint32_t anchor = offset;
    if ((mode & selExtend) != 0) anchor = CursorOfs == SelStart ? SelEnd : SelStart;
    if (offset < anchor) {
        if ((mode & selLines) != 0) {
            offset = PrevLineStart(NextLineStart(offset));
            anchor = NextLineStart(PrevLineStart(anchor));
        }
        SelectRange(offset, anchor, true);
    } else {
        if ((mode & selLines) != 0) {
            offset = NextLineStart(offset);
            anchor = PrevLineStart(NextLineStart(anchor));
        }
        SelectRange(anchor, offset, false);
    }
}

uint32_t TTextEditor::OffsetAtMouse(TPoint globalWhere)
{
    TPoint m = MakeLocal(globalWhere);
    m.X = std::max(0, std::min(m.X, Size.X - 1));
    m.Y = std::max(0, std::min(m.Y, Size.Y - 1));
    return OffsetAtColumn(MoveLines(TopLineOfs, m.Y + ScrollPos.Y - TopLine), m.X + ScrollPos.X);
}

// ---- events

void TTextEditor::TranslateKey(TEvent& event)
{
    if (event.What != evKeyDown) return;
    const uint8_t scan = event.ScanCode();
    if ((event.ShiftState & kbShift) != 0 && scan >= KeypadFirstScan && scan <= KeypadLastScan)
        event.SetCharCode(0);
    uint16_t key = event.KeyCode;
    const bool afterPrefix = PrefixState != 0;
    if (afterPrefix) {
        // After a prefix, Ctrl-B, b and B are the same key.
        uint8_t c = static_cast<uint8_t>(key & 0xFF);
        if (c >= 0x01 && c <= 0x1A)
            c = static_cast<uint8_t>(c + 0x40);
        else if (c >= 0x61 && c <= 0x7A)
            c = static_cast<uint8_t>(c - 0x20);
        key = static_cast<uint16_t>((key & 0xFF00) | c);
    }
    const uint16_t command =
        PrefixState >= 0 && PrefixState < EditorKeyMapCount ? ScanKeyMap(EditorKeyMaps[PrefixState], key) : 0;
    PrefixState = 0;
    if (command == 0) {
        if (afterPrefix) ClearEvent(event);
        return;
    }
    if (IsPrefixCommand(command)) {
        PrefixState = command & 0xFF;
        ClearEvent(event);
    } else {
        // The shift state stays with the event: Shift with a cursor key extends the
        // selection.
        const uint8_t c = static_cast<uint8_t>(key & 0xFF);
        const bool marker = command == cmEdSetMarker || command == cmEdGotoMarker;
        event.What = evCommand;
        event.Command = command;
        event.InfoPtr = nullptr;
        event.InfoLong = marker && c >= '0' && c <= '9' ? c - '0' + 1 : 0;
    }
}

void TTextEditor::HandleEvent(TEvent& event)
{
    // Only the editor the user works in speaks for the settings: broadcasts also reach
    // hidden editors, whose states must not overwrite them, and the clipboard's editor
    // keeps its own modes even while it is shown and used. The modes are copied before
    // the event, and again after it, so that a toggle is not reported with its old value
    // when no further event follows (a quit right after Ctrl-O).
    const bool mirrors = (event.What & (evMouseDown | evKeyDown | evCommand)) != 0 &&
                         (State & sfFocused) != 0 && !IsClipboard();
    if (mirrors) {
        LastAutoIndent = AutoIndent;
        LastWordWrap = WordWrap;
    }
    // The block commands find the block marked last even after the cursor has left it.
    if (HasSelection()) Marks.SetBlock(SelStart, SelEnd);
    Dispatch(event);
    if (mirrors) {
        LastAutoIndent = AutoIndent;
        LastWordWrap = WordWrap;
    }
    if (HasSelection()) Marks.SetBlock(SelStart, SelEnd);
}

void TTextEditor::TextReplaced(uint32_t at, uint32_t removed, uint32_t inserted)
{
    Marks.Replaced(at, removed, inserted);
}

void TTextEditor::Dispatch(TEvent& event)
{
    if (paste_.Take(event)) InsertPaste();  // the text first, then an event that ended it
    if (event.What == evNothing) return;
    TView::HandleEvent(event);
    TranslateKey(event);
    // A run of Ctrl-Y is broken by every other key, command or click.
    const bool delLineRun = lastWasDelLine_;
    if ((event.What & (evKeyDown | evCommand | evMouseDown)) != 0) lastWasDelLine_ = false;
    const bool centre = !CursorInView();
    uint8_t mode = BlockMarking || (event.ShiftState & kbShift) != 0 ? selExtend : 0;

    switch (event.What) {
    case evMouseDown:
        if (event.Double) mode |= selLines;
        MouseSelect(event, mode);
        ClearEvent(event);
        break;
    case evMouseWheel:
        ScrollTo(ScrollPos.X, ScrollPos.Y + WheelLines(event));
        ClearEvent(event);
        break;
    case evKeyDown: {
        const uint8_t ch = event.CharCode();
        if (ch == Tab || ch == SectionSign || ch >= Blank) {
            TypeChar(ch, centre);
            ClearEvent(event);
        }
        break;
    }
    case evCommand: DispatchCommand(event, mode, centre, delLineRun); break;
    case evBroadcast:
        if (event.Command == cmScrollBarChanged && event.InfoPtr != nullptr &&
            (event.InfoPtr == HScrollBar || event.InfoPtr == VScrollBar)) {
            FollowScrollBar(*static_cast<const TScrollBar*>(event.InfoPtr));
            ClearEvent(event);
        }
        break;
    default:
        break;
    }
}

void TTextEditor::DispatchCommand(TEvent& event, uint8_t mode, bool centre, bool delLineRun)
{
    const uint16_t command = event.Command;
    // Where a jump started, for Ctrl-Q P.
    const uint32_t before = CursorOfs;
    auto noteJump = [&] {
        if (IsJump(command) && CursorOfs != before) Marks.Set(TTextMarks::LastJump, before);
    };
    // The search commands keep the view and the blanks as they leave them.
    switch (command) {
    case cmFind: FindDialog(); noteJump(); ClearEvent(event); return;
    case cmReplace: ReplaceDialog(); noteJump(); ClearEvent(event); return;
    case cmSearchAgain: SearchAgain(); noteJump(); ClearEvent(event); return;
    case cmGotoLine: GotoLineDialog(); noteJump(); ClearEvent(event); return;
    default: break;
    }
    LockUpdates();
    // Block and line commands are undo steps of their own, the blank rule's trimming
    // included; Ctrl-Y right after Ctrl-Y goes on with the same step.
    const bool grouped = IsUndoStepCommand(command);
    const bool continued = grouped && command == cmEdDelLine && delLineRun;
    if (continued)
        ContinueUndoStep();
    else if (grouped)
        BeginUndoGroup();
    const uint64_t stateBefore = UndoStateId();
    CommandInfo = event.InfoLong;
    const bool executed = ExecuteCommand(command, mode);
    CommandInfo = 0;
    if (executed) {
        noteJump();
        ScrollToCursor(centre);
        // The blank rule: once the text has changed, the line the cursor ends on loses
        // its trailing blanks (not after Enter, which trims itself, nor Backspace, nor
        // after undo and redo, whose trimming would be a change that ends redo).
        if (command != cmEdNewLine && command != cmEdBackSpace && command != cmUndo && command != cmRedo &&
            Modified && TrimLineEnd(mode))
            ScrollToCursor(false);
        ClearEvent(event);
    }
    if (grouped) EndUndoGroup();
    lastWasDelLine_ = command == cmEdDelLine && (continued || UndoStateId() != stateBefore);
    UnlockUpdates();
}

void TTextEditor::FollowScrollBar(const TScrollBar& bar)
{
    int& coordinate = &bar == HScrollBar ? ScrollPos.X : ScrollPos.Y;
    if (coordinate != bar.Value) {
        coordinate = bar.Value;
        RequestUpdate(ufView);
    }
}

void TTextEditor::MouseSelect(TEvent& event, uint8_t mode)
{
    do {
        LockUpdates();
        if (event.What == evMouseAuto) {
            // Outside the view the text scrolls towards the mouse, one step per repeat.
            const TPoint m = MakeLocal(event.Where);
            TPoint to = ScrollPos;
            if (m.X < 0)
                --to.X;
            else if (m.X >= Size.X)
                ++to.X;
            if (m.Y < 0)
                --to.Y;
            else if (m.Y >= Size.Y)
                ++to.Y;
            ScrollTo(to.X, to.Y);
        }
        MoveCursorTo(OffsetAtMouse(event.Where), mode);
        mode |= selExtend;
        UnlockUpdates();
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
}

void TTextEditor::TypeChar(uint8_t ch, bool centre)
{
    if (!ChangeAllowed()) return;  // before overwrite mode selects the character
    LockUpdates();
    if (Overwrite) {
        // The character under the cursor is replaced; a line end never is (at the end of
        // a line the character replaces the selection, if any).
        if (CursorOfs != LineEndOf(CursorOfs)) SelectRange(CursorOfs, NextCharPos(CursorOfs), true);
    } else if (HasSelection()) {
        SelectRange(CursorOfs, CursorOfs, false);  // typing never deletes a marked block
    }
    const char typed = static_cast<char>(ch);
    std::string_view text = UmlautConversion ? UmlautSpelling(ch) : std::string_view();
    if (text.empty()) text = std::string_view(&typed, 1);
    InsertChars(text, false);  // a spelling is one edit: one undo step, one wrap check
    TypedLength = static_cast<uint8_t>(text.size());
    if (WordWrap && RightMargin < CursorPos.X) {
        BeginUndoGroupWithOpenEdit();  // the typing and its wrap are one undo step
        WrapAtMargin();
        EndUndoGroup();
    }
    TypedLength = 1;
    ScrollToCursor(centre);
    UnlockUpdates();
}

bool TTextEditor::ExecuteCommand(uint16_t command, uint8_t mode)
{
    switch (command) {
    case cmCut: CutToClipboard(); break;
    case cmCopy: CopyToClipboard(); break;
    case cmPaste: PasteFromClipboard(); break;
    case cmUndo: Undo(); break;
    case cmRedo: Redo(); break;
    case cmClear: DeleteSelection(); break;
    case cmEdCharLeft: MoveCursorTo(PrevCharPos(CursorOfs), mode); break;
    case cmEdCharRight: MoveCursorTo(NextCharPos(CursorOfs), mode); break;
    case cmEdWordLeft: MoveCursorTo(PrevWordPos(CursorOfs), mode); break;
    case cmEdWordRight: MoveCursorTo(NextWordPos(CursorOfs), mode); break;
    case cmEdLineStart: MoveCursorTo(LineStartOf(CursorOfs), mode); break;
    case cmEdLineEnd: MoveCursorTo(LineEndOf(CursorOfs), mode); break;
    case cmEdLineUp: MoveCursorTo(MoveLines(CursorOfs, -1), mode); break;
    case cmEdLineDown: MoveCursorTo(MoveLines(CursorOfs, 1), mode); break;
    case cmEdPageUp: MoveCursorTo(MoveLines(CursorOfs, -(Size.Y - 1)), mode); break;
    case cmEdPageDown: MoveCursorTo(MoveLines(CursorOfs, Size.Y - 1), mode); break;
    case cmEdPageStart: MoveCursorTo(MoveLines(CursorOfs, -(CursorPos.Y - ScrollPos.Y)), mode); break;
    case cmEdPageEnd:
        MoveCursorTo(MoveLines(CursorOfs, ScrollPos.Y - CursorPos.Y + Size.Y - 1), mode);
        break;
    case cmEdTextStart: MoveCursorTo(0, mode); break;
    case cmEdTextEnd: MoveCursorTo(TextLength, mode); break;
    case cmEdNewLine: BreakLine(mode); break;
    case cmEdBackSpace: DeleteSpan(PrevCharPos(CursorOfs), CursorOfs, true); break;
    case cmEdDelChar: DeleteSpan(CursorOfs, NextCharPos(CursorOfs), true); break;
    case cmEdDelWord: DeleteSpan(CursorOfs, NextWordPos(CursorOfs), false); break;
    case cmEdDelStart: DeleteSpan(LineStartOf(CursorOfs), CursorOfs, false); break;
    case cmEdDelEnd: DeleteSpan(CursorOfs, LineEndOf(CursorOfs), false); break;
    case cmEdDelLine: DeleteSpan(LineStartOf(CursorOfs), NextLineStart(CursorOfs), false); break;
    case cmEdInsMode: ToggleOverwrite(); break;
    case cmEdStartSelect: BeginBlock(); break;
    case cmEdHideSelect: UnmarkBlock(); break;
    case cmEdIndentMode:
        AutoIndent = !AutoIndent;
        RequestUpdate(ufView | ufCursor);
        break;
    case cmEdWrapMode:
        WordWrap = !WordWrap;
        RequestUpdate(ufView | ufCursor);
        break;
    case cmEdCenterLine: CenterLine(mode); break;
    case cmEdRightMargin: RightMarginDialog(); break;
    case cmEdCharCode: CharCodeDialog(); break;
    case cmEdUmlautMode: UmlautConversion = !UmlautConversion; break;
    case cmEdQuoteColorMode: QuoteColoring = !QuoteColoring; break;
    case cmEdInsertFormFeed: InsertText("\x0C"); break;
    case cmEdInsertEscape: InsertText("\x1B["); break;
    case cmEdInsertDate: InsertDateTime(false); break;
    case cmEdInsertTime: InsertDateTime(true); break;
    case cmEdInsertVersion: InsertText("Kalix Version 3.5"); break;
    case cmEdInsertBraces:
        // The cursor ends on the blank between the braces.
        if (InsertText("{ }")) MoveCursorTo(PrevCharPos(CursorOfs - 1), mode);
        break;
    case cmEdInsertComment:
        if (InsertText("/* */")) MoveCursorTo(PrevCharPos(CursorOfs - 2), mode);
        break;
    case cmEdInsertPi: InsertText("3.141592654"); break;
    case cmEdInsertRemark: InsertText("BW? ...mu\xE1 nicht sein!"); break;
    case cmEdPrintText: PrintText(); break;
    case cmEdOpenWordFile: OpenWordFile(); break;
    case cmEdWriteBlock: WriteBlock(); break;
    case cmEdReadFile: ReadFile(); break;
    case cmEdMoveBlock: MoveBlock(); break;
    case cmEdGotoBlockStart: GotoBlockEdge(false); break;
    case cmEdGotoBlockEnd: GotoBlockEdge(true); break;
    case cmEdSetMarker: SetMarker(CommandInfo - 1); break;
    case cmEdGotoMarker: GotoMarker(CommandInfo - 1, mode); break;
    case cmEdLastPosition: GotoLastPosition(mode); break;
    case cmEdReflow: ReflowParagraph(); break;
    default: return false;
    }
    return true;
}

void TTextEditor::UpdateCommandStates()
{
    const bool active = (State & sfActive) != 0;
    TCommandSet enable;
    TCommandSet disable;
    auto put = [&](uint16_t command, bool condition) {
        if (active && condition)
            enable += command;
        else
            disable += command;
    };
    put(cmUndo, CanUndo());
    put(cmRedo, CanRedo());
    if (!IsClipboard()) {
        put(cmCut, HasSelection());
        put(cmCopy, HasSelection());
        put(cmPaste, Clipboard != nullptr && Clipboard->HasSelection());
    }
    put(cmEdHideSelect, HasSelection());
    put(cmClear, HasSelection());
    const bool block = CurrentBlock().has_value();
    put(cmEdMoveBlock, block);
    put(cmEdGotoBlockStart, block);
    put(cmEdGotoBlockEnd, block);
    for (uint16_t command : AlwaysEnabled) put(command, true);
    EnableCommands(enable);
    DisableCommands(disable);
}

// ---- editing

bool TTextEditor::InsertText(std::string_view text)
{
    LockUpdates();
    const bool ok = InsertChars(text, false);
    ScrollToCursor(false);
    UnlockUpdates();
    return ok;
}

void TTextEditor::InsertPaste()
{
    PrefixState = 0;  // a Ctrl-K or Ctrl-Q before the paste is forgotten
    if (paste_.Overflowed()) {
        EditorDialogHook(dkOutOfMemory, nullptr);
        return;
    }
    if (paste_.Text().empty()) return;
    const bool centre = !CursorInView();
    LockUpdates();
    if (HasSelection()) SelectRange(CursorOfs, CursorOfs, false);
    InsertAsNewEdit(paste_.Text());
    ScrollToCursor(centre);
    UnlockUpdates();
}

void TTextEditor::InsertDateTime(bool time)
{
    const TLocalTime t = TScreen::LocalTime();
    char text[32];
    const int n = time ? std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.Hour, t.Minute, t.Second)
                       : std::snprintf(text, sizeof text, "%02d.%02d.%d", t.Day, t.Month, t.Year);
    if (n > 0) InsertText(std::string_view(text, std::min<size_t>(static_cast<size_t>(n), sizeof text - 1)));
}

bool TTextEditor::TrimLineEnd(uint8_t mode)
{
    const uint32_t saved = CursorOfs;
    const uint32_t end = LineEndOf(CursorOfs);
    const uint32_t start = LineStartOf(CursorOfs);
    uint32_t p = end;
    while (p > start && CharAt(PrevCharPos(p)) == Blank) p = PrevCharPos(p);
    // Without trailing blanks nothing happens at all: the cursor and a selection (undo's
    // restored text, a block just copied) stay as they are.
    if (p >= end) return false;
    // The trimming is no edit of the user's: block marking goes on, and a selection being
    // extended keeps its anchor (moved with the text, or to p where the blanks held it).
    const bool marking = BlockMarking;
    uint32_t anchor = CursorOfs == SelStart ? SelEnd : SelStart;
    anchor = anchor >= end ? anchor - (end - p) : std::min(anchor, p);
    SelectRange(p, end, true);
    DeleteSelection();
    BlockMarking = marking;
    if ((mode & selExtend) != 0) SelectRange(anchor, anchor, false);
    MoveCursorTo(std::min(saved, p), mode);
    return true;
}

void TTextEditor::BreakLine(uint8_t mode)
{
    if (!ChangeAllowed()) return;  // before the line's blanks are trimmed
    const uint32_t start = LineStartOf(CursorOfs);
    std::string indent;
    for (uint32_t i = start; i < CursorOfs && (CharAt(i) == Blank || CharAt(i) == Tab); ++i)
        indent += static_cast<char>(CharAt(i));
    LockUpdates();
    if (InsertChars("\r\n", false)) {
        if (AutoIndent && !indent.empty()) InsertChars(indent, false);
        const uint32_t length = TextLength;
        const uint32_t cursor = CursorOfs;
        MoveCursorTo(MoveLines(CursorOfs, -1), mode);
        TrimLineEnd(mode);
        MoveCursorTo(cursor - (length - TextLength), mode);
    }
    UnlockUpdates();
}

bool TTextEditor::CopyToClipboard()
{
    // With nothing selected the command is disabled in the menus; reached through a key
    // it keeps the clipboard as it is.
    if (Clipboard == nullptr || Clipboard == this || !HasSelection()) return false;
    const bool ok = Clipboard->InsertFromEditor(*this);
    if (ok && ClipboardCopiedHook != nullptr) ClipboardCopiedHook(Clipboard->SelectedText());
    BlockMarking = false;
    RequestUpdate(ufCursor);
    return ok;
}

void TTextEditor::CutToClipboard()
{
    if (CopyToClipboard()) DeleteSelection();
}

void TTextEditor::PasteFromClipboard()
{
    // An empty clipboard leaves the text and its selection as they are (the command is
    // disabled then; a key reaches it all the same).
    if (Clipboard == nullptr || Clipboard == this || !Clipboard->HasSelection()) return;
    if (WordWrap && RightMargin < CursorPos.X) {
        EditorDialogHook(dkPasteRefused, nullptr);
        return;
    }
    InsertFromEditor(*Clipboard);
}

void TTextEditor::BeginBlock()
{
    UnmarkBlock();
    BlockMarking = true;
}

void TTextEditor::UnmarkBlock()
{
    BlockMarking = false;
    Marks.ClearBlock();
    SelectRange(CursorOfs, CursorOfs, false);
}

void TTextEditor::ToggleOverwrite()
{
    Overwrite = !Overwrite;
    SetState(sfCursorIns, Overwrite);
}
