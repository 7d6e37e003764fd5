#include "macros/macro_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "framework/core/cp850.h"
#include "framework/dialogs/message_box.h"

TRecordFile MacroFile(kMacroEventSize);
TRecordFile MacroIndexFile(kMacroIndexSize);

std::string MacroFileName() { return MacroBaseName + ".MAC"; }
std::string MacroIndexFileName() { return MacroBaseName + ".NDX"; }

bool OpenMacroFiles()
{
    if (!MacroFile.OpenOrCreate(MacroFileName())) {
        MessageBox("Kann Makrodatei nicht \x94" "ffnen bzw. erstellen.\r\nFehler Nummer 093", mfError | mfOKButton);
        return false;
    }
    if (!MacroIndexFile.OpenOrCreate(MacroIndexFileName())) {
        MacroFile.Close();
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

// Writes bytes as the whole new content of the macro file target: first to the temporary
// file temporaryName beside it, flushed to the disk, which then takes target's name in one
// step (a rename over it), so that target is the old file or the new one, never a part of
// either. A failure removes the temporary file. Names are code page 850.
bool WriteMacroFile(const std::string& target, const char* temporaryName, const std::string& bytes)
{
    const std::string to = Cp850ToUtf8(target);
    const size_t slash = to.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : to.substr(0, slash + 1);
    const std::string from = dir + temporaryName;
    const int fd = ::open(from.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put > 0)
            done += static_cast<size_t>(put);
        else if (put < 0 && errno == EINTR)
            continue;
        else
            ok = false;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(from.c_str(), to.c_str()) == 0;
    if (!ok) {
        ::unlink(from.c_str());
        return false;
    }
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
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
    if (!collected || !WriteMacroFile(MacroIndexFileName(), "TEMP.NDX", newIndex)) return false;
    if (WriteMacroFile(MacroFileName(), "TEMP.MAC", newData)) return true;
    // The old index fits the old data again.
    WriteMacroFile(MacroIndexFileName(), "TEMP.NDX", oldIndex);
    return false;
}
