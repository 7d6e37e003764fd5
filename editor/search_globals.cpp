/*
 * Holds the search and replacement texts that all editors share, and copies them between these
 * strings and fixed-size dialog record fields, cut to MaxSearchTextLength bytes.
 */
#include "editor/search_globals.h"

#include <algorithm>
#include <cstring>

std::string SearchText;
std::string ReplacementText;

std::string SearchTextFromRecord(const char* field)
{
    return std::string(field, strnlen(field, MaxSearchTextLength));
}

void SearchTextToRecord(const std::string& text, char* field)
{
    const std::size_t n = std::min(text.size(), MaxSearchTextLength);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}
