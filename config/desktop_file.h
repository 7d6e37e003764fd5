#pragma once
// The desktop file KLX.DSK: one record of 277 bytes for each editor window, front to
// back, without header or count.
//
//   offset 0    1 byte    length of the file name, 0..255 (0: an untitled text)
//          1    255       the file name as the system names it; bytes after it carry no meaning
//          256  8         reserved (written as zeros)
//          264  2 + 2     the window's left column and top row on the desktop
//          268  4         reserved (written as zeros)
//          272  2 + 2     the column right of and the row below the window
//          276  1         1 for the window that was selected, else 0
// Coordinates are signed 16-bit little-endian words.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/geometry.h"

constexpr size_t DesktopRecordSize = 277;
constexpr size_t MaxDesktopPath = 255;

struct TDesktopRecord {
    std::string FilePath;  // as the system names it; empty for an untitled text
    TRect WindowBounds;
    bool WasSelected = false;
    friend bool operator==(const TDesktopRecord&, const TDesktopRecord&) = default;
};

// The file's bytes. A name longer than MaxDesktopPath bytes cannot be kept and is never
// written cut (that would reopen another file, or create one): it is written as an empty
// one, so that the window comes back as an untitled text.
std::string DesktopFileBytes(const std::vector<TDesktopRecord>& records);
// The whole records of a file's bytes, in file order; an incomplete record at the end is
// dropped. A name's length byte is taken as it is, so the name may hold any bytes.
std::vector<TDesktopRecord> ParseDesktopFile(std::string_view bytes);

// Writes the records to path, replacing the file there only once the new
// one is complete. When that fails, the message 080 is shown and the old file stays as it
// was; false then.
bool SaveDesktopRecords(const std::string& path, const std::vector<TDesktopRecord>& records);
// The records of the file at path; none when it is missing or cannot be read. A damaged
// one (a read error, too large, or a record cut short, whose whole records still count)
// is kept as KLX.DSK.DEFEKT (config/damaged_file.h).
std::vector<TDesktopRecord> LoadDesktopRecords(const std::string& path);
