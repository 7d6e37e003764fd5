#include "app/program_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "framework/app/program.h"
#include "framework/core/cp850.h"
#include "framework/dialogs/message_box.h"
#include "framework/system/directory.h"
#include "framework/system/file_service.h"
#include "framework/views/desktop.h"

namespace {

// The folder beside the program's own that marks an installed copy, and the user's folder
// below the configuration home.
constexpr const char* kShareDir = "/../share/klx";
constexpr const char* kUserDirName = "/klx";
// The user's folder is the user's alone.
constexpr mode_t kUserDirMode = 0700;

// The program directory of the executable at path, without a trailing "/" so that the
// program's files are ProgramDir() + "/" + name ("/usr/bin/klx" gives "/usr/bin", "/klx"
// gives "", "klx" gives ".").
std::string ProgramDirOf(std::string_view path)
{
    std::string dir = DirectoryOf(path);
    if (dir.empty()) return ".";
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string ProgramDirFromArgv0(const char* argv0)
{
    if (argv0 == nullptr || *argv0 == '\0') return ".";
    std::string path = argv0;
    if (path.find('/') == std::string::npos) {
        // Started through PATH: the first executable of that name there.
        const char* env = std::getenv("PATH");
        std::string_view dirs = env != nullptr ? env : "";
        std::string found;
        while (found.empty()) {
            const std::size_t colon = dirs.find(':');
            std::string dir(dirs.substr(0, colon));
            if (dir.empty()) dir = ".";
            const std::string candidate = dir + "/" + path;
            if (access(candidate.c_str(), X_OK) == 0) found = candidate;
            if (colon == std::string_view::npos) break;
            dirs.remove_prefix(colon + 1);
        }
        if (found.empty()) return ".";
        path = found;
    }
    // Absolute, because the file dialogs change the current directory during a run.
    if (char* real = realpath(path.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    return ProgramDirOf(path);
}

std::string WithoutTrailingSlashes(std::string dir)
{
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// The user's home folder in UTF-8: HOME when it is absolute, else the password database.
std::string HomeDir()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return "/";
}

// $XDG_CONFIG_HOME, or ~/.config, in UTF-8.
std::string ConfigHome()
{
    // A relative value is to be ignored: it would name another folder in every directory
    // the program is started from.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') return xdg;
    std::string home = HomeDir();
    if (home.back() != '/') home += '/';
    return home + ".config";
}

// Makes dir (UTF-8) and the folders above it that are missing, each with mode; 0 or the
// errno value of the first failure.
int MakeDirectories(const std::string& dir, mode_t mode)
{
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    const std::size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        if (const int err = MakeDirectories(dir.substr(0, slash), mode)) return err;
    }
    if (mkdir(dir.c_str(), mode) != 0 && errno != EEXIST) return errno;
    return 0;
}

struct TPlacesStore {
    std::string ProgramDir;
    std::optional<TProgramPlaces> Places;
    bool Writable = true;
};

TPlacesStore& Store()
{
    static TPlacesStore store;
    return store;
}

std::string Reason(int err) { return Utf8ToCp850(std::strerror(err)); }

}  // namespace

std::string FindProgramDir(const char* argv0)
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer) {
        return ProgramDirOf(std::string_view(buffer, static_cast<std::size_t>(length)));
    }
    return ProgramDirFromArgv0(argv0);
}

void SetProgramDir(std::string dir)
{
    TPlacesStore& store = Store();
    store.ProgramDir = std::move(dir);
    store.Places.reset();
    store.Writable = true;
}

const std::string& ProgramDir()
{
    std::string& dir = Store().ProgramDir;
    if (dir.empty()) dir = FindProgramDir(nullptr);
    return dir;
}

TProgramPlaces FindProgramPlaces(const std::string& programDir)
{
    TProgramPlaces places;
    const std::string share = programDir + kShareDir;
    places.Installed = IsDirectory(share);
    if (!places.Installed) {
        places.DataDir = places.UserDir = programDir;
        return places;
    }
    // "/usr/bin/../share/klx" reads as "/usr/share/klx" in the messages and the help page.
    places.DataDir = WithoutTrailingSlashes(FExpand(share));
    places.UserDir = WithoutTrailingSlashes(FExpand(ConfigHome() + kUserDirName));
    return places;
}

const TProgramPlaces& ProgramPlaces()
{
    TPlacesStore& store = Store();
    if (!store.Places) store.Places = FindProgramPlaces(ProgramDir());
    return *store.Places;
}

std::string ProgramFile(const char* name) { return ProgramPlaces().UserDir + "/" + name; }

std::string ProgramDataFile(const char* name) { return ProgramPlaces().DataDir + "/" + name; }

std::string PrepareUserDir()
{
    const TProgramPlaces& places = ProgramPlaces();
    const std::string& dir = places.UserDir;
    std::string message;
    if (places.Installed) {
        if (const int err = MakeDirectories(dir, kUserDirMode)) {
            message = "Kann den Ordner f\x81r Einstellungen und Notizen nicht anlegen:\r" + NameForDisplay(dir) + "\r" +
                      Reason(err);
        }
    }
    if (message.empty() && access(dir.c_str(), W_OK | X_OK) != 0) {
        message = "Kann im Ordner f\x81r Einstellungen und Notizen nicht schreiben:\r" + NameForDisplay(dir) + "\r" +
                  Reason(errno);
    }
    if (message.empty()) return message;
    Store().Writable = false;
    return message + "\rKalix arbeitet mit den bisherigen oder den Grundeinstellungen weiter "
                     "und speichert sie nicht.";
}

bool UserFilesWritable() { return Store().Writable; }

void ShowUserDirProblem(const std::string& message)
{
    TDeskTop* desk = TProgram::DeskTop;
    if (desk == nullptr) return;
    // As wide as the desktop allows, so that the folder's name is seen whole.
    const TRect extent = desk->GetExtent();
    const int width = std::min(extent.B.X - extent.A.X, 76);
    const int height = std::min(extent.B.Y - extent.A.Y, 11);
    const int left = (extent.B.X - extent.A.X - width) / 2;
    const int top = (extent.B.Y - extent.A.Y - height) / 2;
    MessageBoxRect(TRect(left, top, left + width, top + height), message, mfError | mfOKButton);
}
