#pragma once
// One month of the Gregorian calendar in German: the month's name and year with two
// triangles to step (0x1E next month, 0x1F previous), the weekdays from Sunday, and six
// week rows. Today's date, read when the view is made, shows highlighted while its month
// is shown. "+" or Down steps forward, "-" or Up back; a click on a triangle steps, and
// holding the button there keeps stepping.
//
// Palette: none of its own; through the cyan window colour 6 (application entry 21) is
// the normal text, colour 7 (entry 22) today's highlight.
#include <cstdint>

#include "framework/views/view.h"

// 0 (Sunday) to 6 (Saturday) for a day of the Gregorian calendar (Zeller's congruence).
int WeekdayOf(int day, int month, int year);
bool IsLeapYear(int year);
// The number of days of month (1-12) in year.
int DaysInMonth(int month, int year);

class TMonthView : public TView {
public:
    static constexpr int NextMonthColumn = 15;
    static constexpr int PrevMonthColumn = 18;

    explicit TMonthView(const TRect& bounds);

    uint16_t ShownYear = 0;
    uint16_t ShownMonth = 0;
    uint16_t MonthDays = 0;  // days of the month shown, set while drawing
    uint16_t TodayYear = 0;
    uint16_t TodayMonth = 0;
    uint16_t TodayDay = 0;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void NextMonth();
    void PrevMonth();
};
