#pragma once
// The report line under the ASCII table's grid: the character last reported by the grid
// (cmCharFocused), its code in decimal and in hexadecimal.
//
// Palette: none of its own; colour 6 is the gray window's entry 6, application entry 29.
#include <cstdint>

#include "framework/views/view.h"

class TCharInfoLine : public TView {
public:
    explicit TCharInfoLine(const TRect& bounds);

    int32_t CurrentChar = 0;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
};
