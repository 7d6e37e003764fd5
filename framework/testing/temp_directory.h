#pragma once
// The tests' one temporary directory: a fresh directory below the system's temporary
// directory, open to every user (so that a child process that gave up root can still reach
// it), removed with everything in it at the end, also where a test took permissions away.
// The current directory is put back as it was, too.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "framework/system/directory.h"

class TTempDirectory {
public:
    TTempDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "klx-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
        std::filesystem::permissions(path_, std::filesystem::perms::all);
    }
    ~TTempDirectory()
    {
        namespace fs = std::filesystem;
        saved_.Restore();
        std::error_code ec;
        // Locked directories are opened again first so that they can be removed.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(path_, ec);
    }
    TTempDirectory(const TTempDirectory&) = delete;
    TTempDirectory& operator=(const TTempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path with a trailing "/" (the temporary directory's name is plain ASCII, so it is
    // the same in code page 850).
    std::string Dir() const { return path_.string() + "/"; }
    // The full name of a name in the directory.
    std::string operator/(std::string_view name) const { return Dir() + std::string(name); }

    // A file below the directory (the name in the file system's UTF-8), with content.
    std::filesystem::path File(const std::string& name, std::string_view content = "") const
    {
        const std::filesystem::path p = path_ / name;
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << content;
        return p;
    }
    // A directory below it, open to every user.
    std::filesystem::path Directory(const std::string& name) const
    {
        const std::filesystem::path p = path_ / name;
        std::filesystem::create_directories(p);
        std::filesystem::permissions(p, std::filesystem::perms::all);
        return p;
    }
    // The names in the directory, or in a directory below it, sorted.
    std::vector<std::string> Names(const std::string& below = "") const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_ / below, ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    TSavedCurrentDirectory saved_;
    std::filesystem::path path_;
};

// The whole content of a file; empty when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets the modification time of p to a moment of local time.
inline bool SetModified(const std::filesystem::path& p, int year, int month, int day, int hour, int minute)
{
    struct tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    const time_t t = mktime(&tm);
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    return utimensat(AT_FDCWD, p.c_str(), times, 0) == 0;
}
