#include "framework/platform/console_colour.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsoleColour, ClassicColoursBecomeTheTerminalsSixteen)
{
    const struct {
        int colour;
        const char* sequence;
    } cases[] = {
        {0, "\x1b[30m"},   // black
        {1, "\x1b[34m"},   // blue
        {4, "\x1b[31m"},   // red
        {6, "\x1b[33m"},   // brown: ANSI yellow
        {7, "\x1b[37m"},   // light grey
        {8, "\x1b[90m"},   // dark grey
        {12, "\x1b[91m"},  // light red
        {14, "\x1b[93m"},  // yellow
        {15, "\x1b[97m"},  // white
        {-1, "\x1b[0m"},   // the terminal's own colours
    };
    for (const auto& c : cases) EXPECT_EQ(ConsoleColourSequence(c.colour), c.sequence) << c.colour;
}

}  // namespace
