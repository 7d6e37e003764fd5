/*
 * Ties a list viewer to a collection of strings. NewList swaps the collection and resets the range
 * and focus, and GetText supplies the row texts. GetData and SetData exchange the list and focused
 * index as a TListBoxRec.
 */
#include "framework/dialogs/list_box.h"

#include <cstring>
#include <string>

TListBox::TListBox(const TRect& bounds, int numCols, TScrollBar* scrollBar)
    : TListViewer(bounds, numCols, nullptr, scrollBar)
{
    // The range stays empty until a list is given.
    SetRange(0);
}

size_t TListBox::DataSize() { return sizeof(TListBoxRec); }

void TListBox::GetData(void* rec)
{
    // Focused is narrowed to int16_t to fit the record.
    TListBoxRec r{List, static_cast<int16_t>(Focused)};
    std::memcpy(rec, &r, sizeof r);
}

void TListBox::SetData(const void* rec)
{
    TListBoxRec r;
    std::memcpy(&r, rec, sizeof r);
    NewList(r.List);
    FocusItemNum(r.Selection);
    DrawView();
}

std::string TListBox::GetText(int item, int maxLen)
{
    const auto* strings = dynamic_cast<const TCollection<std::string>*>(List);
    if (strings == nullptr) return {};
    const std::string* s = strings->At(item);
    if (s == nullptr) return {};
    // A negative maxLen means no limit; a longer string is cut to maxLen bytes.
    if (maxLen >= 0 && static_cast<int>(s->size()) > maxLen) return s->substr(0, static_cast<size_t>(maxLen));
    return *s;
}

void TListBox::NewList(TCollectionBase* list)
{
    // The current list is not deleted when it is given again, so SetData with the same list keeps
    // it alive.
    if (List != nullptr && List != list) delete List;
    List = list;
    SetRange(list != nullptr ? list->GetCount() : 0);
    if (Range > 0) FocusItem(0);
    DrawView();
}
