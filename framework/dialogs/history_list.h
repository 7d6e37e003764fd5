#pragma once
// The history lists: for each history id (0..255) the strings lately entered into the
// input lines that carry that id, the most recent first. All lists share one store of
// HistorySize bytes, each string costing its length plus 3 (the classic record layout);
// when a new string does not fit, the oldest strings of all lists are dropped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The size of the shared store in bytes; a smaller value takes effect with the next
// HistoryAdd.
extern size_t HistorySize;
// The longest string a list keeps; longer ones are cut.
constexpr size_t kMaxHistoryString = 255;

// Puts str at the front of list id; an equal string in that list is removed first. An
// empty string is not recorded.
void HistoryAdd(uint8_t id, std::string_view str);
// The number of strings in list id.
int HistoryCount(uint8_t id);
// String index of list id (0 the most recent); "" when there is none.
std::string HistoryStr(uint8_t id, int index);
// Empties every list.
void ClearHistory();
