#pragma once
// TWordInputLine: an input line that also moves and deletes word by word with the
// editor's keys: Ctrl+Left (or Ctrl+A) and Ctrl+Right (or Ctrl+F) move over a word,
// Ctrl+T deletes the rest of the word and the separators after it. Words are made of
// digits, ASCII letters and the accented letters of code page 850 (0x80-0x9A, 0xA0-0xA6,
// 0xE0-0xEE).
#include "framework/dialogs/input_line.h"

// Whether a code page 850 byte belongs to a word of the input line.
bool IsInputWordChar(uint8_t c);

class TWordInputLine : public TInputLine {
public:
    using TInputLine::TInputLine;
    void HandleEvent(TEvent& event) override;
};
