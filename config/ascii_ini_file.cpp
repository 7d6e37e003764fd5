/*
 * Reads the settings file into sections kept sorted by name, each holding entries sorted by key,
 * and answers lookups by binary search with CompareIniNames. Load reads the bytes through
 * TByteReader, splits lines at CR, LF or CR LF, stops at Ctrl-Z and passes each line to AddLine,
 * then stable-sorts each section's entries. WriteString changes memory and appends real changes to
 * changes_. Refresh compares the file's stat data with what Load saw, reloads and replays changes_
 * when it differs, refuses a link or a file that is not regular, keeps an unreadable file aside,
 * and then writes Text() whole.
 */
#include "config/ascii_ini_file.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/cp850.h"
#include "framework/system/file_service.h"
#include "framework/system/posix_file.h"

namespace {

constexpr char kCtrlZ = 0x1A;

// Only A-Z are folded; bytes above 0x7F stay as they are.
unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

bool NameLess(std::string_view a, std::string_view b) { return CompareIniNames(a, b) < 0; }

// Only the blank 0x20 is trimmed; a tab is part of a key or value.
std::string_view TrimBlanks(std::string_view s)
{
    size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    size_t last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

std::string_view Cut(std::string_view s) { return s.substr(0, TAsciiIniFile::MaxLength); }

// Reads a file in blocks and hands out its bytes one by one.
class TByteReader {
public:
    explicit TByteReader(int fd) : fd_(fd) {}
    // The next byte, or -1 at the end of the file or after a read fault (see Failed).
    int Get()
    {
        // The buffer is refilled only when it is used up; done_ stops any read after the end or a
        // fault.
        if (pos_ == len_) {
            if (done_) return -1;
            const ssize_t n = ReadSome(fd_, buf_, sizeof buf_);
            if (n <= 0) {
                // A return of 0 is the normal end of the file; only a negative one counts as a
                // fault.
                failed_ = n < 0;
                done_ = true;
                return -1;
            }
            pos_ = 0;
            len_ = static_cast<size_t>(n);
        }
        return static_cast<unsigned char>(buf_[pos_++]);
    }
    bool Failed() const { return failed_; }

private:
    int fd_;
    char buf_[16384];
    size_t pos_ = 0;
    size_t len_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace

int CompareIniNames(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = FoldAscii(static_cast<unsigned char>(a[i]));
        unsigned char cb = FoldAscii(static_cast<unsigned char>(b[i]));
        // Example: "Abc" against "abd" folds to 'c' < 'd' and gives -1; "ab" against "abc" matches
        // over two bytes and the shorter name comes first.
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

TAsciiIniFile::TAsciiIniFile(std::string fileName) : fileName_(std::move(fileName))
{
    try {
        Load();
    } catch (const std::bad_alloc&) {
        // A file too large for memory is treated as unreadable, and so never overwritten.
        sections_.clear();
        // Gives back the memory the partial load had taken, not only its contents.
        sections_.shrink_to_fit();
        loadFailed_ = true;
    }
}

TAsciiIniFile::~TAsciiIniFile() { Refresh(); }

TAsciiIniFile::TDiskState TAsciiIniFile::DiskState() const
{
    TDiskState state;
    struct stat st;
    // lstat describes a link itself, as Load's O_NOFOLLOW does. A missing file leaves every field
    // at its default, so a file missing at both checks compares equal.
    if (::lstat(fileName_.c_str(), &st) != 0) return state;
    state.Exists = true;
    state.Device = st.st_dev;
    state.Inode = st.st_ino;
    state.Size = st.st_size;
    state.Seconds = st.st_mtim.tv_sec;
    state.Nanoseconds = st.st_mtim.tv_nsec;
    return state;
}

void TAsciiIniFile::Load()
{
    // Taken before the open, so a change between the two shows up later as a differing state and
    // makes Refresh read the file again.
    loaded_ = DiskState();
    const std::string& path = fileName_;
    // Never through a symbolic link (someone else's file could be behind it), and only a
    // regular file: a FIFO or device is not waited for. Neither is replaced by Refresh.
    TFileHandle fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) {
        // A file that is simply not there is the normal first start.
        loadFailed_ = errno != ENOENT && errno != ENOTDIR;
        // With O_NOFOLLOW, ELOOP means the file itself is a symbolic link; it is remembered so
        // that Refresh refuses to write.
        if (errno == ELOOP) notRegular_ = ELOOP;
        return;
    }
    struct stat st;
    // fstat checks the descriptor that was opened, so the check applies to the very file being
    // read.
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        loadFailed_ = true;
        notRegular_ = ENXIO;
        return;
    }

    TByteReader in(fd.Get());
    std::string line;
    size_t current = std::string::npos;
    bool afterCr = false;  // a LF right after a CR belongs to the same line end
    int c;
    // Bytes after a Ctrl-Z are ignored.
    while ((c = in.Get()) >= 0 && c != kCtrlZ) {
        // Example: "a\r\nb" gives "a" at the CR, skips the LF because afterCr is set, and gives
        // "b" at the end. "a\n\nb" gives "a", then an empty line that AddLine drops.
        if (c == '\r' || (c == '\n' && !afterCr)) {
            AddLine(line, current);
            line.clear();
        } else if (c != '\n' && line.size() < MaxLength) {
            line += static_cast<char>(c);  // the rest of a longer line is skipped
        }
        afterCr = c == '\r';
    }
    AddLine(line, current);  // a last line without line end
    // After a read fault the lines read before it are kept, but the object counts as failed.
    loadFailed_ = in.Failed();
    fd.Close();

    // Entries were appended in file order; a stable sort keeps equal keys in that order.
    for (TSection& section : sections_) {
        std::stable_sort(section.Entries.begin(), section.Entries.end(),
                         [](const TEntry& a, const TEntry& b) { return NameLess(a.Key, b.Key); });
    }
}

void TAsciiIniFile::AddLine(std::string_view line, size_t& current)
{
    if (line.empty()) return;
    char first = line.front();
    if (first == '[') {
        std::string_view name = line.substr(1);
        // A header without ']' takes the rest of the line as its name; text after ']' is ignored.
        name = name.substr(0, name.find(']'));
        current = WriteToSection(name);
        return;
    }
    // A comment is recognised only by its first byte; a line that starts with a blank and then ';'
    // becomes an entry.
    if (first == ';' || first == '#' || first == '%') return;

    // Entries before any header go to the unnamed section "". It sorts first, and Text writes it
    // without a header.
    if (current == std::string::npos) current = WriteToSection("");
    size_t eq = line.find('=');
    std::string_view key = line.substr(0, eq);
    // A line without '=' becomes a key with an empty value.
    std::string_view value = eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
    sections_[current].Entries.push_back({std::string(TrimBlanks(key)), std::string(TrimBlanks(value))});
}

size_t TAsciiIniFile::ReadFromSection(std::string_view name) const
{
    // lower_bound relies on sections_ being sorted by CompareIniNames; WriteToSection keeps that
    // order by inserting at the same bound.
    auto it = std::lower_bound(sections_.begin(), sections_.end(), name,
                               [](const TSection& s, std::string_view n) { return NameLess(s.Name, n); });
    if (it != sections_.end() && CompareIniNames(it->Name, name) == 0) return it - sections_.begin();
    return std::string::npos;
}

size_t TAsciiIniFile::WriteToSection(std::string_view name)
{
    auto it = std::lower_bound(sections_.begin(), sections_.end(), name,
                               [](const TSection& s, std::string_view n) { return NameLess(s.Name, n); });
    if (it == sections_.end() || CompareIniNames(it->Name, name) != 0)
        it = sections_.insert(it, TSection{std::string(name), {}});
    return it - sections_.begin();
}

const TAsciiIniFile::TEntry* TAsciiIniFile::FindEntry(std::string_view section, std::string_view key) const
{
    size_t index = ReadFromSection(section);
    if (index == std::string::npos) return nullptr;
    const std::vector<TEntry>& entries = sections_[index].Entries;
    auto it = std::lower_bound(entries.begin(), entries.end(), key,
                               [](const TEntry& e, std::string_view k) { return NameLess(e.Key, k); });
    // With duplicate keys, lower_bound finds the first one, which the stable sort left in its file
    // position.
    if (it != entries.end() && CompareIniNames(it->Key, key) == 0) return &*it;
    return nullptr;
}

std::string TAsciiIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const
{
    const TEntry* entry = FindEntry(section, key);
    return std::string(entry ? std::string_view(entry->Value) : def);
}

bool TAsciiIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const
{
    const TEntry* entry = FindEntry(section, key);
    if (!entry) return def;
    // Example: "TRUE" and "true" give true; "1" or "yes" give def.
    if (CompareIniNames(entry->Value, TrueString) == 0) return true;
    if (CompareIniNames(entry->Value, FalseString) == 0) return false;
    return def;
}

void TAsciiIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    changed_ = true;
    // The comparison uses the cut forms, so a value that differs only beyond MaxLength is not
    // noted as a change.
    const TEntry* old = FindEntry(Cut(section), Cut(key));
    // Unchanged values are left out of changes_, so a replay in Refresh does not put an old value
    // over the user's edit of that key.
    if (old == nullptr || old->Value != Cut(value))
        changes_.push_back({std::string(Cut(section)), std::string(Cut(key)), std::string(Cut(value))});
    Put(section, key, value);
}

void TAsciiIniFile::Put(std::string_view section, std::string_view key, std::string_view value)
{
    section = Cut(section);
    key = Cut(key);
    value = Cut(value);
    std::vector<TEntry>& entries = sections_[WriteToSection(section)].Entries;
    auto it = std::lower_bound(entries.begin(), entries.end(), key,
                               [](const TEntry& e, std::string_view k) { return NameLess(e.Key, k); });
    // Of duplicate keys only the first is updated.
    if (it != entries.end() && CompareIniNames(it->Key, key) == 0)
        it->Value = value;
    else
        entries.insert(it, TEntry{std::string(key), std::string(value)});
}

void TAsciiIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? TrueString : FalseString);
}

