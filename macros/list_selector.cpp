/*
 * Builds and runs a modal list-picking dialog. TListSelector derives the list box and scroll bar
 * bounds from the dialog size. Execute then assembles the dialog from the caller's two views plus
 * two buttons, runs it on the desktop and hands back the focused index on cmOK. TListSelectDialog
 * copies the list box's focus on each event and ends itself on a double click inside the list.
 * KeepOnDesktop shifts a dialog so that it fits a smaller desktop.
 */
#include "macros/list_selector.h"

#include <algorithm>

#include "framework/app/program.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/list_box.h"
#include "framework/views/desktop.h"
#include "framework/views/scroll_bar.h"

TListSelectDialog::TListSelectDialog(const TRect& bounds, std::string title) : TDialog(bounds, std::move(title)) {}

void TListSelectDialog::HandleEvent(TEvent& event)
{
    if (ListBox != nullptr) {
        // This is read before the event reaches the list box, so it holds the focus left by
        // earlier events.
        Selected = ListBox->Focused;
        // The click's own position, not the mouse's: a played macro's double click is
        // where it was recorded, wherever the real mouse stands.
        if (event.What == evMouseDown && event.Double && ListBox->MouseInView(event.Where)) EndModal(cmOK);
    }
    TDialog::HandleEvent(event);
}

void TListSelectDialog::ShutDown()
{
    // Cleared first, because HandleEvent tests this pointer and events arriving during teardown
    // must not reach a list box that is already gone.
    ListBox = nullptr;
    TDialog::ShutDown();
}

TListSelector::TListSelector(int ax, int ay, int bx, int by) : Bounds(ax, ay, bx, by)
{
    const int w = bx - ax;
    const int h = by - ay;
    // With the selector (9,3,70,17), w is 61 and h is 14, giving the list box (3,2)-(57,10) and
    // the scroll bar (57,2)-(58,10); rows h-3 to h-1 stay free for the buttons.
    ListBoxBounds = TRect(3, 2, w - 4, h - 4);
    ScrollBarBounds = TRect(ListBoxBounds.B.X, 2, ListBoxBounds.B.X + 1, ListBoxBounds.B.Y);
}

bool TListSelector::Execute(std::unique_ptr<TScrollBar> scrollBar, std::unique_ptr<TListBox> listBox,
                            TCollectionBase* list, std::string title, int& index)
{
    TProgram* app = TProgram::Application;
    // Nothing is built here, so the scroll bar and list box die with their unique_ptrs.
    if (list == nullptr || app == nullptr || TProgram::DeskTop == nullptr) return false;
    const int w = Bounds.B.X - Bounds.A.X;
    const int h = Bounds.B.Y - Bounds.A.Y;
    auto* dialog = new TListSelectDialog(Bounds, std::move(title));
    dialog->HelpCtx = HelpCtx;
    // release hands ownership to the dialog, which frees the view along with itself.
    dialog->Insert(scrollBar.release());
    // With w 61 and h 14, " OK" lies at (35,11)-(45,13) and "Abbruch" at (48,11)-(59,13).
    dialog->Insert(new TButton(TRect(w - 26, h - 3, w - 16, h - 1), " OK", cmOK, bfDefault));
    dialog->Insert(new TButton(TRect(w - 13, h - 3, w - 2, h - 1), "Abbruch", cmCancel, bfNormal));
    dialog->ListBox = listBox.release();
    dialog->Insert(dialog->ListBox);
    dialog->ListBox->NewList(list);
    KeepOnDesktop(*dialog);
    if (app->ValidView(dialog) == nullptr) return false;
    const uint16_t result = TProgram::DeskTop->ExecView(dialog);
    // This is read before Destroy, since the dialog is freed there.
    const int selected = dialog->Selected;
    // The list box lets go of the caller's list with the dialog.
    Destroy(dialog);
    // On cancel, index keeps whatever value the caller gave it.
    if (result != cmOK) return false;
    index = selected;
    return true;
}

void KeepOnDesktop(TView& dialog)
{
    if (TProgram::DeskTop == nullptr) return;
    const TPoint room = TProgram::DeskTop->Size;
    const TRect b = dialog.GetBounds();
    // On a desktop 60 wide, a dialog at x 9 and 61 wide has max(0,-1) = 0 as its limit and moves
    // to x 0; on an 80-wide desktop the limit is 19, so it stays at 9.
    const int x = std::clamp(b.A.X, 0, std::max(0, room.X - (b.B.X - b.A.X)));
    const int y = std::clamp(b.A.Y, 0, std::max(0, room.Y - (b.B.Y - b.A.Y)));
    if (x != b.A.X || y != b.A.Y) dialog.MoveTo(x, y);
}
