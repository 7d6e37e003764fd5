/*
 * Checks FormatStr against expected strings, one table row at a time. The cases cover plain
 * conversions with widths and flags, argument reuse through "%n#", each argument kind under each
 * letter, and the handling of missing arguments, bad conversions and huge widths. Table rows pass
 * a vector and so use the vector overload, while the last test covers the initializer-list form.
 */
#include "framework/core/format_str.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct FormatCase {
    const char* format;
    std::vector<TFormatArg> args;
    std::string expected;
};

TEST(FormatStrTest, Conversions)
{
    const FormatCase cases[] = {
        {"plain text", {}, "plain text"},
        {"%s wurde ver\x84ndert.", {"BRIEF.TXT"}, "BRIEF.TXT wurde ver\x84ndert."},
        {"%d:%d", {12, 5}, "12:5"},
        {" %d:%d ", {-3, 0}, " -3:0 "},
        {"%d", {LLONG_MIN}, "-9223372036854775808"},
        {"%c", {'A'}, "A"},
        {"%c", {'\x81'}, "\x81"},
        {"%x", {255}, "FF"},
        {"%02x", {0x41}, "41"},
        {"%02x", {255}, "FF"},
        {"%02x", {7}, "07"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%x", {0x123456789LL}, "123456789"},
        {"%3d|%-3d|%03d", {7, 7, 7}, "  7|7  |007"},
        {"%05d", {-42}, "-0042"},
        {"%-05d|", {-42}, "-42  |"},
        {"%2d", {12345}, "12345"},
        {"%-12s|%-9d|", {"KLX.INI", 1234}, "KLX.INI     |1234     |"},
        {"%3s.%3s", {"Mai", "Juni"}, "Mai.Juni"},
        {"%5s|%05s", {"ab", "ab"}, "   ab|   ab"},
        {"%3c|%-3c|", {'x', 'y'}, "  x|y  |"},
        {"100%%", {}, "100%"},
        {"%s%s%s", {"a", "", "c"}, "ac"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatStr(c.format, c.args), c.expected) << "format " << c.format;
    }
}

TEST(FormatStrTest, ArgumentNumberReusesArguments)
{
    // The character line of the ASCII table: one code, three conversions.
    EXPECT_EQ(FormatStr("Zeichen: %c Dezimal: %0#%3d Hex: %0#%02x  ", {'A'}),
              "Zeichen: A Dezimal:  65 Hex: 41  ");
    // Two arguments give "a b", then %0# restarts at "a b", then %1# gives "b".
    EXPECT_EQ(FormatStr("%s %s %0#%s %s %1#%s", {"a", "b"}), "a b a b b");
    // %2# picks 3, %0# picks 1, and the plain %d conversions go on with 2 and 3.
    EXPECT_EQ(FormatStr("%2#%d %0#%d %d %d", {1, 2, 3}), "3 1 2 3");
}

TEST(FormatStrTest, MixedArgumentKinds)
{
    const FormatCase cases[] = {
        {"%s", {42}, "42"},
        {"%s", {'q'}, "q"},
        {"%d %x", {'A', 'A'}, "65 41"},
        {"%d %x", {"text", "text"}, "0 0"},
        {"%c", {0x141}, "A"},
        {"%c|%3c|", {"xyz", ""}, "x|   |"},
        {"%s", {std::string("own")}, "own"},
        {"%s", {std::string_view("view")}, "view"},
        {"%s", {static_cast<const char*>(nullptr)}, ""},
        {"%d", {4000000000U}, "4000000000"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatStr(c.format, c.args), c.expected) << "format " << c.format;
    }
}

TEST(FormatStrTest, BadFormatsAndMissingArgumentsAreSafe)
{
    const FormatCase cases[] = {
        {"%s|%d|%x|%c|", {}, "|0|0||"},
        {"%3d|%-2s|", {}, "  0|  |"},
        {"%d %d", {1}, "1 0"},
        {"%9#%s.", {"a"}, "."},
        {"50%", {}, "50%"},
        {"50%-1", {}, "50%-1"},
        {"%q %y!", {1}, "%q %y!"},
        {"%5q", {}, "%5q"},
        {"%#%s", {"a"}, "a"},
        {"%99999999999999999999d|", {1},
         std::string(kMaxFormatWidth - 1, ' ') + "1|"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatStr(c.format, c.args), c.expected) << "format " << c.format;
    }
}

TEST(FormatStrTest, InitializerListForm)
{
    // Integer division: 123456 / 1024 is 120.
    EXPECT_EQ(FormatStr("\r      Speicher frei: %d kB", {123456 / 1024}), "\r      Speicher frei: 120 kB");
    EXPECT_EQ(FormatStr("%s existiert bereits.", {std::string("A.TXT")}), "A.TXT existiert bereits.");
}

}  // namespace
