#pragma once
// The scrolling credits of the about box: the credit lines move up one line whenever
// more than half a second has passed, driven from the application's idle pass (Step).
// When the last line but one reaches the top row, the view tells its owner with
// cmCreditsEnded, and the owner removes it.
//
// Colours: the blank rows in colour 1 (through the dialog, application entry 32); the
// text in the fixed attributes 0x71, and 0x72 between "~" marks.
#include <cstdint>

#include "framework/views/view.h"

class TCreditLines;
class TCreditsView;

// Broadcast to the owner when the credits have run through.
constexpr uint16_t cmCreditsEnded = 2001;

// The credits view running now, or nullptr; only one runs at a time.
extern TCreditsView* ActiveCredits;

class TCreditsView : public TView {
public:
    // lines stay the caller's and must outlive the view.
    TCreditsView(const TRect& bounds, const TCreditLines* lines);
    ~TCreditsView() override;

    const TCreditLines* LineList;
    uint16_t FirstLine = 1;  // the line in the top row
    uint16_t LastHundredths = 0;
    uint16_t LastSecond = 0;

    void Draw() override;
    // One idle pass: scrolls when it is time. The view may be gone when this returns.
    void Step();
};
