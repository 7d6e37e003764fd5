// Find, replace and go-to of TTextEditor. The search settings (texts and option bits)
// are shared by all editors; the dialogs are shown by whoever serves EditorDialogHook.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "editor/editor_dialog_hook.h"
#include "editor/editor_dialog_records.h"
#include "editor/editor_flags.h"
#include "editor/number_field.h"
#include "editor/search_globals.h"
#include "editor/text_editor.h"
#include "framework/core/commands.h"

namespace {

// Without efMatchCase only the ASCII letters fold: umlauts and every byte from 0x80 up
// must match exactly, so a search for ä never finds Ä.
inline uint8_t FoldCase(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 0x20) : c; }
// The lowercase letter of an uppercase one (as FoldCase gives them); other bytes as they are.
inline uint8_t OtherCase(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 0x20) : c; }

// Writes a number into a record's text field of size bytes, cut to fit.
template <std::size_t N>
void NumberToField(long value, char (&field)[N])
{
    const std::string text = std::to_string(value);
    const std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// A go-to field: anything that is not a number counts as 0, and below 1 is 1.
long GotoValue(const char* field, std::size_t maxLength)
{
    const long value = ParseNumberField(field, maxLength, false).value_or(0);
    return std::max(value, 1L);
}

}  // namespace

void TTextEditor::FindDialog()
{
    TFindDialogRec rec{};
    SearchTextToRecord(SearchText, rec.Find);
    rec.Options = EditorFlags;
    if (EditorDialogHook(dkFind, &rec) == cmCancel) return;
    SearchText = SearchTextFromRecord(rec.Find);
    EditorFlags = static_cast<uint16_t>(rec.Options & ~efReplacing);
    RunSearchReplace();
}

void TTextEditor::ReplaceDialog()
{
    TReplaceDialogRec rec{};
    SearchTextToRecord(SearchText, rec.Find);
    SearchTextToRecord(ReplacementText, rec.Replace);
    rec.Options = EditorFlags;
    if (EditorDialogHook(dkReplace, &rec) == cmCancel) return;
    SearchText = SearchTextFromRecord(rec.Find);
    ReplacementText = SearchTextFromRecord(rec.Replace);
    EditorFlags = static_cast<uint16_t>(rec.Options | efReplacing);
    RunSearchReplace();
}

void TTextEditor::SearchAgain() { RunSearchReplace(); }

bool TTextEditor::FindNext(uint16_t flags)
{
    const auto n = static_cast<uint32_t>(std::min(SearchText.size(), MaxSearchTextLength));
    if (n == 0 || Buffer == nullptr || CursorOfs >= TextLength) return false;
    const bool matchCase = (flags & efMatchCase) != 0;
    const bool wholeWords = (flags & efWholeWords) != 0;

    uint8_t pattern[MaxSearchTextLength];
    for (uint32_t k = 0; k < n; ++k) {
        const auto c = static_cast<uint8_t>(SearchText[k]);
        pattern[k] = matchCase ? c : FoldCase(c);
    }
    // The text from the cursor on lies in one run after the gap: it is searched where it
    // is, without moving the gap.
    const uint8_t* text = Buffer + CursorOfs + GapLength;
    const uint32_t count = TextLength - CursorOfs;
    if (count < n) return false;
    const uint32_t lastStart = count - n;
    auto matchesAt = [&](uint32_t k) {
        for (uint32_t j = 0; j < n; ++j) {
            const uint8_t c = matchCase ? text[k + j] : FoldCase(text[k + j]);
            if (c != pattern[j]) return false;
        }
        return true;
    };
    // Candidates are found with memchr on the pattern's first byte (both cases of a letter
    // when the case does not matter), each case keeping its own next hit, so that a long
    // text is crossed at memchr's pace and every byte is looked at once per case.
    const uint8_t first = pattern[0];
    const uint8_t other = matchCase ? first : OtherCase(first);
    auto nextOf = [&](uint8_t c, uint32_t from) {
        const void* hit = from <= lastStart ? std::memchr(text + from, c, lastStart - from + 1) : nullptr;
        return hit != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(hit) - text) : UINT32_MAX;
    };
    uint32_t nextFirst = nextOf(first, 0);
    uint32_t nextOther = other != first ? nextOf(other, 0) : UINT32_MAX;
    for (;;) {
        const uint32_t k = std::min(nextFirst, nextOther);
        if (k == UINT32_MAX) break;
        if (k == nextFirst) nextFirst = nextOf(first, k + 1);
        if (k == nextOther) nextOther = nextOf(other, k + 1);
        if (!matchesAt(k)) continue;
        const uint32_t at = CursorOfs + k;
        if (wholeWords) {
            // A word character touching either end makes this part of a longer word; the
            // search goes on from the next byte.
            const bool wordBefore = at > 0 && IsWordChar(CharAt(at - 1));
            const bool wordAfter = at + n < TextLength && IsWordChar(CharAt(at + n));
            if (wordBefore || wordAfter) continue;
        }
        LockUpdates();
        SelectRange(at, at + n, false);
        ScrollToCursor(!CursorInView());
        UnlockUpdates();
        return true;
    }
    return false;
}

