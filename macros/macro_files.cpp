/*
 * Manages the two macro record files. It opens and closes them together, and gives scoped access
 * that either borrows a running recording's open files or opens its own. It reads one macro's
 * events into a playback queue, finds a macro by name, and deletes a macro by rewriting both
 * files. Deletion gathers the surviving records in memory with renumbered Starts, writes them as
 * side files, keeps copies of the originals, then swaps the new files in by rename. Positions and
 * sizes count records, not bytes.
 */
#include "macros/macro_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/core/cp850.h"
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
    // An empty text means a plain failure, which the caller reports with its own numbered message.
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
        // The data file is closed so that both files are open or neither is.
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
    // A recording keeps both files open with the data file at its end; opening or closing them
    // here would disturb it.
    if (Recording) {
        shared_ = true;
        dataPos_ = MacroFile.Pos();
        indexPos_ = MacroIndexFile.Pos();
        // A negative position means the file cannot be used.
        ok_ = dataPos_ >= 0 && indexPos_ >= 0;
    } else {
        ok_ = OpenMacroFiles();
    }
}

TMacroFilesAccess::~TMacroFilesAccess()
{
    if (shared_) {
        // Putting the positions back lets the recording go on appending where it was.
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
    // With Start 100, Count 20 and a data file of 110 records, the range is [100,110), which is 10
    // events.
    range.First = std::max<int64_t>(r.Start, 0);
    // The sum is taken in int64_t so that Start plus Count cannot overflow int16_t.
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
    // k is the index record number; every record, the removed one included, goes into oldIndex.
    for (int64_t k = 0; !MacroIndexFile.Eof(); ++k) {
        if (!MacroIndexFile.Read(bytes.data())) return false;
        oldIndex.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (k == recordNo) continue;
        TMacroIndexRecord r = IndexFromBytes(bytes);
        TEventRange range = EventsOf(r, dataSize);
        // Copies of damaged, overlapping records cannot outgrow what Start addresses.
        range.End = std::min(range.End, range.First + (kMacroLastRecord + 1 - written));
        // The clamp keeps Start within int16_t once written reaches kMacroLastRecord.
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
    // Seek takes a record number; events appended before a failed read stay in queue.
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

int64_t FindMacro(const std::string& name)
{
    // -1 stands both for no such name and for an unreadable index.
    if (!MacroIndexFile.Seek(0)) return -1;
    TMacroIndexRecord r;
    // The first match wins, so a later record of the same name is never found here.
    for (int64_t k = 0; !MacroIndexFile.Eof() && ReadIndexRecord(r); ++k)
        if (r.Name == name) return k;
    return -1;
}

int (*MacroFileRename)(const char* from, const char* to) = ::rename;

namespace {
// Writes bytes as a new file name, replacing a leftover of ours first.
bool WriteNew(const std::string& name, std::string_view bytes)
{
    ::unlink(name.c_str());
    // A NewOnly write fails when the name exists, hence the unlink first.
    return WriteFileSafely(name, {bytes}, {.NewOnly = true}).Ok();
}

bool Rename(const std::string& from, const std::string& to)
{
    return MacroFileRename(from.c_str(), to.c_str()) == 0;
}
}  // namespace

bool RemoveMacroFromFiles(int64_t recordNo)
{
    std::string oldIndex;
    std::string newIndex;
    std::string newData;
    const bool collected = CollectWithout(recordNo, oldIndex, newIndex, newData);
    // The files are closed before their names are replaced by rename.
    CloseMacroFiles();
    if (!collected) return false;
    const std::string index = MacroIndexFileName(), data = MacroFileName();
    const std::string newIndexName = index + ".neu", newDataName = data + ".neu";
    const std::string oldIndexName = index + ".alt", oldDataName = data + ".alt";
    const auto cleanUp = [&] {
        for (const std::string* name : {&newIndexName, &newDataName, &oldIndexName, &oldDataName})
            ::unlink(name->c_str());
    };
    // Everything that can fail before the files change: both new files whole on the disk,
    // both old ones kept under a second name.
    struct stat st;
    // lstat does not follow links, so a link at either name counts as not regular and nothing
    // changes.
    const bool regular = ::lstat(index.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                         ::lstat(data.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // On any failure here, all four side names are removed and the originals stay untouched.
    if (!regular || !WriteNew(newIndexName, newIndex) || !WriteNew(newDataName, newData) ||
        !KeepCopyAs(index, oldIndexName) || !KeepCopyAs(data, oldDataName)) {
        cleanUp();
        return false;
    }
    bool done = false;
    // If this rename fails, done stays false and neither file has changed.
    if (Rename(newIndexName, index)) {
        done = Rename(newDataName, data);
        // The new index without its data: both old files back.
        if (!done && !Rename(oldIndexName, index)) {
            MessageBoxFitting("Die Makrodateien passen nicht mehr zusammen: " + index + " geh\x94rt nicht zu " + data +
                                  ". Die alte Indexdatei liegt als " + oldIndexName + " bereit.",
                              mfError | mfOKButton);
            ::unlink(newIndexName.c_str());
            ::unlink(newDataName.c_str());
            ::unlink(oldDataName.c_str());
            return false;
        }
    }
    // After success this removes the .alt copies; after a rollback it removes what is left beside.
    cleanUp();
    return done;
}
