/*
 * Turns desktop records into the 277-byte file layout and back, and saves and loads them through a
 * file. DesktopFileBytes and ParseDesktopFile are pure conversions between records and bytes.
 * SaveDesktopRecords adds the safe write and message 080. LoadDesktopRecords adds size and read
 * checks and hands damaged files to KeepDamagedFile. The offset constants below are shared by the
 * writer and the reader, so both follow one layout.
 */
#include "config/desktop_file.h"

#include "config/damaged_file.h"

#include "framework/core/stream.h"
#include "framework/dialogs/message_box.h"
#include "framework/system/file_service.h"

namespace {
// Larger files are no desktop this program wrote (a record per window, at most a few
// hundred windows); they are not read.
constexpr int64_t kMaxDesktopFile = 1 << 20;

// The fields of a record (see the header), each placed after the one before.
constexpr size_t kCornerSize = 2 * sizeof(int16_t);  // a column and a row
constexpr size_t kReservedAfterName = 8;
constexpr size_t kReservedAfterTopLeft = 4;
// Worked: 1 + 255 + 8 = 264, then 264 + 4 + 4 = 272 and 272 + 4 = 276, so the selection byte is
// the last of 277, which the static_assert checks.
constexpr size_t kTopLeftAt = 1 + MaxDesktopPath + kReservedAfterName;
constexpr size_t kBottomRightAt = kTopLeftAt + kCornerSize + kReservedAfterTopLeft;
constexpr size_t kSelectedAt = kBottomRightAt + kCornerSize;
static_assert(kSelectedAt + 1 == DesktopRecordSize);
}  // namespace

std::string DesktopFileBytes(const std::vector<TDesktopRecord>& records)
{
    TMemoryStream s;
    for (const TDesktopRecord& r : records) {
        // A name over 255 bytes becomes empty, so its length always fits the single length byte
        // written below.
        const std::string path = r.FilePath.size() <= MaxDesktopPath ? r.FilePath : std::string();
        // The field is padded with zeros to 255 bytes, so every record has the same size whatever
        // the name's length.
        std::string name(MaxDesktopPath, '\0');
        name.replace(0, path.size(), path);
        s.WriteByte(static_cast<uint8_t>(path.size()));
        s.Write(name.data(), name.size());
        s.Write(std::string(kReservedAfterName, '\0').data(), kReservedAfterName);
        s.WriteInteger(static_cast<int16_t>(r.WindowBounds.A.X));
        s.WriteInteger(static_cast<int16_t>(r.WindowBounds.A.Y));
        s.Write(std::string(kReservedAfterTopLeft, '\0').data(), kReservedAfterTopLeft);
        s.WriteInteger(static_cast<int16_t>(r.WindowBounds.B.X));
        s.WriteInteger(static_cast<int16_t>(r.WindowBounds.B.Y));
        s.WriteByte(r.WasSelected ? 1 : 0);
    }
    return s.Bytes();
}

std::vector<TDesktopRecord> ParseDesktopFile(std::string_view bytes)
{
    std::vector<TDesktopRecord> records;
    // Only whole records are read: with 654 bytes the loop runs at 0 and 277 and then stops, since
    // 554 + 277 > 654.
    for (size_t at = 0; at + DesktopRecordSize <= bytes.size(); at += DesktopRecordSize) {
        TMemoryStream s(bytes.substr(at, DesktopRecordSize));
        TDesktopRecord r;
        const uint8_t length = s.ReadByte();
        r.FilePath.resize(MaxDesktopPath);
        s.Read(r.FilePath.data(), MaxDesktopPath);
        // The name is cut back to the length byte (0..255), so any bytes after it in the field are
        // ignored.
        r.FilePath.resize(length);
        // Seeking to each field's offset skips the reserved bytes without looking at them.
        s.Seek(kTopLeftAt);
        r.WindowBounds.A.X = s.ReadInteger();
        r.WindowBounds.A.Y = s.ReadInteger();
        s.Seek(kBottomRightAt);
        r.WindowBounds.B.X = s.ReadInteger();
        r.WindowBounds.B.Y = s.ReadInteger();
        s.Seek(kSelectedAt);
        r.WasSelected = s.ReadByte() != 0;
        records.push_back(std::move(r));
    }
    return records;
}

bool SaveDesktopRecords(const std::string& path, const std::vector<TDesktopRecord>& records)
{
    const TFileWriteResult result = WriteFileSafely(path, {DesktopFileBytes(records)}, {.NoFollow = true});
    if (result.Ok()) return true;
    const std::string refused = RefusedFileText(path, result);
    // When RefusedFileText gives no text, the plain 080 message shows; otherwise the refusal text
    // follows the headline in a box sized to fit.
    if (refused.empty())
        MessageBox("Kann Arbeitsoberfl\x84" "che nicht speichern!\n\rFehler Nummer 080", mfError | mfOKButton);
    else
        MessageBoxFitting("Kann Arbeitsoberfl\x84" "che nicht speichern!\n\r" + refused, mfError | mfOKButton);
    return false;
}

std::vector<TDesktopRecord> LoadDesktopRecords(const std::string& path)
{
    TDosStream file(path, stOpenRead | stRegularOnly);
    if (file.Status != stOk) return {};
    const int64_t size = file.GetSize();
    // An empty file is a desktop with no windows, not a damaged file, so no note is made.
    if (size == 0) return {};
    // A negative size, or one above 1 MiB, is never read; the file is kept as damaged instead.
    if (size < 0 || size > kMaxDesktopFile) {
        KeepDamagedFile(path);
        return {};
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    file.Read(bytes.data(), bytes.size());
    if (file.Status != stOk) {
        KeepDamagedFile(path);
        return {};
    }
    // The whole records of a file cut short are used all the same.
    if (size % static_cast<int64_t>(DesktopRecordSize) != 0) KeepDamagedFile(path);
    return ParseDesktopFile(bytes);
}
