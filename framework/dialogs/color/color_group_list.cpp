/*
 * Lists the groups of an owned chain and announces the focused group so the item list shows its
 * items. It also stores, in the focused group, each item number the item list reports. The range
 * is set once, from the chain length at construction.
 */
#include "framework/dialogs/color/color_group_list.h"

#include "framework/dialogs/color/color_commands.h"
#include "framework/views/group.h"

TColorGroupList::TColorGroupList(const TRect& bounds, TScrollBar* scrollBar, std::unique_ptr<TColorGroup> groups)
    : TListViewer(bounds, 1, nullptr, scrollBar), Groups(std::move(groups))
{
    SetRange(ChainLength(Groups.get()));
}

TColorGroup* TColorGroupList::GetGroup(int groupNum) const { return ChainAt(Groups.get(), groupNum); }

int TColorGroupList::GetGroupIndex(int groupNum) const
{
    const TColorGroup* g = GetGroup(groupNum);
    return g != nullptr ? g->Index : 0;
}

void TColorGroupList::SetGroupIndex(int groupNum, int itemNum)
{
    if (TColorGroup* g = GetGroup(groupNum)) g->Index = static_cast<uint8_t>(itemNum);
}

void TColorGroupList::FocusItem(int item)
{
    TListViewer::FocusItem(item);
    // The item list takes both the group's Items chain and its remembered Index from this pointer.
    if (TColorGroup* g = GetGroup(item)) Message(Owner, evBroadcast, cmNewColorItem, g);
}

std::string TColorGroupList::GetText(int item, int maxLen)
{
    const TColorGroup* g = GetGroup(item);
    return g != nullptr ? g->Name.substr(0, static_cast<size_t>(maxLen)) : std::string();
}

void TColorGroupList::HandleEvent(TEvent& event)
{
    TListViewer::HandleEvent(event);
    // The item list sends cmSaveColorIndex on every focus move, so the focused group always holds
    // its latest item; returning to it later restores that item.
    if (event.What == evBroadcast && event.Command == cmSaveColorIndex) SetGroupIndex(Focused, event.InfoLong);
}
