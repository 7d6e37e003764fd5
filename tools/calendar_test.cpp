// The calendar: Zeller's weekday, leap years, the month grid on the screen, today's
// highlight, and stepping by keys, clicks and a held mouse button.
#include "tools/month_view.h"

#include <gtest/gtest.h>

#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "help/help_contexts.h"
#include "tools/month_window.h"

namespace {

TEST(Calendar, WeekdayOfKnownDates)
{
    struct Case {
        int day, month, year, weekday;
    };
    const Case cases[] = {
        {1, 1, 2000, 6},   {29, 2, 2000, 2}, {1, 3, 2000, 3},  {1, 9, 2024, 0},  {1, 3, 2024, 5},
        {1, 2, 2024, 4},   {1, 2, 2023, 3},  {1, 1, 1900, 1},  {1, 3, 2100, 1},  {31, 12, 1999, 5},
        {24, 12, 2026, 4}, {3, 10, 1990, 3}, {15, 10, 1582, 5}, {1, 1, 2001, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeekdayOf(c.day, c.month, c.year), c.weekday) << c.day << "." << c.month << "." << c.year;
}

TEST(Calendar, LeapYearsAndMonthLengths)
{
    EXPECT_EQ(DaysInMonth(2, 2024), 29);
    EXPECT_EQ(DaysInMonth(2, 2023), 28);
    EXPECT_EQ(DaysInMonth(2, 2000), 29);
    EXPECT_EQ(DaysInMonth(2, 2100), 28);
    EXPECT_EQ(DaysInMonth(4, 2024), 30);
    EXPECT_EQ(DaysInMonth(12, 2024), 31);
}

class CalendarWindowTest : public ::testing::Test {
protected:
    TTestScreen screen;
    std::unique_ptr<TApplication> app;

    // Opens a calendar with the system date set to the given day.
    TMonthWindow* Open(int day, int month, int year)
    {
        TLocalTime t;
        t.Day = day;
        t.Month = month;
        t.Year = year;
        t.Hour = 12;
        screen.Backend.SetTime(t);
        if (!app) app = std::make_unique<TShownApplication>();
        CalendarOpen();
        return dynamic_cast<TMonthWindow*>(TProgram::DeskTop->Current);
    }
    // Row y (0-7) of the month view, 20 cells.
    std::string Row(TMonthWindow* w, int y)
    {
        const TPoint g = w->Month->MakeGlobal({0, y});
        return ScreenText(g.X, g.Y, 20);
    }
    uint8_t Attr(TMonthWindow* w, int x, int y)
    {
        const TPoint g = w->Month->MakeGlobal({x, y});
        return ScreenAttr(g.X, g.Y);
    }
    void Show(TMonthWindow* w, int month, int year)
    {
        w->Month->ShownMonth = static_cast<uint16_t>(month);
        w->Month->ShownYear = static_cast<uint16_t>(year);
        w->Month->DrawView();
    }
};

TEST_F(CalendarWindowTest, WindowAndTodaysMonth)
{
    TMonthWindow* w = Open(5, 9, 2024);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetBounds(), TRect(30, 6, 52, 16));
    EXPECT_EQ(w->Title, "Kalender");
    EXPECT_EQ(w->HelpCtx, hcKalender);
    EXPECT_EQ(w->Flags & (wfGrow | wfZoom), 0);
    EXPECT_EQ(Row(w, 0), "September 2024 \x1E  \x1F ");
    EXPECT_EQ(Row(w, 1), "So Mo Di Mi Do Fr Sa");
    // September 2024 starts on a Sunday: its 1 opens the first row.
    EXPECT_EQ(Row(w, 2), " 1  2  3  4  5  6  7");
    EXPECT_EQ(Row(w, 6), "29 30               ");
    EXPECT_EQ(Row(w, 7), std::string(20, ' '));
    // Today (the 5th, Thursday) in the highlight colour (entry 22), the rest normal (21).
    const TPalette& p = TProgram::Application->GetPalette();
    EXPECT_EQ(Attr(w, 12, 2), static_cast<uint8_t>(p[21]));
    EXPECT_EQ(Attr(w, 9, 2), static_cast<uint8_t>(p[20]));
    EXPECT_EQ(Attr(w, 0, 0), static_cast<uint8_t>(p[20]));
}

TEST_F(CalendarWindowTest, MonthGrids)
{
    TMonthWindow* w = Open(1, 1, 2023);
    ASSERT_NE(w, nullptr);
    // March 2024 begins on a Friday and needs all six week rows.
    Show(w, 3, 2024);
    EXPECT_EQ(Row(w, 0), "M\x84rz      2024 \x1E  \x1F ");
    EXPECT_EQ(Row(w, 2), "                1  2");
    EXPECT_EQ(Row(w, 7), "31                  ");
    // February of leap and common years.
    Show(w, 2, 2024);
    EXPECT_EQ(Row(w, 6), "25 26 27 28 29      ");
    Show(w, 2, 2023);
    EXPECT_EQ(Row(w, 6), "26 27 28            ");
    Show(w, 2, 2000);
    EXPECT_EQ(Row(w, 6), "27 28 29            ");
    Show(w, 2, 2100);
    EXPECT_EQ(Row(w, 6), "28                  ");
    // Today's highlight only in its own month and year.
    const uint8_t normal = static_cast<uint8_t>(TProgram::Application->GetPalette()[20]);
    Show(w, 1, 2024);
    EXPECT_EQ(Row(w, 2), "    1  2  3  4  5  6");
    EXPECT_EQ(Attr(w, 4, 2), normal);
    Show(w, 1, 2023);
    EXPECT_NE(Attr(w, 1, 2), normal);  // Sunday the 1st of January 2023
}

TEST_F(CalendarWindowTest, KeysStepThroughTheYears)
{
    TMonthWindow* w = Open(24, 12, 2026);
    ASSERT_NE(w, nullptr);
    screen.Backend.PushText("+");
    Pump(*app);
    EXPECT_EQ(Row(w, 0).substr(0, 14), "Januar    2027");
    screen.Backend.PushText("--");
    Pump(*app);
    EXPECT_EQ(Row(w, 0).substr(0, 14), "November  2026");
    screen.Backend.PushKey(kbDown);
    screen.Backend.PushKey(kbDown);
    screen.Backend.PushKey(kbUp);
    Pump(*app);
    EXPECT_EQ(Row(w, 0).substr(0, 14), "Dezember  2026");
    // The current day stays the one read when the window opened.
    TLocalTime later;
    later.Day = 25;
    later.Month = 12;
    later.Year = 2026;
    screen.Backend.SetTime(later);
    screen.Backend.PushText("x");
    Pump(*app);
    EXPECT_EQ(w->Month->TodayDay, 24);
}

TEST_F(CalendarWindowTest, ClicksOnTheTrianglesAndAHeldButton)
{
    TMonthWindow* w = Open(15, 6, 2024);
    ASSERT_NE(w, nullptr);
    const TPoint up = w->Month->MakeGlobal({TMonthView::NextMonthColumn, 0});
    const TPoint down = w->Month->MakeGlobal({TMonthView::PrevMonthColumn, 0});
    screen.Backend.PushMouse(evMouseDown, up);
    screen.Backend.PushMouse(evMouseUp, up, 0);
    Pump(*app);
    EXPECT_EQ(w->Month->ShownMonth, 7);
    screen.Backend.PushDelay(600);  // no double click
    screen.Backend.PushMouse(evMouseDown, down);
    screen.Backend.PushMouse(evMouseUp, down, 0);
    Pump(*app);
    EXPECT_EQ(w->Month->ShownMonth, 6);
    // Beside the triangles a click steps nothing.
    const TPoint beside = w->Month->MakeGlobal({16, 0});
    screen.Backend.PushDelay(600);
    screen.Backend.PushMouse(evMouseDown, beside);
    screen.Backend.PushMouse(evMouseUp, beside, 0);
    Pump(*app);
    EXPECT_EQ(w->Month->ShownMonth, 6);

    // Held for a second on the upward triangle: the auto-repeat keeps stepping.
    screen.Backend.PushDelay(600);
    screen.Backend.PushMouse(evMouseDown, up);
    screen.Backend.PushDelay(1000);
    screen.Backend.PushMouse(evMouseUp, up, 0);
    Pump(*app);
    const int months = (w->Month->ShownYear - 2024) * 12 + w->Month->ShownMonth - 6;
    EXPECT_GE(months, 5);
    EXPECT_EQ(Row(w, 0).substr(10, 4), std::to_string(w->Month->ShownYear));
}

TEST_F(CalendarWindowTest, SeveralCalendarsAtOnce)
{
    TMonthWindow* first = Open(1, 5, 2025);
    TMonthWindow* second = Open(1, 5, 2025);
    ASSERT_NE(first, second);
    screen.Backend.PushText("+");
    Pump(*app);
    EXPECT_EQ(first->Month->ShownMonth, 5);
    EXPECT_EQ(second->Month->ShownMonth, 6);
}

}  // namespace
