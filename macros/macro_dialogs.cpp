/*
 * Builds the macro commands' dialogs: a name dialog whose key filter rewrites each typed
 * character, and a picker. The picker reads the index file into a collection, shows it through
 * TListSelector, and maps the chosen list position back to an index record number.
 */
#include "macros/macro_dialogs.h"

#include "dialogs/tracking_scroll_bar.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/input_line.h"
#include "framework/dialogs/label.h"
#include "framework/dialogs/message_box.h"
#include "macros/list_selector.h"
#include "macros/macro_files.h"

void TMacroNameDialog::HandleEvent(TEvent& event)
{
    // Each key passes through MacroNameChar before the dialog or its input line sees it.
    if (event.What == evKeyDown) event.SetCharCode(MacroNameChar(event.CharCode()));
    TDialog::HandleEvent(event);
}

TMacroNameDialog* MakeMacroNameDialog()
{
    auto* d = new TMacroNameDialog(TRect(4, 6, 76, 13), "Makro");
    auto* line = new TInputLine(TRect(17, 2, 69, 3), static_cast<int>(kMacroNameMax));
    d->Insert(line);
    d->Insert(new TLabel(TRect(2, 2, 17, 3), "Makro Name: ", line));
    d->Insert(new TButton(TRect(46, 4, 54, 6), " OK ", cmOK, bfDefault));
    d->Insert(new TButton(TRect(57, 4, 67, 6), "Abbruch", cmCancel, bfNormal));
    d->SelectNext(false);
    KeepOnDesktop(*d);
    return d;
}

bool BuildMacroList(std::unique_ptr<TMacroCollection>& list)
{
    list.reset();
    TMacroFilesAccess files;
    if (!files.Ok()) {
        MessageBox("Kann keine Makroliste erstellen.\n\rFehler Nummer 090", mfError | mfOKButton);
        return false;
    }
    if (!MacroIndexFile.Seek(0)) return false;
    auto items = std::make_unique<TMacroCollection>();
    TMacroIndexBytes bytes{};
    // k is the record's position in the index file; the loop stops at the first failed read or
    // after kMacroLastRecord + 1 records.
    for (int k = 0; k <= kMacroLastRecord && MacroIndexFile.Read(bytes.data()); ++k)
        items->Insert(new TMacroListItem{IndexFromBytes(bytes).Name, static_cast<int16_t>(k)});
    // An empty index counts as failure; list is already null from the reset above.
    if (items->Count() == 0) return false;
    list = std::move(items);
    return true;
}

bool SelectMacro(int16_t& recordNo, uint16_t helpCtx)
{
    std::unique_ptr<TMacroCollection> items;
    if (!BuildMacroList(items)) {
        MessageBox("Keine Makros zum Anw\x84hlen vorhanden!\rFehler Nummer 095", mfError | mfOKButton);
        return false;
    }
    TListSelector selector(9, 3, 70, 17);
    selector.HelpCtx = helpCtx;
    auto bar = std::make_unique<TTrackingScrollBar>(selector.ScrollBarBounds);
    auto list = std::make_unique<TMacroListBox>(selector.ListBoxBounds, bar.get());
    int index = 0;
    if (!selector.Execute(std::move(bar), std::move(list), items.get(), "Makros", index)) return false;
    // The list position need not equal the record number, which is why RecordNo is stored in each
    // item; a position with no item ends the selection as if cancelled.
    const TMacroListItem* chosen = items->At(index);
    if (chosen == nullptr) return false;
    recordNo = chosen->RecordNo;
    return true;
}
