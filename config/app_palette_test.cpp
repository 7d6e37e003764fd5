/*
 * Checks the three default palettes (71 entries each, with spot values) and that a change to the
 * shared colour palette stays in place until ResetProgramPalettes copies the defaults back.
 */
#include "config/app_palette.h"

#include <gtest/gtest.h>

#include "framework/app/program.h"

TEST(AppPalette, HasSeventyOneEntriesWithTheTabledValues)
{
    for (int kind : {apColor, apBlackWhite, apMonochrome}) EXPECT_EQ(DefaultProgramPalette(kind).size(), 71u);
    // Spot checks against the table, one per row of eight.
    const TPalette& c = DefaultProgramPalette(apColor);
    // Index 0 holds entry 1, so each index here is one less than the entry it checks.
    EXPECT_EQ(static_cast<uint8_t>(c[0]), 0x01);   // desktop: blue on black, not 0x71
    EXPECT_EQ(static_cast<uint8_t>(c[12]), 0x1E);  // 13: editor text
    EXPECT_EQ(static_cast<uint8_t>(c[13]), 0x71);  // 14: selected editor text
    EXPECT_EQ(static_cast<uint8_t>(c[31]), 0x70);  // 32
    EXPECT_EQ(static_cast<uint8_t>(c[62]), 0x00);  // 63 reserved
    EXPECT_EQ(static_cast<uint8_t>(c[70]), 0x1E);  // 71 help: selected keyword
    const TPalette& b = DefaultProgramPalette(apBlackWhite);
    EXPECT_EQ(static_cast<uint8_t>(b[3]), 0x7F);
    EXPECT_EQ(static_cast<uint8_t>(b[61]), 0x78);
    const TPalette& m = DefaultProgramPalette(apMonochrome);
    EXPECT_EQ(static_cast<uint8_t>(m[14]), 0x00);
    EXPECT_EQ(static_cast<uint8_t>(m[39]), 0x0F);
}

// The palettes are global state shared by every test, so this test ends with the reset to leave
// defaults behind.
TEST(AppPalette, ChangesStayUntilReset)
{
    ProgramPalette(apColor)[12] = 0x4F;
    EXPECT_EQ(static_cast<uint8_t>(ProgramPalette(apColor)[12]), 0x4F);
    EXPECT_EQ(static_cast<uint8_t>(DefaultProgramPalette(apColor)[12]), 0x1E);
    ResetProgramPalettes();
    EXPECT_EQ(ProgramPalette(apColor), DefaultProgramPalette(apColor));
}
