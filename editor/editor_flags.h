#pragma once
// The option word shared by all editors: the search options of the find and replace
// dialogs and the backup switch of the file editor.
#include <cstdint>

constexpr uint16_t efMatchCase = 0x0001;
constexpr uint16_t efWholeWords = 0x0002;
constexpr uint16_t efConfirmReplace = 0x0004;
constexpr uint16_t efReplaceAll = 0x0008;
constexpr uint16_t efReplacing = 0x0010;
constexpr uint16_t efBackupFiles = 0x0100;

// $0104 when the program starts: replacements are confirmed, backups on until the
// settings say otherwise.
extern uint16_t EditorFlags;
