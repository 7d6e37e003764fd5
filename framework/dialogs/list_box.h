#pragma once
// TListBox: a list viewer over a collection (List). Its texts are the strings of a
// collection of std::string (TStringCollection or any TCollection<std::string>); a list
// box over another collection overrides GetText.
//
// Ownership, as in the classic framework: NewList destroys the list it replaces (unless it
// is the same one), but the list box's destructor does not destroy the current list; the
// caller, or a derived class's destructor, disposes of the last one given.
//
// Palette: the list viewer's (owner entries 26, 26, 27, 28, 29).
#include <cstdint>

#include "framework/core/collection.h"
#include "framework/views/list_viewer.h"

// The data record of a list box (GetData/SetData, DataSize bytes, copied with memcpy):
// the list shown and the focused item. SetData hands the list over as NewList does.
struct TListBoxRec {
    TCollectionBase* List;
    int16_t Selection;
};

class TListBox : public TListViewer {
public:
    // One scroll bar, the vertical one (a non-owning link).
    TListBox(const TRect& bounds, int numCols, TScrollBar* scrollBar);

    TCollectionBase* List = nullptr;

    size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    std::string GetText(int item, int maxLen) override;
    // Shows list (may be nullptr) with the focus on its first item; destroys the list
    // shown before.
    virtual void NewList(TCollectionBase* list);
};
