#pragma once
// Numbers typed into the editor's small dialogs (go-to, right margin, character code).
#include <cstddef>
#include <optional>

// The value of the text in a dialog record's field of up to maxLength bytes (ending at
// its NUL): blanks around the number are ignored, then an optional sign and decimal
// digits; with allowHex, "$" and hexadecimal digits instead (as in "$41"). Empty text,
// any other character, or a value beyond 32 bits gives nullopt.
std::optional<long> ParseNumberField(const char* field, std::size_t maxLength, bool allowHex);