std::string TAsciiIniFile::Text() const
{
    std::string text;
    for (const TSection& section : sections_) {
        if (!section.Name.empty()) {
            text += '[';
            text += section.Name;
            text += "]\r\n\r\n";
        }
        for (const TEntry& entry : section.Entries) {
            text += entry.Key;
            text += '=';
            text += entry.Value;
            text += "\r\n";
        }
        // Every section ends with an empty line, the unnamed one included.
        text += "\r\n";
    }
    return text;
}

bool TAsciiIniFile::Fail(std::string reason)
{
    lastError_ = "Die Einstellungen wurden nicht gespeichert: " + NameForDisplay(fileName_) + ": " + reason;
    return false;
}

bool TAsciiIniFile::Refresh()
{
    lastError_.clear();
    // With nothing written there is no disk access at all, even when the file has changed.
    if (!changed_) return true;
    try {
        note_.clear();
        if (!(DiskState() == loaded_)) {
            // Edited meanwhile (or made, or removed): that is the base, this run's changes
            // go over it.
            sections_.clear();
            loadFailed_ = false;
            notRegular_ = 0;
            Load();
            // The changes are replayed in their order, so the last write of a key wins.
            for (const TChange& c : changes_) Put(c.Section, c.Key, c.Value);
        }
        if (notRegular_ != 0)
            return Fail(notRegular_ == ELOOP ? "ist eine symbolische Verkn\x81pfung und wird nicht benutzt"
                                             : "ist keine gew\x94hnliche Datei und wird nicht benutzt");
        if (loadFailed_) {
            // Damaged: kept aside before the new file takes its place.
            const std::string kept = fileName_ + ".DEFEKT";
            // If the copy cannot be made, the unreadable file stays and nothing is written.
            if (!KeepCopyAs(fileName_, kept))
                return Fail("die Datei lie\xE1 sich beim Start nicht lesen und wird nicht \x81"
                            "berschrieben");
            note_ = "Die besch\x84" "digte Datei " + fileName_ + " wurde als " + kept + " aufbewahrt.";
        }

        const TFileWriteResult result = WriteFileSafely(fileName_, {Text()}, {.NoFollow = true});
        if (!result.Ok()) return Fail(FileWriteErrorText(result));
        changed_ = false;
        loadFailed_ = false;
        changes_.clear();
        // Taken after the write, so that a later Refresh in this run does not mistake the
        // program's own file for an edit.
        loaded_ = DiskState();
        return true;
    } catch (const std::bad_alloc&) {
        // The destructor calls this: nothing may escape, not even a failed message.
        try {
            lastError_ = "Die Einstellungen wurden nicht gespeichert: zu wenig Speicher";
        } catch (const std::bad_alloc&) {
            // Assigning the message can fail as well; LastError is then left empty.
            lastError_.clear();
        }
        return false;
    }
}
