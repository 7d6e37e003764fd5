#include "framework/core/cp850.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// File names are shown one byte a character, every character or byte code page 850 cannot
// hold as the small black square.
TEST(Cp850Names, NamesAreShownOneByteACharacter)
{
    struct Case {
        std::string System;
        std::string Shown;
    };
    const Case cases[] = {
        {"brief.txt", "brief.txt"},
        {"Gr\xC3\xBC\xC3\x9F" "e.txt", "Gr\x81\xE1" "e.txt"},
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "\xFE\xFE.txt"},  // 日本
        {"\xF0\x9F\x98\x80", "\xFE"},                        // an emoji
        {"a\xCC\x88", "a\xFE"},                              // a + combining diaeresis
        {"\xFF\xFE.txt", "\xFE\xFE.txt"},                    // no UTF-8
        {"\xC0\xAF", "\xFE\xFE"},                            // overlong
        {"x\xC3", "x\xFE"},                                  // cut at the end
        {"5\xE2\x82\xAC", "5\xD5"},                          // the euro sign
    };
    for (const Case& c : cases) EXPECT_EQ(NameForDisplay(c.System), c.Shown) << c.System;
}

TEST(Cp850Names, AShownNameLeadsBackToItsSystemName)
{
    const std::string japan = "/tmp/\xE6\x97\xA5\xE6\x9C\xAC.txt";
    EXPECT_EQ(NameFromShown("/tmp/\xFE\xFE.txt", japan), japan);
    // Anything else shown is a typed name.
    EXPECT_EQ(NameFromShown("/tmp/gr\x81\xE1" "e.txt", japan), "/tmp/gr\xC3\xBC\xC3\x9F" "e.txt");
    EXPECT_EQ(NameFromShown("neu.txt", ""), "neu.txt");
}

TEST(Cp850Names, TypographicCharactersHaveAPlainForm)
{
    for (char32_t dash : {U'\u2013', U'\u2014'}) EXPECT_EQ(PlainTypographicForm(dash), "-");
    for (char32_t quote : {U'\u201C', U'\u201D', U'\u201E'}) EXPECT_EQ(PlainTypographicForm(quote), "\"");
    for (char32_t quote : {U'\u2018', U'\u2019', U'\u201A'}) EXPECT_EQ(PlainTypographicForm(quote), "'");
    EXPECT_EQ(PlainTypographicForm(U'\u2026'), "...");
    EXPECT_EQ(PlainTypographicForm(U'\u65E5'), "");
}

}  // namespace
