#pragma once
// The dialogs of the macro commands: the name of a new recording ("Makro") and the list
// to pick a macro from ("Makros").
#include <cstdint>
#include <memory>

#include "framework/dialogs/dialog.h"
#include "macros/macro_list.h"
#include "macros/macro_records.h"

// The name dialog: typed blanks become underscores and "a" to "z" capitals, so that a
// name is always written as the list shows it. (So the space bar never presses a button
// here.)
class TMacroNameDialog : public TDialog {
public:
    using TDialog::TDialog;
    void HandleEvent(TEvent& event) override;
};

// The data record of the name dialog: the name, NUL-terminated.
struct TMacroNameRec {
    char Name[kMacroNameMax + 1] = {};
};

// A new name dialog at (4,6)-(76,13) on the desktop, its input line (at most 50
// characters) focused.
TMacroNameDialog* MakeMacroNameDialog();

// Reads the index file into a new collection, one item per record under its record number
// (of equal names only the first). While a recording runs, its open files are read and
// their positions kept; otherwise the files are opened (messages 093, 094, then 090 when
// that fails) and closed. False, with list null, when the index cannot be read or holds
// no record.
bool BuildMacroList(std::unique_ptr<TMacroCollection>& list);

// Shows the list "Makros" and lets the user pick a macro; true with recordNo its index
// record's number. Without macros, message 095. helpCtx is the list dialog's help
// context (that of the command which asks).
bool SelectMacro(int16_t& recordNo, uint16_t helpCtx);
