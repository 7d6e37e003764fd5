#include "framework/dialogs/file/file_info_pane.h"

#include <algorithm>

#include "framework/core/cp850.h"
#include "framework/core/format_str.h"
#include "framework/dialogs/file/file_dialog.h"

std::string TFileInfoPane::FileFormat = " %-12s %-9d %2d.%3s.%4d  %2d:%02d";
std::string TFileInfoPane::DirectoryFormat = " %-12s %-9s %2d.%3s.%4d  %2d:%02d";
std::string TFileInfoPane::DirectoryText = "Katalog";
std::array<std::string, 12> TFileInfoPane::MonthNames = {"Jan", "Feb", "M\x84r", "Apr", "Mai", "Jun",
                                                          "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

namespace {
constexpr int kNameColumns = 12;
constexpr uint8_t kCutMark = 0x10;
constexpr uint8_t kLeftMark = 0x11;

std::string Format(const TSearchRec& rec, const std::string& name)
{
    const TFileDateTime& t = rec.Time;
    // The month is clamped to 1..12 before indexing, so a zero month (as in an empty record) shows
    // the first name and 13 or more shows the last, never outside the array.
    const std::string& month = TFileInfoPane::MonthNames[static_cast<size_t>(std::clamp(t.Month, 1, 12) - 1)];
    // Directories show DirectoryText in the size column instead of a number; files use FileFormat
    // with rec.Size.
    if ((rec.Attr & faDirectory) != 0)
        return FormatStr(TFileInfoPane::DirectoryFormat,
                         {name, TFileInfoPane::DirectoryText, t.Day, month, t.Year, t.Hour, t.Minute});
    return FormatStr(TFileInfoPane::FileFormat, {name, rec.Size, t.Day, month, t.Year, t.Hour, t.Minute});
}
}  // namespace

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) { EventMask |= evBroadcast; }

const TPalette& TFileInfoPane::GetPalette() const
{
    static const TPalette palette = MakePalette({30});
    return palette;
}

// With a 12-column name the line is 42 cells wide (1+12+1+9+1+2+1+3+1+4+2+2+1+2), so only wider
// names can push it past width.
std::string TFileInfoPane::EntryLine(const TSearchRec& rec, int width)
{
    if (rec.Name.empty()) return {};
    const std::string shown = NameForDisplay(rec.Name);
    std::string line = Format(rec, shown);
    const int excess = static_cast<int>(line.size()) - width;
    // Only names wider than 12 are cut. A line that is too wide with a name of 12 columns or fewer
    // is returned as it is.
    if (excess > 0 && static_cast<int>(shown.size()) > kNameColumns) {
        // The name shrinks by exactly the excess but never below 12 columns, so a very narrow pane
        // can still get a line wider than width. Example: a 20-column name gives 50 cells, and at
        // width 45 the excess is 5, so keep is 15: 14 characters plus kCutMark, and the line is 45
        // cells.
        const int keep = std::max(kNameColumns, static_cast<int>(shown.size()) - excess);
        std::string name = shown.substr(0, static_cast<size_t>(keep - 1));
        name += static_cast<char>(kCutMark);
        line = Format(rec, name);
    }
    return line;
}

void TFileInfoPane::Draw()
{
    const uint8_t color = static_cast<uint8_t>(GetColor(1));
    TDrawBuffer b;

    std::string path;
    if (const auto* dialog = dynamic_cast<const TFileDialog*>(Owner))
        path = NameForDisplay(FExpand(dialog->Directory)) + dialog->WildCard;
    // Room is one less than the width because the text starts at column 1.
    const int room = std::max(0, Size.X - 1);
    // A path that is too long keeps its last room-1 bytes behind kLeftMark, room in all. Example:
    // Size.X 30 gives room 29, and a 40-byte path shows the mark plus its last 28 bytes.
    if (static_cast<int>(path.size()) > room && room > 0)
        path = static_cast<char>(kLeftMark) + path.substr(path.size() - static_cast<size_t>(room - 1));
    b.MoveChar(0, ' ', color, Size.X);
    b.MoveStr(1, path, color);
    WriteLine(0, 0, Size.X, 1, b);

    b.MoveChar(0, ' ', color, Size.X);
    b.MoveStr(0, EntryLine(FileBlock, Size.X), color);
    WriteLine(0, 1, Size.X, 1, b);

    b.MoveChar(0, ' ', color, Size.X);
    // The buffer was cleared just before, so every row from 2 down is written blank.
    if (Size.Y > 2) WriteLine(0, 2, Size.X, Size.Y - 2, b);
}

void TFileInfoPane::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    // Broadcasts without a record are ignored. The pane keeps its own copy of the entry rather
    // than the pointer the broadcast carries.
    if (event.What == evBroadcast && event.Command == cmFileFocused && event.InfoPtr != nullptr) {
        FileBlock = *static_cast<const TSearchRec*>(event.InfoPtr);
        DrawView();
    }
}
