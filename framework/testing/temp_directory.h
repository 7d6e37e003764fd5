#pragma once
// The tests' one temporary directory, and the few file helpers that tests around it need.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "framework/system/directory.h"

// A fresh directory below the system's temporary directory, open to every user (so that
// a child process that gave up root can still reach it), removed with everything in it at
// the end, also where a test took permissions away. The current directory is put back as
// it was, too.
class TTempDirectory {
public:
    TTempDirectory();
    ~TTempDirectory();
    TTempDirectory(const TTempDirectory&) = delete;
    TTempDirectory& operator=(const TTempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path with a trailing "/" (the temporary directory's name is plain ASCII, so it is
    // the same in code page 850).
    std::string Dir() const { return path_.string() + "/"; }
    // The full name of a name in the directory.
    std::string operator/(std::string_view name) const { return Dir() + std::string(name); }

    // A file below the directory (the name in the file system's UTF-8), with content.
    std::filesystem::path File(const std::string& name, std::string_view content = "") const;
    // A directory below it, open to every user.
    std::filesystem::path Directory(const std::string& name) const;
    // The names in the directory, or in a directory below it, sorted.
    std::vector<std::string> Names(const std::string& below = "") const;

private:
    TSavedCurrentDirectory saved_;
    std::filesystem::path path_;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);
// Replaces the content of a file (creating it); false when that failed.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);
// The permission bits of a file, 0 when it cannot be reached.
mode_t FileMode(const std::filesystem::path& path);
// Sets the modification time of p to a moment of local time.
bool SetModified(const std::filesystem::path& p, int year, int month, int day, int hour, int minute);
