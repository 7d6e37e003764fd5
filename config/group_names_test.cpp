/*
 * Checks SplitGroupNames on values with blanks, empty names and high bytes, and at the
 * hundred-name limit using generated values.
 */
#include "config/group_names.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// value with n names "d1".."dn" separated by commas, plus a suffix
std::string Numbered(int n, const std::string& suffix = "")
{
    std::string value;
    // Example: Numbered(3, ",") gives "d1,d2,d3,".
    for (int i = 1; i <= n; ++i) value += (i > 1 ? "," : "") + ("d" + std::to_string(i));
    return value + suffix;
}

Names NumberedNames(int n)
{
    Names names;
    for (int i = 1; i <= n; ++i) names.push_back("d" + std::to_string(i));
    return names;
}

TEST(SplitGroupNames, EveryCommaStartsANameAndNothingIsTrimmed)
{
    struct Case {
        std::string value;
        Names names;
    } cases[] = {
        {"a.txt", {"a.txt"}},
        {"a.txt,b.txt", {"a.txt", "b.txt"}},
        {"a.txt, b.txt", {"a.txt", " b.txt"}},
        {" a.txt ,\tb.txt", {" a.txt ", "\tb.txt"}},
        {"a.txt,", {"a.txt", ""}},
        {",a.txt", {"", "a.txt"}},
        {"a,,b", {"a", "", "b"}},
        {",,", {"", "", ""}},
        {"", {""}},
        {"texte/brief \x84.txt;x=1", {"texte/brief \x84.txt;x=1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitGroupNames(c.value), c.names) << "value: " << c.value;
}

TEST(SplitGroupNames, KeepsTheFirstHundredNames)
{
    EXPECT_EQ(SplitGroupNames(Numbered(99)), NumberedNames(99));
    EXPECT_EQ(SplitGroupNames(Numbered(100)), NumberedNames(100));
    // Names from the 101st on are dropped, not the first ones.
    EXPECT_EQ(SplitGroupNames(Numbered(101)), NumberedNames(100));
    EXPECT_EQ(SplitGroupNames(Numbered(250)), NumberedNames(100));
    // A trailing comma after the hundredth name would start a 101st, empty name.
    EXPECT_EQ(SplitGroupNames(Numbered(100, ",")), NumberedNames(100));
    Names withEmpty = NumberedNames(99);
    withEmpty.push_back("");
    // After 99 names the same trailing comma gives a hundredth, empty name, which is still within
    // the limit.
    EXPECT_EQ(SplitGroupNames(Numbered(99, ",")), withEmpty);
}

}  // namespace
