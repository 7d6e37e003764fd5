// Word wrap at the right margin, centring, the right-margin dialog and the input of a
// character by its code. They work only through the buffer's primitives and ask and
// report through EditorDialogHook.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_dialog_hook.h"
#include "editor/editor_dialog_records.h"
#include "editor/number_field.h"
#include "editor/text_editor.h"
#include "framework/core/commands.h"

namespace {

constexpr uint8_t Blank = 0x20;
constexpr int MinRightMargin = 10;
constexpr int MaxRightMargin = 512;

}  // namespace

void TTextEditor::WrapAtMargin()
{
    // Too close to a full buffer for a line break.
    if (Buffer == nullptr || TextLength + 1 >= Capacity) return;
    const uint32_t typedAt = CursorOfs;
    const uint32_t start = LineStartOf(CursorOfs);
    // The break that would leave nothing but the first word (or the indentation) on the
    // line: from a blank NextWordPos gives the end of the indentation, from a word the
    // end of the word and the blanks after it.
    uint32_t firstStop = NextWordPos(start);
    if (AutoIndent && CharAt(start) == Blank) firstStop = std::min(firstStop, CursorOfs);
    const auto margin = static_cast<uint32_t>(std::max(RightMargin, 0));

    LockUpdates();
    TrimLineEnd(0);
    // A typed blank at the end of the line went with the trailing blanks. From here on the
    // cursor stands behind the typed character (or where it was), and only what a break
    // inserts and removes before it moves that place.
    const bool typedCharGone = CursorOfs < typedAt;
    const uint32_t typedEnd = CursorOfs;
    const uint32_t trimmedLength = TextLength;

    if (CursorPos.X == 0) {
        BreakLine(0);
        UnlockUpdates();
        return;
    }
    if (PrevWordPos(CursorOfs) <= start) {
        // No word starts between the line start and the cursor.
        uint32_t p = CursorOfs - 1;
        while (CharAt(p) != Blank && p > start) --p;
        if (p == start) {
            // One long word: the typed character is taken back, so the line never grows
            // past the margin. A typed blank is already gone with the trailing blanks,
            // and the character before it is no typed one.
            EditorDialogHook(dkWrapNoBlank, nullptr);
            if (!typedCharGone) {
                uint32_t from = CursorOfs;
                for (uint8_t i = 0; i < TypedLength && from > start; ++i) from = PrevCharPos(from);
                DeleteSpan(from, CursorOfs, true);
            }
            UnlockUpdates();
            return;
        }
        p = CursorOfs - 1;
        while (CharAt(p) == Blank && p > start) --p;
        if (p == start) {
            // Only blanks between the first character and the cursor: break at the cursor,
            // without copying those blanks onto the new line.
            const bool autoIndent = AutoIndent;
            AutoIndent = false;
            BreakLine(0);
            AutoIndent = autoIndent;
        }
    } else {
        // Back word by word to the rightmost word that starts at or left of the margin.
        uint32_t p = CursorOfs;
        while (p - start > margin) {
            const uint32_t previous = PrevWordPos(p);
            if (previous <= start) {
                // No word start is left in the line (its first word starts at the line
                // start, or only blanks lie before it): the only break point is the first
                // stop. Stepping further would leave the line.
                p = firstStop;
                break;
            }
            p = previous;
        }
        if (p == firstStop) {
            EditorDialogHook(dkFormatRefused, nullptr);
            MoveCursorTo(p, 0);
            UnlockUpdates();
            return;
        }
        MoveCursorTo(p, 0);
        BreakLine(0);
    }
    ScrollToCursor(false);
    MoveCursorTo(typedEnd + TextLength - trimmedLength, 0);
    UnlockUpdates();
}

void TTextEditor::CenterLine(uint8_t /*mode*/)
{
    // The moves never select: with Shift held (Ctrl-Q Shift-Z) or a block being marked
    // they would otherwise select part of the line, and the deletion of the indentation
    // and the insertion of the blanks would take that text with them.
    uint32_t end = LineEndOf(CursorOfs);
    const uint32_t start = LineStartOf(CursorOfs);
    if (end == start) return;
    const auto margin = static_cast<uint32_t>(std::max(RightMargin, 0));
    LockUpdates();
    MoveCursorTo(start, 0);
    TrimLineEnd(0);
    if (CharAt(CursorOfs) == Blank) {
        // An indented line is measured and centred without its indentation; a line too
        // long for the margin keeps it.
        end = LineEndOf(CursorOfs);
        const uint32_t word = NextWordPos(CursorOfs);
        if (word > end || end - word > margin) {
            UnlockUpdates();
            return;
        }
        DeleteSpan(CursorOfs, word, true);
        end = LineEndOf(CursorOfs);
        MoveCursorTo(LineStartOf(CursorOfs), 0);
    } else {
        end = LineEndOf(CursorOfs);
        if (end - CursorOfs > margin) {
            UnlockUpdates();
            return;
        }
    }
    const uint32_t length = end - CursorOfs;
    // As many blanks as the margin asks for, also beyond 80 for a wide margin.
    const uint32_t blanks = (margin - length) / 2;
    if (blanks > 0) {
        InsertChars(std::string(blanks, static_cast<char>(Blank)), false);
    }
    MoveCursorTo(LineEndOf(CursorOfs), 0);
    UnlockUpdates();
}

