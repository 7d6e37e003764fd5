// The ASCII table on the screen: the grid, the report line, keys, the mouse, and two
// tables side by side.
#include "tools/ascii_table_window.h"

#include <gtest/gtest.h>

#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "help/help_contexts.h"
#include "tools/char_grid.h"
#include "tools/char_info_line.h"

namespace {

class AsciiTableTest : public ::testing::Test {
protected:
    TTestScreen screen;
    TShownApplication app;

    TAsciiTableWindow* Open()
    {
        AsciiTableOpen();
        return dynamic_cast<TAsciiTableWindow*>(TProgram::DeskTop->Current);
    }
    // The report line's 32 cells.
    std::string Report(TAsciiTableWindow* w)
    {
        const TPoint g = w->InfoLine->MakeGlobal({0, 0});
        return ScreenText(g.X, g.Y, 32);
    }
    int Code(TAsciiTableWindow* w) { return 32 * w->Grid->Cursor.Y + w->Grid->Cursor.X; }
    void Keys(std::initializer_list<uint16_t> keys)
    {
        for (uint16_t k : keys) screen.Backend.PushKey(k);
        Pump(app);
    }
};

TEST_F(AsciiTableTest, WindowGridAndDivider)
{
    TAsciiTableWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetBounds(), TRect(0, 0, 34, 12));
    EXPECT_EQ(w->Title, "ASCII Tabelle");
    EXPECT_EQ(w->HelpCtx, hcAsciiTabelle);
    EXPECT_EQ(w->Flags & (wfGrow | wfZoom), 0);
    EXPECT_TRUE(w->Grid->GetState(sfFocused));
    // The desktop starts on screen row 1: the grid's rows are screen rows 2 to 9.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(ScreenChar(1 + x, 2 + y), 32 * y + x) << x << "," << y;
    EXPECT_EQ(ScreenAttr(1, 2), static_cast<uint8_t>(app.GetPalette()[28]));  // entry 29
    // The frame draws a divider across window row 9 between the two framed views.
    EXPECT_EQ(ScreenChar(0, 10), 0xCC);
    EXPECT_EQ(ScreenChar(10, 10), 0xC4);
    EXPECT_EQ(Report(w), std::string("Zeichen: ") + '\0' + " Dezimal:   0 Hex: 00 ");
    // The block cursor stands on code 0.
    EXPECT_TRUE(TScreen::Cursor.Visible);
    EXPECT_TRUE(TScreen::Cursor.Block);
    EXPECT_EQ(TScreen::Cursor.Where, TPoint(1, 2));
}

TEST_F(AsciiTableTest, KeysMoveTheCursorAndTheReportFollows)
{
    TAsciiTableWindow* w = Open();
    ASSERT_NE(w, nullptr);
    screen.Backend.PushText("A");
    Pump(app);
    EXPECT_EQ(Code(w), 65);
    EXPECT_EQ(Report(w), "Zeichen: A Dezimal:  65 Hex: 41 ");
    Keys({kbEnd});
    EXPECT_EQ(Report(w), "Zeichen: \xFF Dezimal: 255 Hex: FF ");
    Keys({kbRight, kbDown});  // no wrap at the right end, no row below the last
    EXPECT_EQ(Code(w), 255);
    Keys({kbHome, kbLeft, kbUp});
    EXPECT_EQ(Code(w), 0);
    Keys({kbDown, kbRight, kbRight});
    EXPECT_EQ(Code(w), 34);
    // Esc jumps to code 27 and leaves the window open; a function key (F5, which would
    // zoom a window that can) leaves the cursor and the report line as they are.
    Keys({kbEsc});
    EXPECT_EQ(Code(w), 27);
    EXPECT_EQ(TProgram::DeskTop->Current, w);
    for (uint16_t key : {kbF5, kbF7}) {
        Keys({key});
        EXPECT_EQ(Code(w), 27);
        EXPECT_EQ(Report(w), "Zeichen: \x1B Dezimal:  27 Hex: 1B ");
    }
    screen.Backend.PushText("\x84");  // ä
    Pump(app);
    EXPECT_EQ(Report(w), "Zeichen: \x84 Dezimal: 132 Hex: 84 ");
}

TEST_F(AsciiTableTest, DraggingTheMouseReportsEveryCellPassed)
{
    TAsciiTableWindow* w = Open();
    ASSERT_NE(w, nullptr);
    const TPoint origin = w->Grid->MakeGlobal({0, 0});
    screen.Backend.PushMouse(evMouseDown, {origin.X + 1, origin.Y + 2});  // code 65
    screen.Backend.PushMouse(evMouseMove, {origin.X + 2, origin.Y + 2});
    std::vector<std::string> reports;
    TInputScript script(screen.Backend);
    script.Then([&] { reports.push_back(Report(w)); })
        .Then([&](THeadlessBackend& b) { b.PushMouse(evMouseMove, {origin.X + 40, origin.Y + 2}); })  // outside
        .Then([&](THeadlessBackend& b) {
            reports.push_back(Report(w));
            b.PushMouse(evMouseMove, {origin.X + 3, origin.Y + 3});
        })
        .Then([&](THeadlessBackend& b) {
            reports.push_back(Report(w));
            b.PushMouse(evMouseUp, {origin.X + 3, origin.Y + 3}, 0);
        });
    Pump(app);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], "Zeichen: B Dezimal:  66 Hex: 42 ");
    EXPECT_EQ(reports[1], "Zeichen: B Dezimal:  66 Hex: 42 ");
    EXPECT_EQ(reports[2], "Zeichen: c Dezimal:  99 Hex: 63 ");
    EXPECT_EQ(Code(w), 99);
}

TEST_F(AsciiTableTest, TwoTablesAreIndependentAtTheSamePlace)
{
    TAsciiTableWindow* first = Open();
    screen.Backend.PushText("a");
    Pump(app);
    TAsciiTableWindow* second = Open();
    ASSERT_NE(first, second);
    EXPECT_EQ(first->GetBounds(), second->GetBounds());
    screen.Backend.PushText("z");
    Pump(app);
    EXPECT_EQ(first->InfoLine->CurrentChar, 'a');
    EXPECT_EQ(second->InfoLine->CurrentChar, 'z');
}

}  // namespace
