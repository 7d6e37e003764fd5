#pragma once
// Shared by the tests of the directory service and of the file and directory dialogs: a
// fresh temporary directory per test, files with chosen contents and times, a scripted
// run of a modal dialog, and a way to give up root's power over permissions in a child
// process. Header-only; used by test files only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/testing/ordinary_user.h"
#include "framework/core/event_queue.h"
#include "framework/platform/directory.h"
#include "framework/platform/headless_backend.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "framework/views/program.h"

namespace filetest {

namespace fs = std::filesystem;

// A directory of its own below the system's temporary directory, open to every user (so
// that a child that gave up root can still reach it), removed with everything in it at
// the end. The current directory is put back as it was, too.
class TTempDirectory {
public:
    TTempDirectory()
    {
        std::string pattern = (fs::temp_directory_path() / "klx-files-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
        fs::permissions(path_, fs::perms::all);
    }
    ~TTempDirectory()
    {
        saved_.Restore();
        std::error_code ec;
        // Locked directories are opened again first so that they can be removed.
        for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(path_, ec);
    }
    TTempDirectory(const TTempDirectory&) = delete;
    TTempDirectory& operator=(const TTempDirectory&) = delete;

    const fs::path& Path() const { return path_; }
    // The path as the dialogs see it (the temporary directory's name is plain ASCII), with
    // a trailing "/".
    std::string Dir() const { return path_.string() + "/"; }

    // A file below the directory (the name in the file system's UTF-8), with content.
    fs::path File(const std::string& name, std::string_view content = "") const
    {
        const fs::path p = path_ / name;
        std::ofstream out(p, std::ios::binary);
        out << content;
        return p;
    }
    fs::path Directory(const std::string& name) const
    {
        const fs::path p = path_ / name;
        fs::create_directories(p);
        fs::permissions(p, fs::perms::all);
        return p;
    }

private:
    TSavedCurrentDirectory saved_;
    fs::path path_;
};

// Sets the modification time of p to a moment of local time.
inline bool SetModified(const fs::path& p, int year, int month, int day, int hour, int minute)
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


// Steps that run while modal views are open: the framework's test script.
using TScript = TInputScript;

// Runs view modally on the desktop (the script must close it) and returns its result.
inline uint16_t ExecOnDesktop(TView* view) { return TProgram::DeskTop->ExecView(view); }

}  // namespace filetest
