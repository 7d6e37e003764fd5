#pragma once
// TDeskTop: the group of windows between the menu bar and the status line, with the
// background behind them; it tiles and cascades its tileable windows and moves between
// them (cmNext, cmPrev).
#include "framework/views/group.h"

class TBackground;

class TDeskTop : public TGroup {
public:
    explicit TDeskTop(const TRect& bounds);

    TBackground* Background = nullptr;  // a subview
    bool TileColumnsFirst = false;
    static uint8_t DefaultBkgrnd;

    void Cascade(const TRect& r);
    void Tile(const TRect& r);
    void HandleEvent(TEvent& event) override;
    virtual void InitBackground();
    virtual void TileError();
};
