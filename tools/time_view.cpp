/*
 * Keeps TimeText together with the last time read. Tick refreshes both once the seconds have moved
 * by at least RefreshSeconds, and Draw writes TimeText across the width of the view.
 */
#include "tools/time_view.h"

#include <cstdio>

#include "framework/core/screen.h"

TTimeView::TTimeView(const TRect& bounds) : TView(bounds) {}

std::string TTimeView::BuildTimeText(int hour, int minute, int second)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour % 100, minute % 100, second % 100);
    return text;
}

void TTimeView::Tick()
{
    const TLocalTime t = TScreen::LocalTime();
    // An unsigned 16-bit difference, so that the wrap from 59 to 0 counts as a change.
    const uint16_t diff = static_cast<uint16_t>(t.Second - LastSecond);
    if (diff >= RefreshSeconds) {
        LastHour = static_cast<uint8_t>(t.Hour);
        LastMinute = static_cast<uint8_t>(t.Minute);
        LastSecond = static_cast<uint8_t>(t.Second);
        TimeText = BuildTimeText(t.Hour, t.Minute, t.Second);
        DrawView();
    }
}

void TTimeView::Draw()
{
    TDrawBuffer b;
    const uint8_t color = static_cast<uint8_t>(GetColor(2));
    b.MoveChar(0, ' ', color, Size.X);
    b.MoveStr(0, TimeText, color);
    WriteLine(0, 0, Size.X, 1, b);
}
