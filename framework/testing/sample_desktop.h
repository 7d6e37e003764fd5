#pragma once
// A screen as the editor shows it, painted straight into a screen buffer: for the tests of
// the screen writer and the benchmark of the terminal backend, which send it to a terminal.
// Inline, so that a benchmark paints at its own optimisation.
#include <cstdint>
#include <string>

#include "framework/core/screen_buffer.h"

// Puts text (code page 850) at x, y in one colour, as far as the row reaches.
inline void PutText(TScreenBuffer& s, int x, int y, const std::string& text, uint8_t attr)
{
    for (size_t i = 0; i < text.size() && x + static_cast<int>(i) < s.Width(); ++i)
        s.At(x + static_cast<int>(i), y) = {static_cast<uint8_t>(text[i]), attr};
}

// Menu bar and status line with their texts, and a window filling the desktop between them:
// its frame, a scroll bar in the last column, and a numbered line of text on each row from
// firstLine + 2 on (a larger firstLine shows the text scrolled that far).
inline void PaintSampleDesktop(TScreenBuffer& s, int firstLine)
{
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) s.At(x, y) = {0xB0, 0x71};
    for (int x = 0; x < s.Width(); ++x) s.At(x, 0) = s.At(x, s.Height() - 1) = {' ', 0x70};
    PutText(s, 2, 0, "Datei  Bearbeiten  Suchen  Fenster  Optionen  Hilfe", 0x70);
    PutText(s, 1, s.Height() - 1,
            "F1 Hilfe  F2 Sichern  F3 \x99" "ffnen  Alt-F3 Schlie\xE1" "en  F10 Men\x81", 0x70);
    const int r = s.Width() - 1, b = s.Height() - 2;
    for (int y = 1; y <= b; ++y) {
        for (int x = 0; x <= r; ++x) s.At(x, y) = {' ', 0x1E};
        s.At(0, y) = {0xBA, 0x1F};
        s.At(r, y) = {0xB1, 0x31};
    }
    for (int x = 0; x <= r; ++x) s.At(x, 1) = s.At(x, b) = {0xCD, 0x1F};
    for (int y = 2; y < b; ++y)
        PutText(s, 1, y, std::to_string(firstLine + y) + " Der schnelle braune Fuchs springt " +
                             std::string(static_cast<size_t>((firstLine + y) % 17), 'x'), 0x1E);
}
