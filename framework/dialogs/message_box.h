#pragma once
// Message boxes and input boxes: small modal dialogs built for one question, run on the
// desktop (TProgram::DeskTop; on the application itself with mfInsertInApp) and destroyed
// afterwards. Their titles and buttons are the program's German texts: "Warnung",
// "Fehler", "Information", "Best\x84tigung"; "~J~a", "~N~ein", "O~K~", "Abbruch".
//
// The message is a static text, left-aligned, 35 columns wide in the standard box (from
// column 3 to two columns before the right edge): "\r", "\n", "\r\n" and "\n\r" each
// break a line, a leading "\x03" centres the lines up to the next break, long lines wrap
// at word boundaries, and what does not fit into the box is cut off.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "framework/core/format_str.h"
#include "framework/core/geometry.h"

class TInputLine;

// The kind of message (the title), in the low two bits.
constexpr uint16_t mfWarning = 0x0000;
constexpr uint16_t mfError = 0x0001;
constexpr uint16_t mfInformation = 0x0002;
constexpr uint16_t mfConfirmation = 0x0003;
// Run the box on the application instead of the desktop (centred on the whole screen).
constexpr uint16_t mfInsertInApp = 0x0080;
// The buttons, in this order from left to right; the first present is the default.
constexpr uint16_t mfYesButton = 0x0100;
constexpr uint16_t mfNoButton = 0x0200;
constexpr uint16_t mfOKButton = 0x0400;
constexpr uint16_t mfCancelButton = 0x0800;
constexpr uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
constexpr uint16_t mfOKCancel = mfOKButton | mfCancelButton;

// Shows msg in a 40 x 9 box centred on the desktop; returns the command of the button
// chosen (cmYes, cmNo, cmOK, cmCancel), cmCancel for Esc, and cmCancel when no
// application runs.
uint16_t MessageBox(std::string_view msg, uint16_t options);
// The same with msg built by FormatStr from format and params.
uint16_t MessageBox(std::string_view format, std::initializer_list<TFormatArg> params, uint16_t options);
// The same in a box as wide as the desktop allows and as high as msg needs (at least the
// standard box), for a message with a long part such as a file name.
uint16_t MessageBoxFitting(std::string_view msg, uint16_t options);
// The same in the box bounds (in the desktop's coordinates).
uint16_t MessageBoxRect(const TRect& bounds, std::string_view msg, uint16_t options);

// Asks for a line of text in a 60 x 8 box titled title, centred on the desktop (wider when
// the label needs it): the label, an input line of at most limit characters starting
// with s, and the buttons "O~K~" and "Abbruch". Unless the answer is cmCancel, s receives
// the text typed. Returns cmOK or cmCancel (cmCancel as well when no application runs).
uint16_t InputBox(std::string_view title, std::string_view label, std::string& s, int limit);
// The same in the box bounds (in the desktop's coordinates).
uint16_t InputBoxRect(const TRect& bounds, std::string_view title, std::string_view label, std::string& s,
                      int limit);

// Makes the input line of every input box; the program installs its own line class here.
// The line's data record must be the classic one (maxLen + 1 bytes, NUL-terminated).
using TInputBoxLineFactory = TInputLine* (*)(const TRect& bounds, int maxLen);
extern TInputBoxLineFactory InputBoxLineFactory;
// The factory installed at start: a plain TInputLine.
TInputLine* DefaultInputBoxLine(const TRect& bounds, int maxLen);
