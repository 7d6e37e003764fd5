#pragma once
// The history lists of the program's dialogs. A dialog asking for the same kind of text as
// another one shares its list (the find and the replace dialog share the search texts).
#include <cstdint>

constexpr uint8_t hiChangeDirectory = 0;  // the directory of the directory dialog
constexpr uint8_t hiFindText = 10;     // the search text of the find and replace dialogs
constexpr uint8_t hiReplaceText = 11;  // the new text of the replace dialog
constexpr uint8_t hiRightMargin = 13;  // the right margin
constexpr uint8_t hiOpenFile = 100;    // the file dialogs that open a file
constexpr uint8_t hiSaveAs = 104;      // the file dialog that saves under a new name