void TTextEditor::RunSearchReplace()
{
    // Replacing all is one undo step, however many replacements it makes.
    const bool all = (EditorFlags & (efReplaceAll | efReplacing)) == (efReplaceAll | efReplacing);
    if (all) BeginUndoGroup();
    RunSearchReplaceSteps();
    if (all) EndUndoGroup();
}

void TTextEditor::RunSearchReplaceSteps()
{
    uint16_t answer;
    do {
        answer = cmCancel;
        if (!FindNext(EditorFlags)) {
            // Replacing all ends silently when nothing more is found.
            constexpr uint16_t replaceAll = efReplaceAll | efReplacing;
            if ((EditorFlags & replaceAll) != replaceAll) EditorDialogHook(dkSearchFailed, nullptr);
            return;
        }
        if ((EditorFlags & efReplacing) == 0) return;  // a plain search: found and selected
        answer = cmYes;
        if ((EditorFlags & efConfirmReplace) != 0) {
            // The prompt is placed where it does not cover the found text.
            TPoint where = MakeGlobal({CursorPos.X - ScrollPos.X, CursorPos.Y - ScrollPos.Y});
            answer = EditorDialogHook(dkReplacePrompt, &where);
        }
        if (answer != cmYes) continue;  // No (or any other answer) skips this occurrence
        const int growth = static_cast<int>(ReplacementText.size()) - static_cast<int>(SearchText.size());
        if (WordWrap && RightMargin < growth + CursorPos.X) {
            // The occurrence stays selected; replacing all goes on behind it.
            EditorDialogHook(dkReplaceRefused, nullptr);
            continue;
        }
        // A replacement that does not fit is reported by the insertion; the cursor still
        // stands behind the occurrence, so the next search does not find it again.
        LockUpdates();
        InsertChars(ReplacementText, false);
        ScrollToCursor(false);
        UnlockUpdates();
    } while (answer != cmCancel && (EditorFlags & efReplaceAll) != 0);
}

void TTextEditor::GotoLineDialog()
{
    TGotoLineRec rec{};
    NumberToField(CursorPos.Y + 1L, rec.Line);
    NumberToField(CursorPos.X + 1L, rec.Column);
    if (EditorDialogHook(dkGotoLine, &rec) != cmOK) return;
    const long line = GotoValue(rec.Line, sizeof rec.Line - 1);
    const long column = GotoValue(rec.Column, sizeof rec.Column - 1);
    LockUpdates();
    GotoLineColumn(static_cast<int>(line - 1), static_cast<int>(column - 1));
    ScrollToCursor(true);
    UnlockUpdates();
}

void TTextEditor::GotoLineColumn(int line, int column)
{
    const int64_t dx = int64_t{column} - CursorPos.X;
    const int64_t dy = int64_t{line} - CursorPos.Y;
    LockUpdates();
    const int lines = static_cast<int>(std::clamp<int64_t>(dy, INT32_MIN, INT32_MAX));
    MoveCursorTo(MoveLines(CursorOfs, lines), 0);
    // The character steps are counted on offsets and the cursor moves once, to where the
    // steps end: the same place as moving step by step, without a gap move per byte.
    uint32_t p = CursorOfs;
    for (int64_t i = 0; i < (dx < 0 ? -dx : dx); ++i) {
        const uint32_t next = dx < 0 ? PrevCharPos(p) : NextCharPos(p);
        if (next == p) break;  // the start or the end of the text
        p = next;
    }
    MoveCursorTo(p, 0);
    UnlockUpdates();
}
