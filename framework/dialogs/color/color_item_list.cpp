/*
 * Lists the items of one group's chain, which the group list owns. Each focus move becomes two
 * broadcasts: the item number, for the group to remember, then its palette entry, for the sample.
 * cmNewColorItem swaps in another group's chain and refocuses its remembered item.
 */
#include "framework/dialogs/color/color_item_list.h"

#include "framework/dialogs/color/color_commands.h"
#include "framework/views/group.h"

TColorItemList::TColorItemList(const TRect& bounds, TScrollBar* scrollBar, TColorItem* items)
    : TListViewer(bounds, 1, nullptr, scrollBar), Items(items)
{
    SetRange(ChainLength(Items));
}

void TColorItemList::FocusItem(int item)
{
    TListViewer::FocusItem(item);
    // The item number is saved first, so the group is up to date before the entry is shown.
    BroadcastValue(Owner, cmSaveColorIndex, item);
    if (const TColorItem* it = ChainAt(Items, item)) BroadcastValue(Owner, cmNewColorIndex, it->Index);
}

std::string TColorItemList::GetText(int item, int maxLen)
{
    const TColorItem* it = ChainAt(Items, item);
    return it != nullptr ? it->Name.substr(0, static_cast<size_t>(maxLen)) : std::string();
}

void TColorItemList::HandleEvent(TEvent& event)
{
    TListViewer::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmNewColorItem && event.InfoPtr != nullptr) {
        const auto* group = static_cast<const TColorGroup*>(event.InfoPtr);
        Items = group->Items.get();
        SetRange(ChainLength(Items));
        // An empty group has no item to focus, so it sends entry 0, which no 1-based index
        // matches, leaving nothing shown.
        if (Range > 0)
            FocusItemNum(group->Index);
        else
            BroadcastValue(Owner, cmNewColorIndex, 0);  // no entry to show
        DrawView();
    }
}
