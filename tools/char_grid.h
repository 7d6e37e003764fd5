#pragma once
// The 32 x 8 grid of the ASCII table: every code of the character set, the code under the
// block cursor being 32 * row + column. Keys move the cursor (Home, End, arrows) or jump
// to the typed character's cell; the mouse picks the cell under it while the button is
// held. After each move the grid tells its window the code with cmCharFocused.
//
// Palette: none of its own; colour 6 is the gray window's entry 6, application entry 29.
#include <cstdint>

#include "framework/views/view.h"

// Broadcast to the grid's owner with the code under the cursor in InfoLong.
constexpr uint16_t cmCharFocused = 910;

class TCharGrid : public TView {
public:
    static constexpr int Columns = 32;
    static constexpr int Rows = 8;

    explicit TCharGrid(const TRect& bounds);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    // Sends the code under the cursor to the owner.
    void ReportCode();

private:
    // Moves the cursor for a key; false for a key it does not take.
    bool HandleKey(uint16_t keyCode);
};
