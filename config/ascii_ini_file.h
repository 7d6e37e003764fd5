#pragma once
// The settings file KLX.INI: a text file of "[section]" headers and "key=value" lines, read
// whole at construction into memory and written back whole by Refresh (and so by the
// destructor) when something was written.
//
// All strings are code page 850 bytes, except the file name, which is the file system's
// own name (framework/system/directory.h), as the program holds every other name.
//
// Names (sections and keys) are compared with only the 26 ASCII letters folded; every other
// byte counts as it is, so "\x8E" (Ä) and "\x84" (ä) are different names. A name is found in
// whatever letter case it is asked for, and keeps the spelling under which it was first
// stored.
//
// Two entries with the same key in one section can only come from the file; both are kept and
// written back, in the order the file had them. ReadString, ReadBool and WriteString use the
// first of them, the one that comes first in the file (and in the rewritten file); the later
// one is never read or changed, only carried along.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Compares two names as the settings file does: byte by byte as unsigned values after folding
// A-Z to a-z, a name that is a prefix of a longer one first. Returns <0, 0 or >0.
int CompareIniNames(std::string_view a, std::string_view b);

class TAsciiIniFile {
public:
    // The texts that stand for the two boolean values; read back in any case of letters.
    static constexpr std::string_view TrueString = "True";
    static constexpr std::string_view FalseString = "False";
    // A line of the file, and so every name and value, holds at most this many bytes.
    static constexpr std::size_t MaxLength = 255;

    // Loads the file. A file that is missing, is no regular file or cannot be read gives an
    // empty object (or what could be read up to a read fault); nothing is reported here. A
    // symbolic link is not followed, and neither it nor a file that is no regular file is
    // ever replaced (Refresh fails, naming why).
    explicit TAsciiIniFile(std::string fileName);
    // Writes the file if anything was written (Refresh) and prints nothing: a caller that
    // wants to report a failure calls Refresh itself first and shows LastError().
    ~TAsciiIniFile();

    // One object per file; a copy would write the file twice.
    TAsciiIniFile(const TAsciiIniFile&) = delete;
    TAsciiIniFile& operator=(const TAsciiIniFile&) = delete;

    // The value of the first entry with this key, or def when the section or key is missing.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // True for a value equal to TrueString, false for FalseString (compared as names);
    // def for any other value and for a missing section or key.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // Sets the value of the first entry with this key, or inserts a new entry (and section)
    // at its sorted place. Marks the object changed even when the value stays the same; a
    // value that differs is noted as a change of this run (see Refresh).
    // Section, key and value are cut to MaxLength bytes, as a line of the file holds them.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // When something was written, replaces the file on disk by Text(). Returns true when
    // there was nothing to write or the file was written; false with LastError() set when
    // the old file was left as it was. The file is replaced whole by WriteFileSafely
    // (framework/system/file_service.h, without backup and without writing in place): a
    // symbolic link stays and the file it points to is replaced, the permission bits are
    // kept, and a file the user may not write, or that is no regular file, is not replaced.
    // Nor is a file that existed but could not be read at construction (its contents would
    // be lost): such a damaged file is first kept as NAME.DEFEKT (Note tells). A file that
    // changed on disk since it was read (the user edited it) is read again first, and this
    // run's changes are put over it, so that nothing the user wrote is lost. After a
    // success the object counts as unchanged, so the destructor does not write it a second
    // time.
    bool Refresh();
    // Why the last Refresh failed, as one line of text (code page 850) naming the file;
    // empty after a successful one.
    const std::string& LastError() const { return lastError_; }
    // What the last Refresh has to tell besides (a damaged file kept as NAME.DEFEKT), as
    // one line naming the file; empty when nothing.
    const std::string& Note() const { return note_; }

    bool Changed() const { return changed_; }
    const std::string& FileName() const { return fileName_; }

    // The whole file as Refresh writes it: each section in sorted order, a named one as
    // "[name]" and an empty line, then its "key=value" lines in sorted order, then an empty
    // line; every line ends in CR LF. Comments and blank lines of the file read are gone.
    std::string Text() const;

private:
    struct TEntry {
        std::string Key;
        std::string Value;
    };
    struct TSection {
        std::string Name;
        std::vector<TEntry> Entries;
    };

    void Load();
    // The file's identity and time as Load found it, or as Refresh wrote it.
    struct TDiskState {
        bool Exists = false;
        unsigned long long Device = 0, Inode = 0;
        long long Size = 0, Seconds = 0, Nanoseconds = 0;
        bool operator==(const TDiskState&) const = default;
    };
    TDiskState DiskState() const;
    // Sets a value without noting it as this run's change (Load's replay).
    void Put(std::string_view section, std::string_view key, std::string_view value);
    // One line of the file; current is the index of the section entries go to (npos: none).
    void AddLine(std::string_view line, std::size_t& current);
    // The index of the section of this name, or npos (ReadFromSection never creates one).
    std::size_t ReadFromSection(std::string_view name) const;
    // The index of the section of this name, created empty at its sorted place when missing.
    std::size_t WriteToSection(std::string_view name);
    // The first entry with this key in that section, or null.
    const TEntry* FindEntry(std::string_view section, std::string_view key) const;
    // Sets LastError() to a line naming the file and the reason; returns false.
    bool Fail(std::string reason);

    std::string fileName_;
    std::vector<TSection> sections_;  // sorted by name; no two with equal names
    bool changed_ = false;
    bool loadFailed_ = false;  // the file exists but reading it failed
    int notRegular_ = 0;       // ELOOP: the file was a symbolic link; ENXIO: no regular file
    std::string lastError_;
    TDiskState loaded_;
    // The values this run changed, in order, to be put over the file's again when someone
    // edited it meanwhile.
    struct TChange {
        std::string Section, Key, Value;
    };
    std::vector<TChange> changes_;
    std::string note_;
};
