#pragma once
// The program's command table: every command of the menus, the status line and the
// application's event handling. The framework's standard commands keep their classic
// numbers (framework/core/commands.h); the editor's commands are in
// editor/editor_commands.h; the window list's query in windows/numbered_window.h.
// All lie below 256, so every one of them can be disabled.
#include <cstdint>

#include "editor/editor_commands.h"
#include "framework/core/commands.h"
#include "windows/numbered_window.h"

constexpr uint16_t cmOpenFile = 100;
constexpr uint16_t cmFileNew = 101;
constexpr uint16_t cmChangeDirectory = 102;
constexpr uint16_t cmShell = 103;
constexpr uint16_t cmCalculator = 104;
constexpr uint16_t cmShowClipboard = 105;
constexpr uint16_t cmAbout = 106;
constexpr uint16_t cmCalendar = 107;
constexpr uint16_t cmAsciiTable = 108;
constexpr uint16_t cmPrint = 110;
constexpr uint16_t cmContextHelp = 111;
constexpr uint16_t cmColors = 112;
constexpr uint16_t cmUserScreen = 114;
constexpr uint16_t cmFileInfo = 116;
constexpr uint16_t cmOpenSeveral = 118;
constexpr uint16_t cmOpenGroup = 119;
constexpr uint16_t cmDistributionTerms = 120;
constexpr uint16_t cmExternalProgram = 121;
constexpr uint16_t cmNotepad = 122;
constexpr uint16_t cmMemoryInfo = 123;
constexpr uint16_t cmHelpIndex = 124;
constexpr uint16_t cmHelpOnHelp = 125;
constexpr uint16_t cmMacroRecord = 126;
constexpr uint16_t cmMacroStop = 127;
constexpr uint16_t cmMacroPlay = 128;
constexpr uint16_t cmMacroDelete = 129;
constexpr uint16_t cmWindowList = 132;
