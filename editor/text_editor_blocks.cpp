// The block commands that work without the clipboard (Ctrl-K V, Ctrl-Q B, Ctrl-Q K), the
// markers (Ctrl-K and Ctrl-Q with a digit) and the way back from a jump (Ctrl-Q P). The
// places they use are TTextMarks, which follow every change of the text.
#include <algorithm>
#include <cstdint>
#include <string>

#include "editor/editor_dialog_hook.h"
#include "editor/text_editor.h"
#include "framework/core/commands.h"

namespace {

constexpr uint8_t Lf = 0x0A;
constexpr uint8_t Cr = 0x0D;

// The digit typed into a marker question, or -1 for anything else.
int DigitOf(const std::string& answer)
{
    const size_t first = answer.find_first_not_of(' ');
    if (first == std::string::npos) return -1;
    const size_t last = answer.find_last_not_of(' ');
    if (first != last || answer[first] < '0' || answer[first] > '9') return -1;
    return answer[first] - '0';
}

// A marker's digit, asked for through the hook when a menu gave none.
int MarkerDigit(int digit, int kind)
{
    if (digit >= 0) return digit < TTextMarks::MarkerCount ? digit : -1;
    std::string answer;
    if (EditorDialogHook(kind, &answer) != cmOK) return -1;
    return DigitOf(answer);
}

}  // namespace

std::optional<std::pair<uint32_t, uint32_t>> TTextEditor::CurrentBlock() const
{
    if (HasSelection()) return std::make_pair(SelStart, SelEnd);
    auto block = Marks.Block();
    if (!block || block->second > TextLength) return std::nullopt;
    return block;
}

std::string TTextEditor::TextBetween(uint32_t from, uint32_t to) const
{
    to = std::min(to, TextLength);
    std::string text;
    if (from >= to) return text;
    text.reserve(to - from);
    for (uint32_t p = from; p < to; ++p) text += static_cast<char>(CharAt(p));
    return text;
}

void TTextEditor::MoveBlock()
{
    const auto block = CurrentBlock();
    if (!block) return;
    auto [start, end] = *block;
    const uint32_t target = CursorOfs;
    if (target >= start && target <= end) return;  // into itself: nothing moves
    const std::string text = TextBetween(start, end);
    const auto length = static_cast<uint32_t>(text.size());
    BeginUndoGroup();
    LockUpdates();
    // The copy goes in first and the old text out after it: a step that fails leaves the
    // block in the text, never without it.
    SelectRange(target, target, false);
    if (InsertChars(text, false)) {
        if (target < start) {
            start += length;
            end += length;
        }
        SelectRange(start, end, false);
        DeleteSelection();
        const uint32_t moved = target < start ? target : target - length;
        SelectRange(moved, moved + length, true);
    } else {
        MoveCursorTo(CursorOfs, 0);
    }
    UnlockUpdates();
    EndUndoGroup();
}

void TTextEditor::GotoBlockEdge(bool atEnd)
{
    const auto block = CurrentBlock();
    if (block) SelectRange(block->first, block->second, !atEnd);
}

void TTextEditor::SetMarker(int digit)
{
    digit = MarkerDigit(digit, dkSetMarker);
    if (digit >= 0) Marks.Set(digit, CursorOfs);
}

void TTextEditor::GotoMarker(int digit, uint8_t mode)
{
    digit = MarkerDigit(digit, dkGotoMarker);
    if (digit < 0) return;
    if (const auto p = Marks.Get(digit)) MoveCursorTo(CharBoundary(*p), mode);
}

void TTextEditor::GotoLastPosition(uint8_t mode)
{
    if (const auto p = Marks.Get(TTextMarks::LastJump)) MoveCursorTo(CharBoundary(*p), mode);
}

uint32_t TTextEditor::CharBoundary(uint32_t p) const
{
    p = std::min(p, TextLength);
    // A place that the text's changes left between a CR and its LF belongs after the pair.
    if (p > 0 && CharAt(p - 1) == Cr && CharAt(p) == Lf) ++p;
    return p;
}
