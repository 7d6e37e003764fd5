#pragma once
// The directory-search service: directory listings with DOS masks and attributes, path
// names, the current directory, creating and removing directories and deleting files.
//
// Every name that crosses this interface is the file system's own name, bytes as the
// system gives them (mostly UTF-8, but any bytes but "/" and NUL); a name is converted to
// code page 850 only to be shown (NameForDisplay, framework/core/cp850.h), and a name the
// user typed is converted to the system's form (TypedName) before it comes here. So every
// name listed can be opened again by that name, whatever characters it holds. Paths use
// "/" and there are no drives: "/" is the one root. Failures are results (false, or an
// errno value), never exceptions.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/system/posix_file.h"

// File attributes with their classic values.
constexpr uint8_t faReadOnly = 0x01;
constexpr uint8_t faHidden = 0x02;
constexpr uint8_t faSysFile = 0x04;
constexpr uint8_t faVolumeID = 0x08;
constexpr uint8_t faDirectory = 0x10;
constexpr uint8_t faArchive = 0x20;
constexpr uint8_t faAnyFile = 0x3F;

// A moment in local time.
struct TFileDateTime {
    int Year = 1980;
    int Month = 1;  // 1..12
    int Day = 1;    // 1..31
    int Hour = 0;   // 0..23
    int Minute = 0;
    int Second = 0;
};

// One directory entry. Attributes as this system has them: faDirectory for directories;
// faHidden for names that begin with "." (not "." and ".." themselves); faReadOnly when
// the user may not write the entry; faSysFile for everything that is neither a regular
// file nor a directory (devices, pipes, sockets, dangling links), which a text editor
// must not open; faArchive for regular files. Links are followed.
struct TSearchRec {
    uint8_t Attr = 0;
    int64_t Size = 0;  // bytes
    TFileDateTime Time;  // last modification
    std::string Name;  // the system's name, without a directory
};

// Whether name matches mask with DOS semantics: "*" any run of characters (dots
// included), "?" exactly one character, a mask ending in ".*" also matches names without
// a dot: it matches whatever the mask without its ".*" matches (so "*.*" matches every
// name and "brief.*" also "brief"); a mask ending in a single "." also matches the names
// without a dot that match the rest ("*." the names without an extension). ASCII letters
// and the umlauts compare regardless of case. An empty mask matches nothing.
bool MatchesMask(std::string_view name, std::string_view mask);
// Whether s holds "*" or "?".
bool IsWild(std::string_view s);

// Appends the entries of directory dir ("" is the current directory) whose names, as
// shown, match mask (code page 850) to out, in the order the file system gives them. As the classic
// directory search does, entries with the hidden, system or directory attribute are
// listed only when attr asks for that attribute; ordinary files always are, and an attr
// of just faVolumeID lists nothing (there are no volume labels). "." and ".." count as
// directories and are listed except in the root. Returns 0, or the errno value of the
// failure (ENOENT, ENOTDIR, EACCES, ENOMEM ...); what was read before a failure stays in
// out.
int ListDirectory(std::string_view dir, std::string_view mask, uint8_t attr, std::vector<TSearchRec>& out);

// The full path of path: a relative path is taken against the current directory, "." and
// ".." parts are resolved (".." of the root stays the root), repeated "/" collapse. A
// trailing "/" is kept, and "" gives the current directory with a trailing "/".
std::string FExpand(std::string_view path);

// Splits path into its directory (up to and including the last "/"; may be empty), its
// name and its extension (from the last dot of the final part, the dot included; a dot
// that begins the final part belongs to the name, so ".profile" has no extension).
void FSplit(std::string_view path, std::string& dir, std::string& name, std::string& ext);

// The current directory with a trailing "/" ("/" for the root). False, with dir empty,
// when it cannot be determined.
bool GetCurDir(std::string& dir);
// Makes dir the current directory. Returns 0 or an errno value.
int SetCurDir(std::string_view dir);

// Whether path names an existing directory (links followed).
bool IsDirectory(std::string_view path);
// Whether path, expanded, is an existing directory; "/" always is (it takes the place of
// a valid drive).
bool PathValid(std::string_view path);
// Whether path is a name a file may be opened or created by: its directory part, when it
// has one, is a valid path, and neither the directory part nor the name holds one of
// ; , = + < > | " [ ]. An empty name or one longer than the file system allows is no
// valid name either.
bool IsValidFileName(std::string_view path);

// Each returns 0 or the errno value of the failure.
int MakeDirectory(std::string_view path);
int RemoveDirectory(std::string_view path);
int DeleteFile(std::string_view path);

// Remembers the current directory when constructed (even one that cannot be read) so that it can be made current again later.
class TSavedCurrentDirectory {
public:
    TSavedCurrentDirectory();

    // Makes the remembered directory current again; false when that fails.
    bool Restore() const;

private:
    TFileHandle fd_;          // an O_PATH descriptor of the directory, when it could be opened
    std::string nativePath_;  // the file system's name of it, as a second way back
};
