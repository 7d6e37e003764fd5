#pragma once
// TPositionIndicator: the small view on an edit window's bottom frame line that shows
// the cursor's line and column (1-based, the colon always in cell 8) and three marks:
// cell 0 the modified mark (0x0F), cell 1 "E" for auto-indent, cell 2 "Z" for word wrap.
#include "framework/core/geometry.h"
#include "framework/views/view.h"

class TPositionIndicator : public TView {
public:
    // Grows with the window's bottom edge, so it stays on the bottom frame line.
    explicit TPositionIndicator(const TRect& bounds);

    TPoint Location;            // column (X) and line (Y) of the cursor, 0-based
    bool ModifiedMark = false;
    bool IndentMark = false;
    bool WrapMark = false;

    void Draw() override;
    // Palette: 1 normal, 2 while the window is dragged; the owner's entries 2 and 3 (the
    // window's active frame and frame icon colours).
    const TPalette& GetPalette() const override;
    // The frame changes its style while the window is dragged; the indicator follows.
    void SetState(uint16_t state, bool enable) override;
    // Stores the four values and redraws when any of them differs.
    void SetValue(TPoint location, bool modified, bool autoIndent, bool wordWrap);
};
