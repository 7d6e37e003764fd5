#include "macros/macro_files.h"

#include <algorithm>
#include <string>

#include "framework/dialogs/message_box.h"
#include "framework/system/file_service.h"

TRecordFile MacroFile(kMacroEventSize);
TRecordFile MacroIndexFile(kMacroIndexSize);

std::string MacroFileName() { return MacroBaseName + ".MAC"; }
std::string MacroIndexFileName() { return MacroBaseName + ".NDX"; }

namespace {
// A macro file that is a link or no regular file is refused with a message naming it.
bool ToldRefused(const TRecordFile& file, const std::string& name)
{
    const std::string refused = RefusedFileText(name, file.OpenError());
    if (!refused.empty()) MessageBoxFitting(refused, mfError | mfOKButton);
    return !refused.empty();
}
}  // namespace

bool OpenMacroFiles()
{
    if (!MacroFile.OpenOrCreate(MacroFileName())) {
        if (ToldRefused(MacroFile, MacroFileName())) return false;
        MessageBox("Kann Makrodatei nicht \x94" "ffnen bzw. erstellen.\r\nFehler Nummer 093", mfError | mfOKButton);
        return false;
    }
    if (!MacroIndexFile.OpenOrCreate(MacroIndexFileName())) {
        MacroFile.Close();
        if (ToldRefused(MacroIndexFile, MacroIndexFileName())) return false;
        MessageBox("Kann Makro-Indexdatei nicht \x94" "ffnen bzw. erstellen.\r\nFehler Nummer 094", mfError | mfOKButton);
        return false;
    }
    return true;
}

void CloseMacroFiles()
{
    MacroFile.Close();
    MacroIndexFile.Close();
}

TMacroFilesAccess::TMacroFilesAccess()
{
    if (Recording) {
        shared_ = true;
        dataPos_ = MacroFile.Pos();
        indexPos_ = MacroIndexFile.Pos();
        ok_ = dataPos_ >= 0 && indexPos_ >= 0;
    } else {
        ok_ = OpenMacroFiles();
    }
}

TMacroFilesAccess::~TMacroFilesAccess()
{
    if (shared_) {
        MacroFile.Seek(dataPos_);
        MacroIndexFile.Seek(indexPos_);
    } else {
        CloseMacroFiles();
    }
}

namespace {
// The part of the data file [first, end) that the index record's events occupy, cut to
// the records the file holds.
struct TEventRange {
    int64_t First = 0;
    int64_t End = 0;
    int64_t Count() const { return End - First; }
};

TEventRange EventsOf(const TMacroIndexRecord& r, int64_t dataSize)
{
    TEventRange range;
    range.First = std::max<int64_t>(r.Start, 0);
    range.End = std::min<int64_t>(int64_t{r.Start} + r.Count, dataSize);
    if (range.End < range.First) range.End = range.First;
    return range;
}

bool ReadIndexRecord(TMacroIndexRecord& r)
{
    TMacroIndexBytes bytes{};
    if (!MacroIndexFile.Read(bytes.data())) return false;
    r = IndexFromBytes(bytes);
    return true;
}

// The macro files' contents without the macro of index record recordNo (see
// RemoveMacroFromFiles), and the old index as read; false when a file cannot be read.
bool CollectWithout(int64_t recordNo, std::string& oldIndex, std::string& newIndex, std::string& newData)
{
    const int64_t dataSize = MacroFile.Size();
    if (dataSize < 0 || !MacroIndexFile.Seek(0)) return false;
    int64_t written = 0;
    TMacroIndexBytes bytes{};
    TMacroEventRecord event;
    for (int64_t k = 0; !MacroIndexFile.Eof(); ++k) {
        if (!MacroIndexFile.Read(bytes.data())) return false;
        oldIndex.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (k == recordNo) continue;
        TMacroIndexRecord r = IndexFromBytes(bytes);
        TEventRange range = EventsOf(r, dataSize);
        // Copies of damaged, overlapping records cannot outgrow what Start addresses.
        range.End = std::min(range.End, range.First + (kMacroLastRecord + 1 - written));
        r.Start = static_cast<int16_t>(std::min<int64_t>(written, kMacroLastRecord));
        r.Count = static_cast<int16_t>(range.Count());
        const TMacroIndexBytes out = IndexToBytes(r);
        newIndex.append(reinterpret_cast<const char*>(out.data()), out.size());
        if (range.Count() > 0 && !MacroFile.Seek(range.First)) return false;
        for (int64_t i = 0; i < range.Count(); ++i) {
            if (!MacroFile.Read(event.Bytes.data())) return false;
            newData.append(reinterpret_cast<const char*>(event.Bytes.data()), event.Bytes.size());
        }
        written += range.Count();
    }
    // Eof also answers true for a file that failed.
    return MacroIndexFile.Size() >= 0;
}
}  // namespace

bool LoadMacro(int64_t recordNo, TMacroQueue& queue)
{
    TMacroIndexRecord r;
    if (recordNo < 0 || !MacroIndexFile.Seek(recordNo) || !ReadIndexRecord(r)) return false;
    const TEventRange range = EventsOf(r, MacroFile.Size());
    if (range.Count() > 0 && !MacroFile.Seek(range.First)) return false;
    for (int64_t i = 0; i < range.Count(); ++i) {
        auto event = std::make_unique<TMacroEventRecord>();
        if (!MacroFile.Read(event->Bytes.data())) return false;
        queue.Put(std::move(event));
    }
    return true;
}

bool RemoveMacroFromFiles(int64_t recordNo)
{
    std::string oldIndex;
    std::string newIndex;
    std::string newData;
    const bool collected = CollectWithout(recordNo, oldIndex, newIndex, newData);
    CloseMacroFiles();
    if (!collected || !WriteFileSafely(MacroIndexFileName(), {newIndex}, {.NoFollow = true}).Ok()) return false;
    if (WriteFileSafely(MacroFileName(), {newData}, {.NoFollow = true}).Ok()) return true;
    // The old index fits the old data again.
    WriteFileSafely(MacroIndexFileName(), {oldIndex}, {.NoFollow = true});
    return false;
}
