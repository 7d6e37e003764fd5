#pragma once
// The window list (Alt-0): every numbered window of the desktop, front to back, to show
// and select one ("O~k~" or a double click) or to close it ("~L~\x94schen").
#include <string>

#include "framework/core/collection.h"
#include "framework/dialogs/list_box.h"
#include "framework/views/window.h"

class TWindowListBox : public TListBox {
public:
    // Fills the list from the desktop; an empty list is disabled.
    TWindowListBox(const TRect& bounds, TScrollBar* scrollBar);
    ~TWindowListBox() override;

    // The data record is the window under the focus (a TWindow*), nullptr for an empty list.
    size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    std::string GetText(int item, int maxLen) override;
    void HandleEvent(TEvent& event) override;

private:
    TCollection<TWindow>* Windows;  // the list's collection; it does not own the windows
};

// Builds and runs the window list dialog, then shows, selects or closes the chosen window.
void ShowWindowList();
