#pragma once
// Window numbers 1..9 for edit windows: the lowest free number is handed out first and
// given back when the window is destroyed. Every edit window derives from
// TNumberedWindow and answers the window list's query.
#include <cstdint>
#include <string>

#include "framework/views/window.h"

// Broadcast by which the window list asks each view whether it belongs in the list.
constexpr uint16_t cmWindowListQuery = 131;

// Bit n (1..9) is set while a window with number n exists.
extern uint16_t UsedWindowNumbers;

// The lowest number 1..9 not in use, or 0 when all nine are taken.
int GetFreeWindowNumber();

class TNumberedWindow : public TWindow {
public:
    // A number 1..9 that is already taken becomes 0 (no number); other numbers are kept.
    TNumberedWindow(const TRect& bounds, std::string title, int number);
    ~TNumberedWindow() override;

    void HandleEvent(TEvent& event) override;
};
