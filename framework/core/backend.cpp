/*
 * Reads the realtime clock once and splits it into local calendar fields, with the nanoseconds
 * truncated to hundredths.
 */
#include "framework/core/backend.h"

#include <ctime>

TLocalTime SystemLocalTime()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm parts{};
    const time_t secs = ts.tv_sec;
    localtime_r(&secs, &parts);
    TLocalTime t;
    t.Year = parts.tm_year + 1900;
    t.Month = parts.tm_mon + 1;
    t.Day = parts.tm_mday;
    t.DayOfWeek = parts.tm_wday;
    t.Hour = parts.tm_hour;
    t.Minute = parts.tm_min;
    t.Second = parts.tm_sec;
    // For example 987654321 ns gives 98.
    t.Hundredths = static_cast<int>(ts.tv_nsec / 10000000);
    return t;
}
