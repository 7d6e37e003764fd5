// The calculator: its key table on the display alone, then the dialog with its buttons,
// keys and mouse on the screen.
#include "tools/calc_display_view.h"

#include <gtest/gtest.h>

#include "framework/dialogs/button.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "help/help_contexts.h"
#include "tools/calculator_dialog.h"

namespace {

// One row of the key table: keys fed to a new display, and the sign with text and the state it
// must end in.
struct KeyCase {
    const char* keys;  // each byte one key: "\x1B" Esc, "\b" Backspace, "\r" Enter, "\xF1" ±
    const char* shown;  // sign and digits as the display holds them
    TCalcState state;
};

// The sign comes first, so a positive number starts with a blank: " 4", "-3".
std::string Shown(const TCalcDisplayView& d) { return std::string(1, d.DisplaySign) + d.DisplayText; }

TEST(CalculatorKeys, KeyTable)
{
    // Traced rows: "200+10%" turns 10 into 200*10/100 = 20 and shows 220; "2-2.00000000001=" gives
    // -0.0000000000, trimmed to "0", and the zero check clears the sign; "9=7" applies no
    // operation, then 7 starts a new number. The literal "0.\xF1" "05" is split because a hex
    // escape would also swallow the digits 0 and 5.
    const KeyCase cases[] = {
        {"", " 0", calcStart},
        {"2+2=", " 4", calcStart},
        {"1/3=", " 0.3333333333", calcStart},
        {"200+10%", " 220", calcStart},
        {"200-10%", " 180", calcStart},
        {"50*10%", " 5", calcStart},
        {"50/10%", " 500", calcStart},
        {"3*4\r", " 12", calcStart},
        {"3*4\r+1=", " 13", calcStart},
        {"5.+1=", " 6", calcStart},
        {"0.5*4=", " 2", calcStart},
        {"12345678901234567", " 123456789012345", calcEntering},
        {"1.2.3", " 1.23", calcEntering},
        {"123\x1B", " 12", calcEntering},
        {"123\b\b\b", " 0", calcEntering},
        {"7\xF1", "-7", calcEntering},
        {"7_+10=", " 3", calcStart},
        {"2-5=", "-3", calcStart},
        {"2-5=\xF1", " 3", calcStart},
        {"2-5=\xF1+1=", " 4", calcStart},
        {"1-1=", " 0", calcStart},
        {"c5\xF1\b", " 0", calcEntering},
        {"\xF1", " 0", calcStart},
        {"2-2.00000000001=", " 0", calcStart},
        {"0-0.00000000001*1=", " 0", calcStart},
        {"0.\xF1" "05", " 0.05", calcEntering},
        {"0-1*0=", " 0", calcStart},
        {"99+", " 99", calcStart},
        {"9=7", " 7", calcEntering},
        {"1/0=", " Fehler", calcError},
        {"1/0=123+", " Fehler", calcError},
        {"1/0=c", " 0", calcStart},
        {"1/0=C5", " 5", calcEntering},
        {"999999999999999*10=", " Fehler", calcError},
        {"999999999999999+0=", " 999999999999999", calcStart},
        {"\x94", " 0", calcStart},
        {"x!", " 0", calcStart},
    };
    // Each case gets a new display, so no state carries over between rows; SCOPED_TRACE names the
    // keys of a failing row.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string("keys \"") + c.keys + "\"");
        TCalcDisplayView d(TRect(0, 0, 18, 1));
        // Keys go straight to ProcessKey, not through events; "\x94", "x" and "!" fall to its
        // default case.
        for (const char* k = c.keys; *k != '\0'; ++k) d.ProcessKey(static_cast<uint8_t>(*k));
        EXPECT_EQ(Shown(d), c.shown);
        EXPECT_EQ(d.CalcStatus, c.state);
    }
}

TEST(CalculatorKeys, AResultWithMoreThanFifteenCharactersIsCut)
{
    TCalcDisplayView d(TRect(0, 0, 18, 1));
    // 12345.5+0.0001 shows 12345.5001 once the trailing zeros of 12345.5001000000 are dropped.
    for (char k : std::string("12345.5+0.0001=")) d.ProcessKey(static_cast<uint8_t>(k));
    EXPECT_EQ(d.DisplayText, "12345.5001");
    // After "=", the digit 1 starts a new number, so 1/7 is computed afresh.
    for (char k : std::string("1/7=")) d.ProcessKey(static_cast<uint8_t>(k));
    EXPECT_EQ(d.DisplayText, "0.1428571429");
    // 123456.3333333333 is 17 characters, under the 26 that make an error, but SetDisplayText cuts
    // it to 15.
    for (char k : std::string("123456+0.3333333333=")) d.ProcessKey(static_cast<uint8_t>(k));
    EXPECT_EQ(d.DisplayText, "123456.33333333");  // 15 characters
}

class CalculatorDialogTest : public ::testing::Test {
protected:
    TTestScreen screen;
    TShownApplication app;

