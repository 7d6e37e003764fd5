/*
 * Draws one calendar month and steps between months. WeekdayOf and DaysInMonth give the weekday of
 * the first and the length of the month. Draw uses them to lay out a title row, a weekday row and
 * six rows of three-column day cells, and it highlights the today that the constructor read.
 * NextMonth and PrevMonth change ShownMonth and ShownYear and redraw; HandleEvent calls them for
 * keys and clicks while the view is selected.
 */
#include "tools/month_view.h"

#include <cstdio>

#include "framework/core/screen.h"

namespace {
// Exactly ten characters each: the year follows in the same columns for every month.
const char* const kMonthNames[12] = {"Januar    ", "Februar   ", "M\x84rz      ", "April     ",
                                     "Mai       ", "Juni      ", "Juli      ", "August    ",
                                     "September ", "Oktober   ", "November  ", "Dezember  "};
const int kDaysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}  // namespace

int WeekdayOf(int day, int month, int year)
{
    // March is the first month of Zeller's year; January and February belong to the
    // year before.
    if (month < 3) {
        month += 10;
        --year;
    } else {
        month -= 2;
    }
    const int century = year / 100;
    const int rest = year % 100;
    // C++ % keeps the sign of a negative sum: -2 * century alone is -40 for century 20, and a sum
    // of -32 leaves -4, which the next line turns into 3.
    int w = ((26 * month - 2) / 10 + day + rest + rest / 4 + century / 4 - 2 * century) % 7;
    if (w < 0) w += 7;
    return w;
}

// Every fourth year is a leap year, except centuries not divisible by 400: February has 28 days in
// 1900 and 29 in 2000.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int month, int year)
{
    if (month < 1 || month > 12) return 0;
    return kDaysPerMonth[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

TMonthView::TMonthView(const TRect& bounds) : TView(bounds)
{
    Options |= ofSelectable;
    EventMask |= evMouseAuto;
    // Today is read only here, so a view left open past midnight keeps highlighting the earlier
    // day.
    const TLocalTime today = TScreen::LocalTime();
    TodayYear = static_cast<uint16_t>(today.Year);
    TodayMonth = static_cast<uint16_t>(today.Month);
    TodayDay = static_cast<uint16_t>(today.Day);
    ShownYear = TodayYear;
    ShownMonth = TodayMonth;
}

void TMonthView::Draw()
{
    const uint8_t normal = static_cast<uint8_t>(GetColor(6));
    const uint8_t highlight = static_cast<uint8_t>(GetColor(7));
    MonthDays = static_cast<uint16_t>(DaysInMonth(ShownMonth, ShownYear));

    TDrawBuffer b;
    char year[8];
    // % 10000 keeps the year to four digits, which fit the eight-byte buffer.
    std::snprintf(year, sizeof year, "%4d", ShownYear % 10000);
    b.MoveChar(0, ' ', normal, Size.X);
    b.MoveStr(0, kMonthNames[(ShownMonth + 11) % 12], normal);
    b.MoveStr(10, year, normal);
    b.PutChar(NextMonthColumn, 0x1E);
    b.PutChar(PrevMonthColumn, 0x1F);
    WriteLine(0, 0, Size.X, 1, b);

    b.MoveChar(0, ' ', normal, Size.X);
    b.MoveStr(0, "So Mo Di Mi Do Fr Sa", normal);
    WriteLine(0, 1, Size.X, 1, b);

    // The first row begins on the Sunday on or before the first of the month.
    int day = 1 - WeekdayOf(1, ShownMonth, ShownYear);
    for (int row = 2; row < 8; ++row) {
        b.MoveChar(0, ' ', normal, Size.X);
        for (int k = 0; k < 7; ++k, ++day) {
            if (day < 1 || day > MonthDays) continue;
            const bool today = ShownYear == TodayYear && ShownMonth == TodayMonth && day == TodayDay;
            char text[8];
            std::snprintf(text, sizeof text, "%2d", day);
            b.MoveStr(3 * k, text, today ? highlight : normal);
        }
        WriteLine(0, row, Size.X, 1, b);
    }
}

void TMonthView::NextMonth()
{
    if (++ShownMonth > 12) {
        ShownMonth = 1;
        ++ShownYear;
    }
    DrawView();
}

void TMonthView::PrevMonth()
{
    if (--ShownMonth < 1) {
        ShownMonth = 12;
        --ShownYear;
    }
    DrawView();
}

void TMonthView::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (!GetState(sfSelected)) return;
    if ((event.What & (evMouseDown | evMouseAuto)) != 0) {
        // MakeLocal turns the screen point into view coordinates. A point in row 0 at column 15 or
        // 18 is on a triangle, and evMouseAuto, set in the constructor, repeats the step while the
        // button is held.
        const TPoint p = MakeLocal(event.Where);
        if (p.Y == 0 && p.X == NextMonthColumn)
            NextMonth();
        else if (p.Y == 0 && p.X == PrevMonthColumn)
            PrevMonth();
    } else if (event.What == evKeyDown) {
        if (event.CharCode() == '+' || event.KeyCode == kbDown)
            NextMonth();
        else if (event.CharCode() == '-' || event.KeyCode == kbUp)
            PrevMonth();
        else
            DrawView();
    }
}
