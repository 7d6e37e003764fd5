#pragma once
// ShowEditorDialog: the editor's dialog function. The application installs it as
// EditorDialogHook when it is constructed; it shows the message box or dialog of each
// kind (editor/editor_dialog_hook.h) with its German text, box type and buttons and
// returns the command that closed it. The dialogs of the find, replace, go-to,
// character-code and right-margin kinds exchange the records of
// editor/editor_dialog_records.h and run through RunDialog; the save-as kind runs the
// program's file dialog on a std::string file name. An unknown kind shows nothing and
// answers cmCancel.
#include <cstdint>
#include <string>

#include "framework/core/geometry.h"

class TDialog;

uint16_t ShowEditorDialog(int kind, void* info);

// The dialogs, built for one run (centred unless said otherwise; the first control has
// the focus). Their data records are TFindDialogRec, TReplaceDialogRec, TGotoLineRec,
// TCharCodeRec and TRightMarginRec.
TDialog* MakeFindDialog();         // "Suchen", 38 x 12, help context hcSuchen
TDialog* MakeReplaceDialog();      // "Ersetzen", 40 x 16, help context hcErsetzen
TDialog* MakeGotoLineDialog();     // "Gehe zu", 34 x 8
TDialog* MakeCharCodeDialog();     // "Ascii-Code eingeben", 30 x 8, help context hcAsciiCodeEingebenDialog
// "Rechter Rand" at (27,3)-(53,10) of the desktop, moved up and left where the desktop is
// too small for it there.
TDialog* MakeRightMarginDialog();
// "Dateiformat", 54 x 15, help context hcDateiformat: the file's name and its form now,
// then TFileFormRec's two clusters; OK, "ISO 8859-15 laden" (cmYes) and Abbruch.
TDialog* MakeFileFormDialog(const std::string& fileName, const std::string& current);

// The bounds (desktop coordinates) of the replace prompt for a cursor at the global
// screen position cursor: 40 x 7, centred across the desktop at its top, or moved down
// to end two rows above the desktop's bottom when the cursor lies above that top box or
// at most two rows below its last row.
TRect ReplacePromptBounds(TPoint cursor);
