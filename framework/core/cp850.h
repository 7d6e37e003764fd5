#pragma once
// Code page 850, the character set of all text in memory, in files and on the screen.
// Conversion happens only at the system boundary (arguments, file names, environment,
// console output, terminal input).
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode glyph the screen shows for a byte: the PC glyphs, including the control
// range 0x00-0x1F (0x0F is the sun, 0x1E/0x1F the triangles, 0x15 the section sign).
char32_t Cp850Glyph(uint8_t b);

// The Unicode character a byte stands for in text (control bytes stay control characters).
char32_t Cp850ToUnicode(uint8_t b);

// The byte for a Unicode character, or -1 when code page 850 has none. The PC glyphs of
// the control range are accepted as well (U+263C gives 0x0F).
int UnicodeToCp850(char32_t c);
// The byte that stands for a Unicode character in text, or -1: the exact inverse of
// Cp850ToUnicode, without the glyphs of the control range (U+263C gives -1, U+000F 0x0F),
// so that text read through it and written back through Cp850ToUnicode keeps every
// character.
int UnicodeTextToCp850(char32_t c);

// The plain form of a typographic character code page 850 lacks, for typed and pasted
// text: the dashes U+2013 U+2014 give "-", the quotation marks U+201C U+201D U+201E give
// '"', U+2018 U+2019 U+201A give "'", the ellipsis U+2026 gives "..."; empty for any
// other character.
std::string_view PlainTypographicForm(char32_t c);

// Text conversion at the system boundary.
std::string Cp850ToUtf8(std::string_view cp850);
// Characters that code page 850 lacks are dropped; malformed UTF-8 bytes are dropped too.
std::string Utf8ToCp850(std::string_view utf8);

// What a UTF-8 lead byte b starts: the number of continuation bytes that follow and the
// range the first of them must lie in (which rules out overlong forms, surrogates and code
// points above U+10FFFF), and the bits of the code point b carries. False for a byte that
// starts no sequence of several bytes (ASCII, a continuation byte, C0, C1, F5..FF).
bool Utf8SequenceStart(uint8_t b, int& continuation, uint8_t& low, uint8_t& high, char32_t& bits);

// File names are kept as the system gives them (bytes, mostly UTF-8) and converted only to
// be shown or when the user types one.
// The code page 850 form of a system name for showing it: each UTF-8 character as its
// byte, a character code page 850 cannot hold or a byte that is no UTF-8 as one 0xFE (the
// small black square). Only for showing: the result may name no file.
std::string NameForDisplay(std::string_view systemName);
// The system name of a name the user typed in code page 850 (its UTF-8 form).
inline std::string TypedName(std::string_view cp850) { return Cp850ToUtf8(cp850); }
// The system name of a name shown as shown: systemName itself when shown is its display
// form (so that a name shown with replacement glyphs still names its file), else the
// typed name.
std::string NameFromShown(std::string_view shown, std::string_view systemName);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t c);

// Upper case as the program uses it: a-z and the umlauts ä ö ü (0x84 0x94 0x81) become
// A-Z and Ä Ö Ü (0x8E 0x99 0x9A); every other byte stays.
uint8_t UpCaseUmlaut(uint8_t b);
std::string UpCaseUmlaut(std::string_view s);
