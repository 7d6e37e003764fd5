#pragma once
// Shared by the tests of the file and directory dialogs: the tests' temporary directory
// and file times, a scripted run of a modal dialog, and a way to give up root's power over
// permissions in a child process. Header-only; used by test files only.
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
#include "framework/system/directory.h"
#include "framework/platform/headless_backend.h"
#include "framework/testing/app_fixture.h"
#include "framework/testing/temp_directory.h"
#include "framework/views/desktop.h"
#include "framework/views/program.h"

namespace filetest {

namespace fs = std::filesystem;

using ::SetModified;
using ::TTempDirectory;

// Steps that run while modal views are open: the framework's test script.
using TScript = TInputScript;

// Runs view modally on the desktop (the script must close it) and returns its result.
inline uint16_t ExecOnDesktop(TView* view) { return TProgram::DeskTop->ExecView(view); }

}  // namespace filetest
