#pragma once
// TPositionIndicator: the small view on an edit window's bottom frame line that shows
// the cursor's line and column (1-based, the colon in cell 8) and three marks: cell 0 the
// modified mark (0x0F), cell 1 "E" for auto-indent, cell 2 "Z" for word wrap; a long line
// number covers the marks. Numbers too long for that place are shown whole: the colon
// moves right when the line number would leave the view, and the view widens beyond its
// first width to hold the column, taking the cells from its Neighbour.
#include <string>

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
    // The view right of the indicator on its line (the horizontal scroll bar) or nullptr:
    // its left edge moves with the indicator's right edge.
    TView* Neighbour = nullptr;

    void Draw() override;
    // Palette: 1 normal, 2 while the window is dragged; the owner's entries 2 and 3 (the
    // window's active frame and frame icon colours).
    const TPalette& GetPalette() const override;
    // The frame changes its style while the window is dragged; the indicator follows.
    void SetState(uint16_t state, bool enable) override;
    // Stores the four values and redraws when any of them differs, widening or narrowing
    // the view to what the numbers need (never below its first width).
    void SetValue(TPoint location, bool modified, bool autoIndent, bool wordWrap);

private:
    // The text " line:column " and the cell of its colon.
    std::string Text(int& colonCell) const;
    void FitWidth(int width);
    int firstWidth_;
    int neighbourGap_ = 0;  // cells between the indicator and its neighbour
};
