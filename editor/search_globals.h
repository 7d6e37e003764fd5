#pragma once
// The search settings all editors share: Ctrl-L in any window repeats the search or
// replacement set up last, in whichever window that was. The option bits live in
// EditorFlags (editor_flags.h).
#include <cstddef>
#include <string>

// The longest search or replacement text (the dialogs' input lines hold as many).
constexpr std::size_t MaxSearchTextLength = 80;

// Code page 850 bytes, at most MaxSearchTextLength of them; both empty at start.
extern std::string SearchText;
extern std::string ReplacementText;

// The text of a dialog record's string field: up to its NUL, at most
// MaxSearchTextLength bytes (a record filled without a NUL is cut there).
std::string SearchTextFromRecord(const char* field);
// Copies text into a record field of MaxSearchTextLength + 1 bytes, cut to fit and
// NUL-terminated.
void SearchTextToRecord(const std::string& text, char* field);
