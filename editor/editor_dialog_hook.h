#pragma once
// The editor's single channel for questions and messages. An editor never builds a box or
// dialog itself: it calls EditorDialogHook with a dialog kind and a pointer to the kind's
// data, and acts on the command word that comes back. The application installs the
// function that shows the boxes and dialogs; until then every request is answered cmCancel
// and nothing is shown, so editors also work where no screen exists (tests, tools).
#include <cstdint>

// Dialog kinds. The numbers are part of the interface between the editor and the
// application's dialog function; 14 is not used.
constexpr int dkOutOfMemory = 0;      // info: nullptr
constexpr int dkReadError = 1;        // info: file name
constexpr int dkWriteError = 2;       // info: file name
constexpr int dkCreateError = 3;      // info: file name
constexpr int dkSaveModified = 4;     // info: file name
constexpr int dkSaveUntitled = 5;     // info: nullptr
constexpr int dkSaveAs = 6;           // info: file name, edited in place
constexpr int dkFind = 7;             // info: find record
constexpr int dkSearchFailed = 8;     // info: nullptr
constexpr int dkReplace = 9;          // info: replace record
constexpr int dkReplacePrompt = 10;   // info: the cursor's global screen position
constexpr int dkGotoLine = 11;        // info: go-to record
constexpr int dkCharCode = 12;        // info: the code string
constexpr int dkOverwrite = 13;       // info: file name
constexpr int dkOpenFile = 15;        // info: wildcard string
constexpr int dkPasteRefused = 16;    // info: nullptr
constexpr int dkReplaceRefused = 17;  // info: nullptr
constexpr int dkFormatRefused = 18;   // info: nullptr
constexpr int dkWrapNoBlank = 19;     // info: nullptr
constexpr int dkRightMargin = 20;     // info: the margin string
constexpr int dkMarginTooSmall = 21;  // info: nullptr

// Returns the command that closed the box or dialog (cmOK, cmYes, cmNo, cmCancel ...).
using TEditorDialog = uint16_t (*)(int kind, void* info);

// The hook's initial value: shows nothing and answers cmCancel to every kind.
uint16_t SilentEditorDialog(int kind, void* info);

extern TEditorDialog EditorDialogHook;
