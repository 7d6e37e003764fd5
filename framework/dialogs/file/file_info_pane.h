#pragma once
// TFileInfoPane: the information lines at the foot of the file dialog. Line 0 shows the
// dialog's expanded directory and wildcard; line 1 the entry focused in the file list
// (broadcast cmFileFocused): name, size or the directory mark, date and time, formatted
// with FileFormat or DirectoryFormat (FormatStr; the parameters are the name, the size or
// DirectoryText, the day, the month's name, the four-digit year, the hour 0..23 and the
// minute). The formats and names are the program's German ones and may be set.
//
// A name wider than its 12 columns widens its field; when the line would then not fit
// the pane, the name is cut and ends in "\x10" so that size, date and time stay in view.
// A path too long for line 0 shows its end, after "\x11".
//
// Palette: 1 text (the dialog's entry 30, the information pane).
#include <array>
#include <string>

#include "framework/system/directory.h"
#include "framework/views/view.h"

class TFileInfoPane : public TView {
public:
    explicit TFileInfoPane(const TRect& bounds);

    TSearchRec FileBlock;  // a copy of the focused entry; an empty name shows nothing

    static std::string FileFormat;       // " %-12s %-9d %2d.%3s.%4d  %2d:%02d"
    static std::string DirectoryFormat;  // " %-12s %-9s %2d.%3s.%4d  %2d:%02d"
    static std::string DirectoryText;    // "Katalog"
    static std::array<std::string, 12> MonthNames;  // "Jan" .. "Dez"

    void Draw() override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // Line 1 for rec, at most width cells where the name can give way; "" for no entry.
    static std::string EntryLine(const TSearchRec& rec, int width);
};
