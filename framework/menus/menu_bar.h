#pragma once
// TMenuBar: the top line of the program with the titles of its menus. It owns its menu.
// Palette: that of TMenuView (application entries 2..7).
#include <memory>

#include "framework/menus/menu_view.h"

class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect& bounds, TMenu menu);

    void Draw() override;
    // Titles follow each other from column 1, each with a blank on both sides.
    TRect GetItemRect(const TMenuItem* item) override;
    // The column after the last title drawn (the titles that fit whole); 0 without titles.
    int TitlesEnd() const;

private:
    std::unique_ptr<TMenu> OwnMenu;
};
