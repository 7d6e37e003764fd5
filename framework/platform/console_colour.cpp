#include "framework/platform/console_colour.h"

std::string ConsoleColourSequence(int colour)
{
    if (colour < 0 || colour > 15) return "\x1b[0m";
    const int ansi = AnsiColour(colour);
    // SGR 30-37 for the dark colours, 90-97 for the bright ones.
    return "\x1b[" + std::to_string(ansi < 8 ? 30 + ansi : 90 + ansi - 8) + "m";
}
