/*
 * Creates a uniquely named directory open to all users, writes and lists files in it, and in the
 * destructor restores the saved current directory, unlocks every subdirectory and removes the
 * whole tree. The free helpers read, write and inspect single files. Write failures show up in
 * their return values and none of them throws on an I/O error, except where std::filesystem calls
 * without an error_code may.
 */
#include "framework/testing/temp_directory.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

TTempDirectory::TTempDirectory()
{
    std::string pattern = (fs::temp_directory_path() / "klx-test-XXXXXX").string();
    // mkdtemp replaces the six X in place inside pattern's buffer, so pattern then holds the real
    // name; failing to create it ends the process.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    // mkdtemp creates the directory for its owner only; all permissions let a child that dropped
    // root reach it.
    fs::permissions(path_, fs::perms::all);
}

TTempDirectory::~TTempDirectory()
{
    // The current directory is restored before removal, so the process does not sit inside the
    // tree being deleted.
    saved_.Restore();
    std::error_code ec;
    // Locked directories are opened again first so that they can be removed.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    // Subdirectories are unlocked as the iterator reaches them, so it can then descend into them;
    // ones it still cannot enter are skipped rather than reported.
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Symlinks are not followed, so permissions outside the tree are never changed.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    // Every error goes into ec and is ignored, so the destructor never throws.
    fs::remove_all(path_, ec);
}

fs::path TTempDirectory::File(const std::string& name, std::string_view content) const
{
    const fs::path p = path_ / name;
    WriteWholeFile(p, content);
    return p;
}

fs::path TTempDirectory::Directory(const std::string& name) const
{
    const fs::path p = path_ / name;
    fs::create_directories(p);
    // Only the last directory of the path gets all permissions; parents created on the way keep
    // their default mode.
    fs::permissions(p, fs::perms::all);
    return p;
}

std::vector<std::string> TTempDirectory::Names(const std::string& below) const
{
    std::vector<std::string> names;
    std::error_code ec;
    // With ec, a missing or unreadable directory gives an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(path_ / below, ec)) names.push_back(entry.path().filename().string());
    // Sorting makes the result independent of the file system's listing order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteWholeFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    // Checked after close so that a failure when the buffer is flushed also counts.
    return out.good();
}

mode_t FileMode(const fs::path& path)
{
    struct stat st {};
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

bool SetModified(const fs::path& p, int year, int month, int day, int hour, int minute)
{
    struct tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // -1 lets mktime decide whether daylight saving time applies, so the moment is read as local
    // wall-clock time.
    tm.tm_isdst = -1;
    const time_t t = mktime(&tm);
    // The access time and the modification time are both set to t.
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    return utimensat(AT_FDCWD, p.c_str(), times, 0) == 0;
}
