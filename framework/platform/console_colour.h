#pragma once
// The classic colours on a terminal: their ANSI numbers, and the sequences that colour text
// a program prints on the console before it takes the screen over (or after it gave it back).
#include <string>

// A classic colour (blue 1, red 4; bit 3 the bright half) as the ANSI colour number of a
// terminal (red 1, blue 4; 8..15 the bright colours).
constexpr int AnsiColour(int classic)
{
    return ((classic & 1) << 2) | (classic & 2) | ((classic & 4) >> 2) | (classic & 8);
}

// The sequence that writes the following text in a classic colour 0..15 (foreground
// only); -1 gives the sequence back to the terminal's own colours.
std::string ConsoleColourSequence(int colour);
