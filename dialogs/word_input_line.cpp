/*
 * Adds word-wise cursor moves and deletion to an input line. Typed Ctrl+A and Ctrl+F are first
 * turned into Ctrl+Left and Ctrl+Right. Those two keys and Ctrl+T are handled here, but only while
 * the line is selected. Every other event goes to TInputLine.
 */
#include "dialogs/word_input_line.h"

#include "framework/core/pasted_text.h"

bool IsInputWordChar(uint8_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0x80 && c <= 0x9A) || (c >= 0xA0 && c <= 0xA6) || (c >= 0xE0 && c <= 0xEE);
}

void TWordInputLine::HandleEvent(TEvent& event)
{
    // Pasted control bytes keep their codes, so a paste stays text.
    if (event.What == evKeyDown && !IsPastedChar(event)) {
        if (event.CharCode() == 0x01) event.KeyCode = kbCtrlLeft;
        if (event.CharCode() == 0x06) event.KeyCode = kbCtrlRight;
    }
    // The three word keys are taken before the plain input line could give them another
    // meaning.
    const bool wordKey = event.What == evKeyDown && (State & sfSelected) != 0 &&
                         (event.KeyCode == kbCtrlLeft || event.KeyCode == kbCtrlRight || event.KeyCode == kbCtrlT);
    if (!wordKey) {
        TInputLine::HandleEvent(event);
        return;
    }
    const int length = static_cast<int>(Data.size());
    auto isWord = [&](int i) { return IsInputWordChar(static_cast<uint8_t>(Data[static_cast<size_t>(i)])); };
    // wordEnd skips the rest of the word at p, then the separators after it; Ctrl+Right moves
    // there and Ctrl+T erases up to there.
    auto wordEnd = [&](int p) {
        while (p < length && isWord(p)) ++p;
        while (p < length && !isWord(p)) ++p;
        return p;
    };
    // CurPos is clamped into 0..length before Data is indexed through it.
    CurPos = std::min(std::max(CurPos, 0), length);
    switch (event.KeyCode) {
    case kbCtrlLeft:
        while (CurPos > 0 && !isWord(CurPos - 1)) --CurPos;
        while (CurPos > 0 && isWord(CurPos - 1)) --CurPos;
        if (CurPos < FirstPos) FirstPos = CurPos;
        break;
    case kbCtrlRight:
        CurPos = wordEnd(CurPos);
        // Scrolls so that the cursor stays at most Size.X - 3 cells right of FirstPos.
        if (CurPos - FirstPos > Size.X - 3) FirstPos = std::max(0, CurPos - (Size.X - 3));
        break;
    default:  // kbCtrlT
        Data.erase(static_cast<size_t>(CurPos), static_cast<size_t>(wordEnd(CurPos) - CurPos));
        break;
    }
    SelStart = SelEnd = CurPos;
    DrawView();
    ClearEvent(event);
}
