// The about box's credits: the text's layout, and the scrolling driven by the headless
// backend's clock.
#include "tools/credits_view.h"

#include <gtest/gtest.h>

#include "framework/dialogs/static_text.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "tools/credit_lines.h"
#include "tools/credits_dialog.h"

namespace {

TEST(CreditsText, SixtyTwoLinesOfFortyColumns)
{
    TCreditLines lines(50, 5);
    AddCreditsText(lines);
    ASSERT_EQ(lines.Count(), kCreditLineCount);
    const std::string blank(40, ' ');
    for (int i = 0; i < lines.Count(); ++i) {
        SCOPED_TRACE(i);
        const std::string& line = *lines.At(i);
        EXPECT_EQ(CStrLen(line), kCreditLineWidth);
        const bool heading = line.find('~') != std::string::npos;
        EXPECT_EQ(heading, i == 19 || i == 28 || i == 36 || i == 44 || i == 53);
        if (heading) {
            EXPECT_EQ(line.size(), 42u);
        }
        if (i < 12 || i == 17 || i == 18 || i >= 59) {
            EXPECT_EQ(line, blank);
        }
        if (i >= 12 && i <= 15) {
            EXPECT_NE(line.find('\xDB'), std::string::npos) << "banner";
        }
    }
    EXPECT_EQ(*lines.At(16), std::string(16, ' ') + "f\x81r OS/2" + std::string(16, ' '));
    // A blank line before every heading but the first.
    for (int i : {27, 35, 43, 52}) EXPECT_EQ(*lines.At(i), blank) << i;
}

class CreditsTest : public ::testing::Test {
protected:
    TTestScreen screen;
    TShownApplication app;
    TCreditLines lines{50, 5};
    TCreditsDialog* dialog = nullptr;

    void SetUp() override
    {
        AddCreditsText(lines);
        TLocalTime t;
        t.Hour = 10;
        t.Second = 30;
        t.Hundredths = 20;
        screen.Backend.SetTime(t);
        dialog = new TCreditsDialog(TRect(19, 4, 62, 18), "\x9A" "ber Kalix", &lines, TRect(1, 1, 41, 13));
        TProgram::DeskTop->Insert(dialog);
    }
    void TearDown() override { Destroy(dialog); }
    void AltI()
    {
        TEvent e = TEvent::Key(kbAltI);
        dialog->HandleEvent(e);
        EXPECT_EQ(e.What, evNothing);
    }
    // The top and bottom rows the credits view shows.
    std::string Row(int y)
    {
        const TPoint g = dialog->MakeGlobal({1, 1 + y});
        return ScreenText(g.X, g.Y, 40);
    }
    // Lets ms of fake time pass, then runs one idle step.
    void After(int ms)
    {
        screen.Backend.AdvanceMs(static_cast<uint64_t>(ms));
        if (ActiveCredits != nullptr) ActiveCredits->Step();
    }
};

TEST_F(CreditsTest, AltIStartsTheCreditsAtLineOne)
{
    EXPECT_EQ(dialog->GetBounds(), TRect(18, 4, 61, 18)) << "centred on the desktop";
    EXPECT_EQ(ActiveCredits, nullptr);
    AltI();
    ASSERT_NE(ActiveCredits, nullptr);
    EXPECT_EQ(ActiveCredits->Owner, dialog);
    EXPECT_EQ(ActiveCredits->FirstLine, 1);
    EXPECT_EQ(Row(0), std::string(40, ' '));
    EXPECT_EQ(Row(11), *lines.At(12)) << "the banner's first line in the bottom row";
    EXPECT_EQ(ScreenAttr(dialog->Origin.X + 10, dialog->Origin.Y + 12), 0x71);
}

TEST_F(CreditsTest, TheTextMovesUpWhenMoreThanHalfASecondHasPassed)
{
    AltI();
    After(500);  // 0.5 s is not more than half a second
    EXPECT_EQ(ActiveCredits->FirstLine, 1);
    After(10);
    EXPECT_EQ(ActiveCredits->FirstLine, 2);
    EXPECT_EQ(Row(10), *lines.At(12));
    // Across a full second (30.72 s to 31.22 s and on) the pace stays the same.
    After(300);
    EXPECT_EQ(ActiveCredits->FirstLine, 2);
    After(220);
    EXPECT_EQ(ActiveCredits->FirstLine, 3);
    // Idle passes every 100 ms: a step each 600 ms, six in four seconds.
    for (int i = 0; i < 40; ++i) After(100);
    EXPECT_EQ(ActiveCredits->FirstLine, 3 + 6);
}

TEST_F(CreditsTest, HeadingsShowHighlighted)
{
    AltI();
    while (ActiveCredits->FirstLine < 19) After(510);
    const TPoint g = dialog->MakeGlobal({1, 1});
    const std::string& heading = *lines.At(19);
    const int first = static_cast<int>(heading.find('~'));
    EXPECT_EQ(ScreenAttr(g.X + first, g.Y), 0x72);
    EXPECT_EQ(ScreenAttr(g.X, g.Y), 0x71);
}

TEST_F(CreditsTest, AtTheEndTheCreditsVanishAndTheTextsShowAgain)
{
    dialog->Insert(new TStaticText(TRect(7, 4, 37, 10), "\x03" "Darunter"));
    AltI();
    EXPECT_FALSE(ScreenContains("Darunter"));
    int steps = 0;
    while (ActiveCredits != nullptr && steps < 100) {
        After(510);
        ++steps;
    }
    EXPECT_EQ(steps, 60);  // from line 1 until line 61 reaches the top row
    EXPECT_EQ(ActiveCredits, nullptr);
    EXPECT_TRUE(ScreenContains("Darunter"));
}

TEST_F(CreditsTest, AltIRestartsAndClosingStops)
{
    AltI();
    for (int i = 0; i < 5; ++i) After(510);
    EXPECT_EQ(ActiveCredits->FirstLine, 6);
    AltI();
    EXPECT_EQ(ActiveCredits->FirstLine, 1);
    int views = 0;
    dialog->ForEach([&](TView* v) { views += dynamic_cast<TCreditsView*>(v) != nullptr; });
    EXPECT_EQ(views, 1);
    Destroy(dialog);
    dialog = nullptr;
    EXPECT_EQ(ActiveCredits, nullptr);
}

}  // namespace
