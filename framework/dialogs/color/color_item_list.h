#pragma once
// TColorItemList: the items of the group chosen in the colour dialog. It follows the
// group list (cmNewColorItem: show that group's items, focused on the one last used
// there); focusing an item broadcasts cmSaveColorIndex with its number and
// cmNewColorIndex with its palette entry to the owner.
// Palette: the list viewer's (owner entries 26, 26, 27, 28, 29).
#include "framework/dialogs/color/color_group.h"
#include "framework/views/list_viewer.h"

class TColorItemList : public TListViewer {
public:
    // items: the first group's chain, or nullptr; non-owning (the group list owns every
    // chain). The scroll bar is a non-owning link.
    TColorItemList(const TRect& bounds, TScrollBar* scrollBar, TColorItem* items);

    TColorItem* Items;

    void FocusItem(int item) override;
    std::string GetText(int item, int maxLen) override;
    void HandleEvent(TEvent& event) override;
};