void TTextEditor::RightMarginDialog()
{
    TRightMarginRec rec{};
    const std::string current = std::to_string(RightMargin);
    const std::size_t n = std::min(current.size(), sizeof rec.Margin - 1);
    std::memcpy(rec.Margin, current.data(), n);
    rec.Margin[n] = '\0';
    if (EditorDialogHook(dkRightMargin, &rec) == cmCancel) return;
    const long margin = ParseNumberField(rec.Margin, sizeof rec.Margin - 1, false).value_or(0);
    if (margin >= MinRightMargin && margin <= MaxRightMargin) {
        RightMargin = static_cast<int>(margin);
    } else {
        EditorDialogHook(dkMarginTooSmall, nullptr);
        RightMargin = DefaultRightMargin;
    }
}

bool TTextEditor::CharCodeDialog()
{
    TCharCodeRec rec{};
    if (EditorDialogHook(dkCharCode, &rec) != cmOK) return false;
    const auto code = ParseNumberField(rec.Code, sizeof rec.Code - 1, true);
    if (!code || *code < 0 || *code > 0xFF) return false;
    // The byte goes in as it is: no umlaut conversion, no word wrap, and CR or LF enter
    // the text as single bytes.
    const auto byte = static_cast<char>(*code);
    return InsertText(std::string_view(&byte, 1));
}

namespace {

constexpr uint8_t TabChar = 0x09;

// The column after bytes written from column col (TABs stop at multiples of 8).
int ColumnAfter(int col, std::string_view bytes)
{
    for (const char c : bytes) col = static_cast<uint8_t>(c) == TabChar ? (col | 7) + 1 : col + 1;
    return col;
}

bool IsBlankAt(const TTextEditor& e, uint32_t p) { return e.CharAt(p) == Blank || e.CharAt(p) == TabChar; }

bool LineIsBlank(const TTextEditor& e, uint32_t lineStart)
{
    const uint32_t end = e.LineEndOf(lineStart);
    for (uint32_t p = lineStart; p < end; ++p)
        if (!IsBlankAt(e, p)) return false;
    return true;
}

// The indentation of a line: its leading blanks and TABs.
std::string IndentOf(const TTextEditor& e, uint32_t lineStart)
{
    uint32_t p = lineStart;
    while (p < e.TextLength && IsBlankAt(e, p)) ++p;
    return e.TextBetween(lineStart, p);
}

// A paragraph's words, the indentation of its first line and of the others, and its end.
struct TParagraph {
    std::vector<std::string> Words;
    std::string FirstIndent, RestIndent;
    uint32_t End = 0;
};

// The paragraph from the line at start (not a blank one) to the next blank line.
TParagraph ReadParagraph(const TTextEditor& e, uint32_t start)
{
    TParagraph par;
    par.FirstIndent = par.RestIndent = IndentOf(e, start);
    par.End = start;
    for (uint32_t line = start, count = 0;; ++count) {
        const uint32_t lineEnd = e.LineEndOf(line);
        const std::string indent = IndentOf(e, line);
        if (count == 1) par.RestIndent = indent;
        for (uint32_t p = line + static_cast<uint32_t>(indent.size()); p < lineEnd;) {
            if (e.CharAt(p) == Blank) {
                ++p;
                continue;
            }
            uint32_t q = p;
            while (q < lineEnd && e.CharAt(q) != Blank) ++q;
            par.Words.push_back(e.TextBetween(p, q));
            p = q;
        }
        par.End = lineEnd;
        if (lineEnd >= e.TextLength) break;
        const uint32_t next = e.NextLineStart(line);
        if (LineIsBlank(e, next)) break;
        line = next;
    }
    return par;
}

// The paragraph's words filled into lines up to the margin, each line after the first
// with the second line's indentation.
std::string FillLines(const TParagraph& par, int margin)
{
    std::string text = par.FirstIndent;
    int col = ColumnAfter(0, par.FirstIndent);
    bool lineHasWord = false;
    for (const std::string& word : par.Words) {
        if (lineHasWord) {
            const int after = ColumnAfter(col + 1, word);
            if (after <= margin) {
                text += ' ';
                text += word;
                col = after;
                continue;
            }
            text += "\r\n";
            text += par.RestIndent;
            col = ColumnAfter(0, par.RestIndent);
        }
        text += word;
        col = ColumnAfter(col, word);
        lineHasWord = true;
    }
    return text;
}

}  // namespace

void TTextEditor::ReflowParagraph()
{
    const uint32_t cursor = CursorOfs;
    uint32_t start = LineStartOf(CursorOfs);
    while (LineIsBlank(*this, start)) {
        const uint32_t next = NextLineStart(start);
        if (next == start || LineEndOf(start) >= TextLength) {
            MoveCursorTo(LineEndOf(start), 0);  // no paragraph follows
            return;
        }
        start = next;
    }
    const TParagraph par = ReadParagraph(*this, start);
    const uint32_t end = par.End;
    std::string text = FillLines(par, std::max(RightMargin, 0));

    // The empty line after the paragraph, where the cursor ends, loses its trailing
    // blanks in the same edit (the blank rule after the command would make that a second
    // one).
    const bool unchanged = text == TextBetween(start, end);
    uint32_t replaceEnd = end;
    if (end < TextLength) {
        const uint32_t next = NextCharPos(end);
        replaceEnd = LineEndOf(next);
        std::string after = TextBetween(end, replaceEnd);
        while (!after.empty() && after.back() == ' ' && after.size() > next - end) after.pop_back();
        text += after;
    }
    LockUpdates();
    if (unchanged) {
        MoveCursorTo(replaceEnd, 0);
    } else {
        BeginUndoGroup();
        SelectRange(start, replaceEnd, false);
        if (!InsertChars(text, false)) MoveCursorTo(cursor, 0);  // refused: all stays
        EndUndoGroup();
    }
    ScrollToCursor(false);
    UnlockUpdates();
}
