#pragma once
// TScroller: a view showing part of a larger area, scrolled by its scroll bars (and by the
// mouse wheel, through the vertical one).
// Palette: 1 normal text, 2 selected text (owner entries 6, 7).
#include "framework/views/view.h"

class TScrollBar;

class TScroller : public TView {
public:
    TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    TScrollBar* HScrollBar;  // non-owning: the bars belong to the same window
    TScrollBar* VScrollBar;
    TPoint Delta;
    TPoint Limit;

    void ChangeBounds(const TRect& bounds) override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    virtual void ScrollDraw();
    void ScrollTo(int x, int y);
    void SetLimit(int x, int y);
    void SetState(uint16_t state, bool enable) override;

protected:
    int DrawLock = 0;
    bool DrawFlag = false;
    void CheckDraw();
};