    TCalculatorDialog* Open()
    {
        CalculatorOpen();
        return dynamic_cast<TCalculatorDialog*>(TProgram::DeskTop->Current);
    }
    // The display's 18 cells (dialog column 3 to 20 of row 2).
    std::string DisplayRow(TCalculatorDialog* d)
    {
        // The display's bounds in the dialog, TRect(3, 2, 21, 3), give 18 cells from column 3 of
        // row 2.
        const TPoint g = d->MakeGlobal({3, 2});
        return ScreenText(g.X, g.Y, 18);
    }
    // Clicks the button I (0-19), pressing and releasing it where it stands.
    void Click(TCalculatorDialog* d, int i)
    {
        // One column inside the button's left edge, on its first row, from the layout (i % 4) * 5
        // + 2, (i / 4) * 2 + 4.
        const TPoint g = d->MakeGlobal({(i % 4) * 5 + 3, (i / 4) * 2 + 4});
        screen.Backend.PushMouse(evMouseDown, g);
        screen.Backend.PushMouse(evMouseUp, g, 0);
    }
};

TEST_F(CalculatorDialogTest, LayoutButtonsAndRightAlignedDisplay)
{
    TCalculatorDialog* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetBounds(), TRect(25, 3, 49, 18));
    EXPECT_EQ(d->Title, "Taschenrechner");
    EXPECT_EQ(d->HelpCtx, hcTaschenrechner);
    EXPECT_TRUE(d->Display->GetState(sfFocused));
    // The "0" sits at cell 16 and its blank sign at 15, so 16 blanks, "0" and the last blank cell.
    EXPECT_EQ(DisplayRow(d), std::string(16, ' ') + "0 ");
    // Display colour: application entry 50 through the dialog's entry 19.
    const TPoint g = d->MakeGlobal({3, 2});
    // Index 49 of the application's palette is its entry 50.
    EXPECT_EQ(ScreenAttr(g.X, g.Y), static_cast<uint8_t>(TProgram::Application->GetPalette()[49]));
    // The first row of buttons: ö, the Esc arrow, %, ±.
    const TPoint b = d->MakeGlobal({2, 4});
    const std::string row = ScreenText(b.X, b.Y, 20);
    for (int i = 0; i < 4; ++i) EXPECT_NE(row.find(CalcKeyChars[i]), std::string::npos) << i;
}

TEST_F(CalculatorDialogTest, KeysAndButtonsDriveTheSameDisplay)
{
    TCalculatorDialog* d = Open();
    ASSERT_NE(d, nullptr);
    screen.Backend.PushText("12");
    Click(d, 19);  // +
    Click(d, 12);  // 1
    Click(d, 16);  // 0
    screen.Backend.PushKey(kbEnter);
    Pump(app);
    // Typed and clicked input run in queue order: 12, then + 1 0 by button and Enter give 22, with
    // its blank sign and the last blank cell.
    EXPECT_EQ(DisplayRow(d), std::string(14, ' ') + " 22 ");
    // Esc removes a digit and the dialog stays; the ± button toggles the sign.
    screen.Backend.PushText("345");
    screen.Backend.PushKey(kbEsc);
    Click(d, 3);
    Pump(app);
    EXPECT_EQ(TProgram::DeskTop->Current, d);
    // 345 starts a new number after the result, Esc removes the 5 and the ± button makes it -34.
    EXPECT_EQ(DisplayRow(d), std::string(14, ' ') + "-34 ");
}

TEST_F(CalculatorDialogTest, InTheErrorStateOnlyTheKeyboardsCLeadsOut)
{
    TCalculatorDialog* d = Open();
    ASSERT_NE(d, nullptr);
    screen.Backend.PushText("1/0=");
    Pump(app);
    EXPECT_EQ(DisplayRow(d), std::string(10, ' ') + " Fehler ");
    // Clicked buttons reach ProcessKey too, and in the error state ö, Esc, a digit and "=" all
    // change nothing.
    for (int i : {0, 1, 4, 18}) Click(d, i);  // ö, Esc, 7, =
    Pump(app);
    EXPECT_EQ(d->Display->CalcStatus, calcError);
    EXPECT_EQ(DisplayRow(d), std::string(10, ' ') + " Fehler ");
    // A typed "c" becomes C, the one key that leaves the error state.
    screen.Backend.PushText("c");
    Pump(app);
    EXPECT_EQ(d->Display->CalcStatus, calcStart);
    EXPECT_EQ(DisplayRow(d), std::string(16, ' ') + "0 ");
}

TEST_F(CalculatorDialogTest, SeveralCalculatorsKeepTheirOwnNumbers)
{
    TCalculatorDialog* first = Open();
    screen.Backend.PushText("11");
    Pump(app);
    TCalculatorDialog* second = Open();
    ASSERT_NE(first, second);
    screen.Backend.PushText("22");
    Pump(app);
    // Each dialog has its own display, and typed keys go to the dialog in front.
    EXPECT_EQ(first->Display->DisplayText, "11");
    EXPECT_EQ(second->Display->DisplayText, "22");
}

}  // namespace
