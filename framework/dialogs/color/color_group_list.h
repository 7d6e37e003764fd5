#pragma once
// TColorGroupList: the list of the colour dialog's groups. Focusing a group broadcasts
// cmNewColorItem with the group to the owner, so that the item list shows its items; it
// remembers in each group the item last focused there (cmSaveColorIndex).
// Palette: the list viewer's (owner entries 26, 26, 27, 28, 29).
#include <memory>

#include "framework/dialogs/color/color_group.h"
#include "framework/views/list_viewer.h"

class TColorGroupList : public TListViewer {
public:
    // The list owns the chain of groups; the scroll bar is a non-owning link.
    TColorGroupList(const TRect& bounds, TScrollBar* scrollBar, std::unique_ptr<TColorGroup> groups);

    std::unique_ptr<TColorGroup> Groups;

    void FocusItem(int item) override;
    std::string GetText(int item, int maxLen) override;
    void HandleEvent(TEvent& event) override;
    // The group number groupNum (from 0), or nullptr.
    TColorGroup* GetGroup(int groupNum) const;
    // The item remembered for a group (0 for a group that does not exist).
    int GetGroupIndex(int groupNum) const;
    void SetGroupIndex(int groupNum, int itemNum);
    int GetNumGroups() const { return Range; }
};
