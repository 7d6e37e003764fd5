#pragma once
// TColorSelector: a grid of the colours a foreground (16, in four rows of four) or a
// background (8, in two rows) may take, each shown as three full blocks in that colour;
// the chosen one carries a mark in its middle cell. Arrows (wrapping) and the mouse
// choose; each choice is broadcast to the owner (cmColorForegroundChanged or
// cmColorBackgroundChanged with the colour), and cmColorSet from the owner shows the
// matching half of an attribute.
// Palette: none; the cells show the colours they offer as fixed attributes.
#include <cstdint>

#include "framework/views/view.h"

enum TColorSel : uint8_t { csBackground, csForeground };

class TColorSelector : public TView {
public:
    // A foreground selector is 12 x 4 cells, a background selector 12 x 2.
    TColorSelector(const TRect& bounds, TColorSel selType);

    uint8_t Color = 0;
    TColorSel SelType;

    void Draw() override;
    void HandleEvent(TEvent& event) override;

private:
    // The last colour offered: 15 or 7.
    int MaxColor() const { return SelType == csBackground ? 7 : 15; }
    void ColorChanged();
    // The new colour after an arrow key, or -1 for any other key.
    int MovedColor(uint16_t keyCode) const;
};
