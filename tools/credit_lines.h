#pragma once
// The lines the about box scrolls when Alt-I is pressed there: a collection of strings
// that owns them, and the text itself.
#include <string>
#include <string_view>

#include "framework/core/collection.h"

class TCreditLines : public TCollection<std::string> {
public:
    TCreditLines(int limit, int delta) : TCollection<std::string>(limit, delta) {}

    // Appends a copy of s.
    void AddCreditLine(std::string_view s) { Insert(new std::string(s)); }
};

// The width of a credit line on the screen ("~" marks take no room).
constexpr int kCreditLineWidth = 40;
constexpr int kCreditLineCount = 62;

// Fills lines with the 62 credit lines, each 40 columns wide: twelve blank lines, the
// product's name drawn in four lines (12-15), "für OS/2" (16), then five sections with
// headings between "~" marks from line 19, and three blank lines at the end (59-61).
void AddCreditsText(TCreditLines& lines);
