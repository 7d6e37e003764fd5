#pragma once
// The framework's standard commands and help contexts, with their classic numbers.
// Commands 0..255 can be disabled (see TCommandSet); 256 and above are always enabled.
#include <cstdint>

constexpr uint16_t cmValid = 0;
constexpr uint16_t cmQuit = 1;
constexpr uint16_t cmError = 2;
constexpr uint16_t cmMenu = 3;
constexpr uint16_t cmClose = 4;
constexpr uint16_t cmZoom = 5;
constexpr uint16_t cmResize = 6;
constexpr uint16_t cmNext = 7;
constexpr uint16_t cmPrev = 8;
constexpr uint16_t cmHelp = 9;
constexpr uint16_t cmOK = 10;
constexpr uint16_t cmCancel = 11;
constexpr uint16_t cmYes = 12;
constexpr uint16_t cmNo = 13;
constexpr uint16_t cmDefault = 14;

constexpr uint16_t cmCut = 20;
constexpr uint16_t cmCopy = 21;
constexpr uint16_t cmPaste = 22;
constexpr uint16_t cmUndo = 23;
constexpr uint16_t cmClear = 24;
constexpr uint16_t cmTile = 25;
constexpr uint16_t cmCascade = 26;

// The change-directory command of the directory dialog; the program's dialogs use 35.
constexpr uint16_t cmChangeDir = 35;
constexpr uint16_t cmDosShell = 36;  // not bound by the program

// Broadcasts.
constexpr uint16_t cmReceivedFocus = 50;
constexpr uint16_t cmReleasedFocus = 51;
constexpr uint16_t cmCommandSetChanged = 52;
constexpr uint16_t cmScrollBarChanged = 53;
constexpr uint16_t cmScrollBarClicked = 54;
constexpr uint16_t cmSelectWindowNum = 55;
constexpr uint16_t cmListItemSelected = 56;
constexpr uint16_t cmRecordHistory = 60;
constexpr uint16_t cmGrabDefault = 61;
constexpr uint16_t cmReleaseDefault = 62;

constexpr uint16_t cmFind = 82;
constexpr uint16_t cmReplace = 83;
constexpr uint16_t cmSearchAgain = 84;

// A paste through the terminal: the start mark, the pasted characters as key events
// (KeyCode the code page 850 byte, no scan code), the end mark. The view that takes the
// start mark (clearing it) receives the characters; a modal loop drops the characters of
// a paste that nothing took.
constexpr uint16_t cmPasteStart = 300;
constexpr uint16_t cmPasteEnd = 301;
// Broadcast by the input for a typed or pasted character that code page 850 cannot hold
// and that has no plain form (PlainTypographicForm): InfoLong is its code point. The
// status line shows a note.
constexpr uint16_t cmCharRefused = 220;

// File and directory dialogs.
constexpr uint16_t cmFileOpen = 800;
constexpr uint16_t cmFileReplace = 801;
constexpr uint16_t cmFileClear = 802;
constexpr uint16_t cmFileInit = 803;
constexpr uint16_t cmRevert = 805;
constexpr uint16_t cmFileFocused = 806;
constexpr uint16_t cmFileDoubleClicked = 807;

// Help contexts.
constexpr uint16_t hcNoContext = 0;
constexpr uint16_t hcDragging = 1;
