#pragma once
// The clock in the right end of the menu-bar line: "hh:mm:ss", updated from the idle pass
// whenever the second changed. It has no palette of its own; its colour 2 is the
// application's entry 2, the menu bar's normal colour.
#include <cstdint>
#include <string>

#include "framework/views/view.h"

class TTimeView : public TView {
public:
    explicit TTimeView(const TRect& bounds);

    uint8_t RefreshSeconds = 1;
    uint8_t LastHour = 0xFF;
    uint8_t LastMinute = 0xFF;
    uint8_t LastSecond = 0xFF;
    std::string TimeText;

    void Draw() override;
    virtual std::string BuildTimeText(int hour, int minute, int second);
    // Reads the time and redraws when the second changed.
    virtual void Tick();
};
