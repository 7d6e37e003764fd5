/*
 * Tests the word input line in a window on the test screen. Make builds a selected line at a given
 * width, and Press or a paste feeds input through the backend and pumps the application. Each test
 * then checks Data, CurPos, FirstPos or the selection.
 */
#include "dialogs/word_input_line.h"

#include <gtest/gtest.h>

#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "framework/views/window.h"

namespace {

class WordInputLineTest : public ::testing::Test {
protected:
    TTestScreen screen;
    std::unique_ptr<TApplication> app = std::make_unique<TApplication>();
    TWordInputLine* line = nullptr;

    // After Data is set, cursor, scroll and selection are reset to 0, so each test starts at the
    // left end.
    void Make(const std::string& text, int width = 20, int maxLen = 80)
    {
        auto* w = new TWindow(TRect(0, 0, width + 4, 5), "W", 0);
        TProgram::DeskTop->Insert(w);
        line = new TWordInputLine(TRect(2, 2, 2 + width, 3), maxLen);
        w->Insert(line);
        line->Select();
        line->Data = text;
        line->CurPos = 0;
        line->FirstPos = 0;
        line->SelStart = line->SelEnd = 0;
    }
    void Press(uint16_t key)
    {
        screen.Backend.PushKey(key);
        Pump(*app);
    }
};

TEST_F(WordInputLineTest, CtrlLeftAndRightMoveByWords)
{
    Make("alpha beta");
    line->CurPos = 10;
    Press(kbCtrlLeft);
    EXPECT_EQ(line->CurPos, 6);
    Press(kbCtrlLeft);
    EXPECT_EQ(line->CurPos, 0);
    Press(kbCtrlLeft);
    EXPECT_EQ(line->CurPos, 0);
    Press(kbCtrlRight);
    EXPECT_EQ(line->CurPos, 6);
    Press(kbCtrlRight);
    EXPECT_EQ(line->CurPos, 10);
    // Ctrl+A and Ctrl+F are the same keys.
    Press(kbCtrlA);
    EXPECT_EQ(line->CurPos, 6);
    Press(kbCtrlF);
    EXPECT_EQ(line->CurPos, 10);
    EXPECT_EQ(line->Data, "alpha beta");
}

TEST_F(WordInputLineTest, CtrlTDeletesTheWordAndTheBlanksAfterIt)
{
    Make("alpha beta");
    Press(kbCtrlT);
    EXPECT_EQ(line->Data, "beta");
    EXPECT_EQ(line->CurPos, 0);
    line->CurPos = 2;
    Press(kbCtrlT);
    EXPECT_EQ(line->Data, "be");
    EXPECT_EQ(line->SelStart, line->SelEnd);
}

TEST_F(WordInputLineTest, UmlautsAndSharpSBelongToWords)
{
    // 0x81 and 0xE1 lie in the word ranges, so the first word runs to index 4, and the comma and
    // blank end the move at 7.
    Make("Gr\x81\xE1" "e, Welt");
    Press(kbCtrlRight);
    EXPECT_EQ(line->CurPos, 7);  // over "Grüße" and ", "
    line->CurPos = 0;
    Press(kbCtrlT);
    EXPECT_EQ(line->Data, "Welt");
    EXPECT_EQ(IsInputWordChar(0xE1), true);
    EXPECT_EQ(IsInputWordChar('_'), false);
    int count = 0;
    // There are 10 digits and 52 ASCII letters, plus 27 + 7 + 15 bytes from the three ranges,
    // which makes 111.
    for (int c = 0; c < 256; ++c) count += IsInputWordChar(static_cast<uint8_t>(c));
    EXPECT_EQ(count, 111);
}

TEST_F(WordInputLineTest, MovingScrollsTheLine)
{
    Make("eins zwei drei vier fuenf sechs sieben acht", 12);
    Press(kbCtrlRight);
    Press(kbCtrlRight);
    Press(kbCtrlRight);
    // The cursor at 15 lies more than width - 3 = 9 right of the first shown character.
    EXPECT_EQ(line->CurPos, 15);
    // After the second move, 10 - 0 > 9 sets FirstPos to 1; after the third, 15 - 1 > 9 sets it to
    // 15 - 9 = 6.
    EXPECT_EQ(line->FirstPos, 6);
    line->CurPos = 8;
    // From 8, inside "zwei", Ctrl+Left stops at 5. That is left of FirstPos 6, so the line scrolls
    // back to 5.
    Press(kbCtrlLeft);
    EXPECT_EQ(line->CurPos, 5);
    EXPECT_EQ(line->FirstPos, 5);
}

// Pasted control bytes are no word keys: the paste is text, its control bytes left out.
TEST_F(WordInputLineTest, APastedCtrlAOrCtrlFIsNoWordKey)
{
    Make("alpha beta");
    line->CurPos = 10;
    screen.Backend.PushPaste("\x01x\x06y");
    Pump(*app);
    // Only x and y arrive as text; neither control byte moves the cursor.
    EXPECT_EQ(line->Data, "alpha betaxy");
    EXPECT_EQ(line->CurPos, 12);
}

}  // namespace
