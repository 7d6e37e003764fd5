#pragma once
// The editor's single channel for questions and messages. An editor never builds a box or
// dialog itself: it calls EditorDialogHook with a dialog kind and a pointer to the kind's
// data, and acts on the command word that comes back. The application installs the
// function that shows the boxes and dialogs; until then every request is answered cmCancel
// and nothing is shown, so editors also work where no screen exists (tests, tools).
#include <cstdint>
#include <string>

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

// The data of a question about a file and one more thing about it.
struct TFileQuestion {
    std::string FileName;
    std::string Detail;
};

// Returns the command that closed the box or dialog (cmOK, cmYes, cmNo, cmCancel ...).
using TEditorDialog = uint16_t (*)(int kind, void* info);

// The hook's initial value: shows nothing and answers cmCancel to every kind.
uint16_t SilentEditorDialog(int kind, void* info);

extern TEditorDialog EditorDialogHook;
