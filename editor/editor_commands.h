#pragma once
// The editor's commands (150..196) and the file commands the editor handles. The
// framework's standard commands (cmCut 20 ... cmFind 82 ...) are in
// framework/core/commands.h.
#include <cstdint>

constexpr uint16_t cmFileSave = 32;
constexpr uint16_t cmFileSaveAs = 33;
constexpr uint16_t cmGotoLine = 85;
constexpr uint16_t cmFileSaveClose = 86;
// The "Dateiformat" dialog of the active text (text_form.h).
constexpr uint16_t cmFileForm = 221;

constexpr uint16_t cmEdPageEnd = 150;
constexpr uint16_t cmEdPageStart = 151;
constexpr uint16_t cmEdCharLeft = 152;
constexpr uint16_t cmEdCharRight = 153;
constexpr uint16_t cmEdWordLeft = 154;
constexpr uint16_t cmEdWordRight = 155;
constexpr uint16_t cmEdLineStart = 156;
constexpr uint16_t cmEdLineEnd = 157;
constexpr uint16_t cmEdLineUp = 158;
constexpr uint16_t cmEdLineDown = 159;
constexpr uint16_t cmEdPageUp = 160;
constexpr uint16_t cmEdPageDown = 161;
constexpr uint16_t cmEdTextStart = 162;
constexpr uint16_t cmEdTextEnd = 163;
constexpr uint16_t cmEdNewLine = 164;
constexpr uint16_t cmEdBackSpace = 165;
constexpr uint16_t cmEdDelChar = 166;
constexpr uint16_t cmEdDelWord = 167;
constexpr uint16_t cmEdDelStart = 168;
constexpr uint16_t cmEdDelEnd = 169;
constexpr uint16_t cmEdDelLine = 170;
constexpr uint16_t cmEdInsMode = 171;
constexpr uint16_t cmEdStartSelect = 172;
constexpr uint16_t cmEdHideSelect = 173;
constexpr uint16_t cmEdIndentMode = 174;
constexpr uint16_t cmEdUpdateTitle = 175;
constexpr uint16_t cmEdInsertDate = 176;
constexpr uint16_t cmEdInsertTime = 177;
constexpr uint16_t cmEdInsertFormFeed = 178;
constexpr uint16_t cmEdCharCode = 179;
constexpr uint16_t cmEdInsertEscape = 180;
constexpr uint16_t cmEdPrintText = 181;
constexpr uint16_t cmEdInsertVersion = 182;
constexpr uint16_t cmEdOpenWordFile = 183;
constexpr uint16_t cmEdInsertBraces = 185;
constexpr uint16_t cmEdInsertComment = 186;
constexpr uint16_t cmEdInsertPi = 187;
constexpr uint16_t cmEdWrapMode = 189;
constexpr uint16_t cmEdRedraw = 190;
constexpr uint16_t cmEdCenterLine = 191;
constexpr uint16_t cmEdRightMargin = 192;
constexpr uint16_t cmEdUmlautMode = 193;
constexpr uint16_t cmEdQuoteColorMode = 194;
constexpr uint16_t cmEdInsertRemark = 195;
constexpr uint16_t cmRedo = 196;  // makes the step undone last again

// The block, marker and paragraph commands of the WordStar keys (Ctrl-K W R V, Ctrl-Q B K
// P, Ctrl-K and Ctrl-Q with a digit, Ctrl-B B).
constexpr uint16_t cmEdWriteBlock = 200;      // write the block to a file
constexpr uint16_t cmEdReadFile = 201;        // read a file into the text at the cursor
constexpr uint16_t cmEdMoveBlock = 202;       // move the block to the cursor
constexpr uint16_t cmEdGotoBlockStart = 203;  // cursor to the start of the block
constexpr uint16_t cmEdGotoBlockEnd = 204;    // cursor to the end of the block
// The marker commands carry the marker's digit as InfoLong = digit + 1 when a key gave
// them; 0 (a menu) asks for the digit.
constexpr uint16_t cmEdSetMarker = 205;
constexpr uint16_t cmEdGotoMarker = 206;
constexpr uint16_t cmEdLastPosition = 207;  // back to the place before the last jump
constexpr uint16_t cmEdReflow = 208;        // wrap the paragraph anew at the right margin
