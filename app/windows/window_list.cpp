/*
 * Builds a list of the desktop's windows that answer the window list query, front to back, and
 * runs it in a modal dialog. The list box holds the windows in its own collection without owning
 * them, and its data record is the focused window's pointer, nullptr when the list is empty.
 * ShowWindowList then acts on the command that ended the dialog: Ok or a double click brings the
 * window to the front and shows it, and the delete button (cmNo) closes it.
 */
#include "app/windows/window_list.h"

#include <cstring>

#include "dialogs/run_dialog.h"
#include "dialogs/tracking_scroll_bar.h"
#include "framework/app/program.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/label.h"
#include "framework/views/desktop.h"
#include "help/help_contexts.h"
#include "windows/numbered_window.h"

TWindowListBox::TWindowListBox(const TRect& bounds, TScrollBar* scrollBar)
    : TListBox(bounds, 1, scrollBar), Windows(new TCollection<TWindow>(5, 2, false))
{
    TDeskTop* desk = TProgram::DeskTop;
    if (desk != nullptr) {
        desk->ForEach([&](TView* p) {
            // Only windows that answer the broadcast with a non-null result are listed; the
            // others, plain windows among them, are skipped.
            if (Message(p, evBroadcast, cmWindowListQuery, nullptr) != nullptr)
                if (auto* w = dynamic_cast<TWindow*>(p)) Windows->Insert(w);
        });
    }
    NewList(Windows);
    if (Windows->Count() == 0) SetState(sfDisabled, true);
}

TWindowListBox::~TWindowListBox()
{
    // The windows belong to the desktop: the collection lets go of them unfreed.
    Windows->DeleteAll();
    delete Windows;
}

size_t TWindowListBox::DataSize() { return sizeof(TWindow*); }

void TWindowListBox::GetData(void* rec)
{
    // An empty list yields nullptr, which makes ShowWindowList return without acting.
    TWindow* w = Windows->Count() > 0 ? Windows->At(Focused) : nullptr;
    std::memcpy(rec, &w, sizeof w);
}

// The list is filled from the desktop, never from a data record.
void TWindowListBox::SetData(const void*) {}

std::string TWindowListBox::GetText(int item, int maxLen)
{
    TWindow* w = Windows->At(item);
    if (w == nullptr) return std::string();
    // The window's number (Alt and it selects the window), then its title in the room
    // left: an edit window's keeps the file name and as much of its path as fits.
    std::string number = w->Number > 0 && w->Number < 10 ? std::to_string(w->Number) + " " : "  ";
    std::string title = w->GetTitle(maxLen - static_cast<int>(number.size()));
    if (title.empty()) title = "Unbenannt";
    std::string text = number + title;
    // The result is cut to maxLen, so item 1 with maxLen 6 gives "1 /tmp"; a negative maxLen cuts
    // nothing.
    if (maxLen >= 0 && static_cast<int>(text.size()) > maxLen) text.resize(static_cast<size_t>(maxLen));
    return text;
}

void TWindowListBox::HandleEvent(TEvent& event)
{
    // The first click has already focused the entry; posting cmOK ends the dialog as Ok does, with
    // that window chosen.
    if (event.What == evMouseDown && event.Double) {
        TEvent ok = TEvent::Message(evCommand, cmOK);
        PutEvent(ok);
        ClearEvent(event);
        return;
    }
    TListBox::HandleEvent(event);
}

void ShowWindowList()
{
    auto* dialog = new TDialog(TRect(0, 0, 51, 15), "Fensterliste");
    dialog->Options |= ofCentered;
    dialog->HelpCtx = hcFensterlisteDialog;
    auto* bar = new TTrackingScrollBar(TRect(36, 3, 37, 13));
    dialog->Insert(bar);
    auto* list = new TWindowListBox(TRect(3, 3, 36, 13), bar);
    dialog->Insert(list);
    dialog->Insert(new TLabel(TRect(2, 2, 12, 3), "Fenster", list));
    dialog->Insert(new TButton(TRect(38, 3, 48, 5), "O~k~", cmOK, bfDefault));
    dialog->Insert(new TButton(TRect(38, 6, 49, 8), "~L~\x94schen", cmNo, bfNormal));
    dialog->Insert(new TButton(TRect(38, 9, 49, 11), "Abbruch", cmCancel, bfNormal));
    dialog->SelectNext(false);

    TWindow* chosen = nullptr;
    // chosen receives the dialog's data record, which is the list's focused window.
    const uint16_t result = RunDialog(dialog, &chosen);
    if (chosen == nullptr) return;
    if (result == cmOK) {
        // Show makes a hidden window visible again, as with a hidden clipboard-like window.
        chosen->MakeFirst();
        chosen->Show();
    } else if (result == cmNo) {
        // Close acts through the window's own override, so a window may only hide instead.
        chosen->Close();
    }
}
