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
#include "framework/testing/temp_directory.h"
#include "framework/views/desktop.h"
#include "framework/views/program.h"

namespace filetest {

namespace fs = std::filesystem;

using ::TTempDirectory;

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
