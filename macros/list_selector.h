#pragma once
// A small general-purpose list selection: a dialog that shows a ready list box (with its
// scroll bar) over a caller's collection, with " OK" and "Abbruch". Enter, " OK" and a
// double click in the list choose the focused item; Esc and "Abbruch" cancel.
//
//   TListSelector selector(9, 3, 70, 17);
//   auto bar = std::make_unique<TTrackingScrollBar>(selector.ScrollBarBounds);
//   auto list = std::make_unique<TMyListBox>(selector.ListBoxBounds, bar.get());
//   int index;
//   if (selector.Execute(std::move(bar), std::move(list), &items, "Titel", index)) ...
#include <memory>
#include <string>

#include "framework/dialogs/dialog.h"

class TCollectionBase;
class TListBox;
class TScrollBar;

// The dialog of a list selection. Palette: the dialog's.
class TListSelectDialog : public TDialog {
public:
    TListSelectDialog(const TRect& bounds, std::string title);

    // The list's focused item as of the last event the dialog handled.
    int Selected = 0;
    // The list box in the dialog (a subview).
    TListBox* ListBox = nullptr;

    void HandleEvent(TEvent& event) override;
    // The list box goes before the buttons, whose last broadcasts still reach the dialog.
    void ShutDown() override;
};

class TListSelector {
public:
    // The dialog's bounds on the desktop; the list box and the scroll bar are to be built
    // on ListBoxBounds and ScrollBarBounds (dialog coordinates).
    TListSelector(int ax, int ay, int bx, int by);

    TRect Bounds;
    TRect ListBoxBounds;
    TRect ScrollBarBounds;
    // The help context of the dialog.
    uint16_t HelpCtx = hcNoContext;

    // Runs the dialog modally on the desktop with the scroll bar, the list box (which
    // shows list) and the two buttons. The scroll bar and the list box become part of the
    // dialog and go with it; list stays the caller's. True, with index the chosen item,
    // when the dialog ended with cmOK; false at once for a null list.
    bool Execute(std::unique_ptr<TScrollBar> scrollBar, std::unique_ptr<TListBox> listBox, TCollectionBase* list,
                 std::string title, int& index);
};

// Moves a dialog of fixed position (desktop coordinates) so that it fits on a desktop
// smaller than it was made for, as far as it can; at the usual size it stays in place.
void KeepOnDesktop(TView& dialog);
