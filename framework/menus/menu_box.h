#pragma once
// TMenuBox: a framed box with the items of a submenu, a shadow, separator lines, the key
// texts right-aligned and a mark at the items that open a further box.
// Palette: that of TMenuView (application entries 2..7).
#include "framework/menus/menu_view.h"

class TMenuBox : public TMenuView {
public:
    // The box takes the size its items need and lies at the top-left corner of bounds;
    // when it does not fit there, it is moved left and up inside bounds as far as the
    // screen's top-left corner allows.
    TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parentMenu);

    void Draw() override;
    // Items lie one a line, inside the frame.
    TRect GetItemRect(const TMenuItem* item) override;
};
