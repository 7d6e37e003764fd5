/*
 * Implements the directory-search service on POSIX calls: DOS masks, listings with classic
 * attributes, path expansion and splitting, the current directory, and single-call create, remove
 * and delete. ListDirectory reads each entry with readdir and matches the mask against the name
 * converted for display. It then fills in attributes through Describe and filters them against the
 * attributes asked for. Path checks build on FExpand, which relies on GetCurDir for relative
 * paths. Results are errno values or booleans, and the only exception handled is bad_alloc during
 * a listing.
 */
#include "framework/system/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <new>

#include "framework/core/cp850.h"
#include "framework/system/posix_file.h"

namespace {
// Characters IsValidFileName refuses in both the directory part and the final name.
constexpr std::string_view kIllegalNameChars = ";,=+<>|\"[]";

// Both sides of each comparison pass through UpCaseUmlaut, so case is ignored for the letters it
// maps.
uint8_t Fold(char c) { return UpCaseUmlaut(static_cast<uint8_t>(c)); }

// "*" and "?" matching with backtracking to the last star; linear in practice.
bool Glob(std::string_view name, std::string_view mask)
{
    size_t n = 0;
    size_t m = 0;
    size_t starMask = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == '?' || Fold(mask[m]) == Fold(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

// The path for a system call ("" stands for the current directory).
std::string Native(std::string_view path) { return path.empty() ? std::string(".") : std::string(path); }

TFileDateTime LocalDateTime(time_t t)
{
    TFileDateTime d;
    struct tm tm {};
    // If localtime_r fails, the default 1980-01-01 00:00:00 is returned.
    if (localtime_r(&t, &tm) == nullptr) return d;
    // struct tm counts years from 1900 and months from 0, hence the offsets.
    d.Year = tm.tm_year + 1900;
    d.Month = tm.tm_mon + 1;
    d.Day = tm.tm_mday;
    d.Hour = tm.tm_hour;
    d.Minute = tm.tm_min;
    d.Second = tm.tm_sec;
    return d;
}

bool IsDotOrDotDot(std::string_view name) { return name == "." || name == ".."; }

// Fills rec from the entry; false when nothing at all is known of it.
bool Describe(int dirFd, const dirent* entry, TSearchRec& rec)
{
    struct stat st {};
    // The first fstatat follows links. For a dangling link it fails and the link itself is
    // described, which makes it a system file. Both calls resolve the name relative to the
    // listing's open directory.
    bool known = fstatat(dirFd, entry->d_name, &st, 0) == 0 ||
                 fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    uint8_t attr = 0;
    if (known) {
        if (S_ISDIR(st.st_mode))
            attr = faDirectory;
        else if (S_ISREG(st.st_mode))
            attr = faArchive;
        else
            attr = faSysFile;
        // Only regular files report a size; directories and other kinds report 0.
        rec.Size = S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
        rec.Time = LocalDateTime(st.st_mtime);
    } else {
        // A directory that may be read but not searched names its entries without telling
        // more of them; the kind comes from the listing itself.
        if (entry->d_type == DT_DIR)
            attr = faDirectory;
        else if (entry->d_type == DT_REG)
            attr = faArchive;
        else if (entry->d_type == DT_UNKNOWN)
            return false;
        else
            attr = faSysFile;
        rec.Size = 0;
        rec.Time = TFileDateTime{};
    }
    if (entry->d_name[0] == '.' && !IsDotOrDotDot(entry->d_name)) attr |= faHidden;
    // AT_EACCESS checks write permission for the effective user. Any failure, a missing entry
    // included, marks the entry read-only.
    if (faccessat(dirFd, entry->d_name, W_OK, AT_EACCESS) != 0) attr |= faReadOnly;
    rec.Attr = attr;
    return true;
}

}  // namespace

bool IsWild(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool MatchesMask(std::string_view name, std::string_view mask)
{
    if (mask.empty()) return false;
    if (Glob(name, mask)) return true;
    if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*") return Glob(name, mask.substr(0, mask.size() - 2));
    if (mask.back() == '.' && name.find('.') == std::string_view::npos)
        return Glob(name, mask.substr(0, mask.size() - 1));
    return false;
}

int ListDirectory(std::string_view dir, std::string_view mask, uint8_t attr, std::vector<TSearchRec>& out)
{
    // Asking for volume labels alone succeeds with nothing appended.
    if (attr == faVolumeID) return 0;
    DIR* d = opendir(Native(dir).c_str());
    if (d == nullptr) return errno;
    // FExpand resolves dir against the current directory, so "", "/.." or a relative path that
    // reaches the root all count as the root, whose "." and ".." are skipped.
    const bool root = FExpand(dir) == "/";
    const uint8_t restricted = faHidden | faSysFile | faDirectory;
    int result = 0;
    try {
        for (;;) {
            // readdir answers null both at the end and on error; only an errno that became nonzero
            // tells them apart.
            errno = 0;
            const dirent* entry = readdir(d);
            if (entry == nullptr) {
                result = errno;
                break;
            }
            if (root && IsDotOrDotDot(entry->d_name)) continue;
            TSearchRec rec;
            rec.Name = entry->d_name;
            // The mask is typed in code page 850: it is matched against the name as shown.
            if (!MatchesMask(NameForDisplay(rec.Name), mask)) continue;
            if (!Describe(dirfd(d), entry, rec)) continue;
            // An entry is dropped when it has any of hidden, system or directory that attr does
            // not ask for, while read-only and archive never filter. With attr faHidden,
            // ".versteckt" (archive and hidden) passes, but ".config" (directory and hidden) does
            // not.
            if ((rec.Attr & restricted & ~attr) != 0) continue;
            out.push_back(std::move(rec));
        }
    } catch (const std::bad_alloc&) {
        result = ENOMEM;
    }
    closedir(d);
    return result;
}

std::string FExpand(std::string_view path)
{
    std::string full;
    // A relative or empty path is prefixed with the current directory, which GetCurDir gives with
    // a trailing "/". If that fails, "/" is used.
    if (path.empty() || path.front() != '/') {
        if (!GetCurDir(full)) full = "/";
    }
    full += path;
    // Noted before splitting, since the rebuilt result never ends in "/" on its own.
    const bool trailing = full.back() == '/';

    std::vector<std::string_view> parts;
    std::string_view rest(full);
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Empty parts from repeated or leading slashes are dropped, and so are "." parts. ".."
        // removes the previous part and at the root has nothing to remove. For "/a//b/./c/../d"
        // the parts end as a, b, d, giving "/a/b/d".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string result;
    for (std::string_view part : parts) {
        result += '/';
        result += part;
    }
    if (result.empty() || trailing) result += '/';
    return result;
}

void FSplit(std::string_view path, std::string& dir, std::string& name, std::string& ext)
{
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    dir.assign(path.substr(0, start));
    const std::string_view last = path.substr(start);
    const size_t dot = last.rfind('.');
    // A dot at index 0 belongs to the name, and ".." is a name, not "." with extension ".". A
    // final dot with nothing after it is an extension of its own, so "x." splits into "x" and ".".
    if (dot == std::string_view::npos || dot == 0 || last == "..") {
        name.assign(last);
        ext.clear();
    } else {
        name.assign(last.substr(0, dot));
        ext.assign(last.substr(dot));
    }
}

bool GetCurDir(std::string& dir)
{
    dir.clear();
    const std::string native = CurrentDirectory();
    // A deleted current directory reads as "(unreachable)..." or with " (deleted)"; only a
    // real absolute path counts.
    if (native.empty() || native.front() != '/') return false;
    dir = native;
    // The trailing "/" lets callers append a name directly, as FExpand does.
    if (dir.back() != '/') dir += '/';
    return true;
}

int SetCurDir(std::string_view dir)
{
    // Unlike in ListDirectory, an empty dir is refused here rather than taken as the current
    // directory.
    if (dir.empty()) return ENOENT;
    return chdir(Native(dir).c_str()) == 0 ? 0 : errno;
}

bool IsDirectory(std::string_view path)
{
    if (path.empty()) return false;
    struct stat st {};
    return stat(Native(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathValid(std::string_view path)
{
    std::string full = FExpand(path);
    if (full == "/") return true;
    // The root is answered first because dropping its "/" would leave nothing to stat.
    if (full.size() > 1 && full.back() == '/') full.pop_back();
    return IsDirectory(full);
}

bool IsValidFileName(std::string_view path)
{
    std::string dir, name, ext;
    FSplit(path, dir, name, ext);
    const std::string last = name + ext;
    if (last.empty() || last == "." || last == "..") return false;
    if (dir.find_first_of(kIllegalNameChars) != std::string::npos) return false;
    if (last.find_first_of(kIllegalNameChars) != std::string::npos) return false;
    // NAME_MAX limits one path component and is checked on the final name only.
    if (last.size() > NAME_MAX) return false;
    // A name without a directory part is relative to the current directory and is not checked
    // further.
    return dir.empty() || PathValid(dir);
}

int MakeDirectory(std::string_view path)
{
    if (path.empty()) return ENOENT;
    // The mode 0777 is reduced by the process umask.
    return mkdir(Native(path).c_str(), 0777) == 0 ? 0 : errno;
}

int RemoveDirectory(std::string_view path)
{
    if (path.empty()) return ENOENT;
    return rmdir(Native(path).c_str()) == 0 ? 0 : errno;
}

int DeleteFile(std::string_view path)
{
    if (path.empty()) return ENOENT;
    return unlink(Native(path).c_str()) == 0 ? 0 : errno;
}

// O_PATH needs no read permission on the directory, so even an unreadable current directory can be
// returned to. The path is kept as a fallback.
TSavedCurrentDirectory::TSavedCurrentDirectory()
    : fd_(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)), nativePath_(CurrentDirectory())
{
}

bool TSavedCurrentDirectory::Restore() const
{
    // fchdir through the descriptor comes first because it reaches the directory even after a
    // rename. chdir by the remembered name is tried only when that fails.
    if (fd_.Valid() && fchdir(fd_.Get()) == 0) return true;
    return !nativePath_.empty() && chdir(nativePath_.c_str()) == 0;
}
