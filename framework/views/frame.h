#pragma once
// TFrame: the border of a window with its title, number, close and zoom icons and resize
// corner; it moves, resizes, closes and zooms its window by mouse.
// Palette: 1 passive frame, 2 passive title, 3 active frame, 4 active title, 5 icons
// (the window's entries 1, 1, 2, 2, 3).
#include "framework/views/view.h"

class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);

    void Draw() override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t state, bool enable) override;

private:
    enum { fmCloseClicked = 1, fmZoomClicked = 2 };
    uint8_t FrameMode = 0;

    void FrameLine(TDrawBuffer& b, int y, int n, uint8_t color);
    void DragWindow(TEvent& event, uint8_t mode);
    // Tracks the mouse over an icon at columns [x1, x2] of the top row; true when the
    // button was released on it.
    bool TrackIcon(TEvent& event, int x1, int x2, uint8_t mode);
};
