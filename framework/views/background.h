#pragma once
// TBackground: the desktop's pattern. Palette: 1 (the desktop's entry 1).
#include "framework/views/view.h"

class TBackground : public TView {
public:
    TBackground(const TRect& bounds, uint8_t pattern);
    uint8_t Pattern;
    void Draw() override;
    const TPalette& GetPalette() const override;
};
