#pragma once
// The editor's single channel for questions and messages. An editor never builds a box or
// dialog itself: it calls EditorDialogHook with a dialog kind and a pointer to the kind's
// data, and acts on the command word that comes back. The application installs the
// function that shows the boxes and dialogs; until then every request is answered cmCancel
// and nothing is shown, so editors also work where no screen exists (tests, tools).
#include <cstdint>
#include <string>

#include "editor/editor_dialog_records.h"

// Dialog kinds. The numbers are part of the interface between the editor and the
// application's dialog function; 14 is not used. A "file name" or "string" info is a
// std::string* holding code page 850 text; the records are those of
// editor/editor_dialog_records.h.
constexpr int dkOutOfMemory = 0;      // info: nullptr
constexpr int dkReadError = 1;        // info: file name
constexpr int dkWriteError = 2;       // info: file name
constexpr int dkCreateError = 3;      // info: file name
constexpr int dkSaveModified = 4;     // info: file name
constexpr int dkSaveUntitled = 5;     // info: nullptr
constexpr int dkSaveAs = 6;           // info: file name, edited in place
constexpr int dkFind = 7;             // info: TFindDialogRec*
constexpr int dkSearchFailed = 8;     // info: nullptr
constexpr int dkReplace = 9;          // info: TReplaceDialogRec*
constexpr int dkReplacePrompt = 10;   // info: TPoint*, the cursor's global screen position
constexpr int dkGotoLine = 11;        // info: TGotoLineRec*
constexpr int dkCharCode = 12;        // info: TCharCodeRec*
constexpr int dkOverwrite = 13;       // info: file name
// info: string, the wildcard going in; unless the answer is cmCancel, the full name of
// the file chosen in the open dialog coming out.
constexpr int dkOpenFile = 15;
constexpr int dkPasteRefused = 16;    // info: nullptr
constexpr int dkReplaceRefused = 17;  // info: nullptr
constexpr int dkFormatRefused = 18;   // info: nullptr
constexpr int dkWrapNoBlank = 19;     // info: nullptr
constexpr int dkRightMargin = 20;     // info: TRightMarginRec*
constexpr int dkMarginTooSmall = 21;  // info: nullptr
// The file editor's plain messages (no "Fehler Nummer" line), kinds too so that the
// editor never shows a box itself. (22 was the refusal of files over 61,000 bytes.)
constexpr int dkBackupDeleteFailed = 23;  // info: nullptr; the old .BAK could not be deleted
constexpr int dkBackupFailed = 24;        // info: nullptr; the backup copy could not be made
// Questions about a file that others have had their hands on.
constexpr int dkEmergencySave = 25;    // info: TFileQuestion*, Detail the save's "TT.MM.JJJJ HH:MM"
constexpr int dkEditedElsewhere = 26;  // info: TFileQuestion*, Detail the other program's process id
constexpr int dkChangedOnDisk = 27;    // info: file name
// A change whose undo the history cannot keep: Ja makes it anyway (and empties the
// history), any other answer refuses it.
constexpr int dkUndoImpossible = 28;  // info: nullptr
// The block and marker commands. The numbers lie apart from the ones above so that kinds
// added elsewhere meanwhile do not meet them.
constexpr int dkWriteBlock = 200;  // info: file name, edited in place ("Block schreiben")
constexpr int dkReadFile = 201;    // info: file name, edited in place ("Datei einlesen")
constexpr int dkSetMarker = 202;   // info: string, the marker's digit coming out
constexpr int dkGotoMarker = 203;  // info: string, the marker's digit coming out
// Printing failed ("Drucken nicht m\x94glich: %s").
constexpr int dkPrintFailed = 38;  // info: the reason, a std::string
// The form of a file (framework/core/text_form.h).
constexpr int dkMixedLineEnds = 220;      // info: TFileNotice*, Detail "<n> CR LF, <m> LF", More the form saved
constexpr int dkForeignCharacters = 221;  // info: TFileNotice*, Detail "U+65E5", More the line
constexpr int dkReadOnlyRefused = 222;    // info: nullptr; a change or save of a text only read
constexpr int dkSaveReplaced = 223;       // info: file name; Save As of a text with replacement glyphs
// info: TFileFormQuestion*. cmOK: save in the form of Rec; cmYes: load the file again read
// as ISO 8859-15, to be saved in that form; cmCancel: nothing.
constexpr int dkFileForm = 224;
// Ctrl-K R of a file with characters code page 850 cannot hold: it is not read.
constexpr int dkInsertForeign = 225;  // info: file name

// The data of a question about a file and one more thing about it.
struct TFileQuestion {
    std::string FileName;
    std::string Detail;
};

// The data of a notice about a file and two more things about it.
struct TFileNotice {
    std::string FileName;
    std::string Detail;
    std::string More;
};

// The data of the "Dateiformat" dialog: the file's name and its form now as text, and
// the form chosen (editor_dialog_records.h), which the dialog edits.
struct TFileFormQuestion {
    std::string FileName;
    std::string Current;
    TFileFormRec Rec;
};

// Returns the command that closed the box or dialog (cmOK, cmYes, cmNo, cmCancel ...).
using TEditorDialog = uint16_t (*)(int kind, void* info);

// The hook's initial value: shows nothing and answers cmCancel to every kind.
uint16_t SilentEditorDialog(int kind, void* info);

extern TEditorDialog EditorDialogHook;
