#include "platform/file_lock.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "framework/core/cp850.h"
#include "framework/system/file_service.h"

namespace {

// The marks this process made (file system names) and how often each was taken.
std::map<std::string, int>& Taken()
{
    static std::map<std::string, int> taken;
    return taken;
}

// The start time of a process in clock ticks since boot (field 22 of /proc/<pid>/stat);
// 0 when it cannot be read. Read with stdio: the program has no iostreams, whose locale
// set-up alone would cost more memory than the whole editor.
unsigned long long StartTime(int pid)
{
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
    std::FILE* f = std::fopen(path, "re");
    if (f == nullptr) return 0;
    char stat[1024];
    const size_t n = std::fread(stat, 1, sizeof stat - 1, f);
    std::fclose(f);
    stat[n] = '\0';
    const char* p = std::strrchr(stat, ')');  // the command name may hold blanks and brackets
    if (p == nullptr) return 0;
    ++p;
    for (int field = 3; field <= 22; ++field) {
        while (*p == ' ') ++p;
        if (*p == '\0') return 0;
        if (field == 22) return std::strtoull(p, nullptr, 10);
        while (*p != ' ' && *p != '\0') ++p;
    }
    return 0;
}

std::string OwnTarget()
{
    // Made again in a child process, which has a process id of its own.
    static int pid = 0;
    static std::string target;
    if (pid != ::getpid()) {
        pid = ::getpid();
        target = "klx:" + std::to_string(pid) + ":" + std::to_string(StartTime(pid));
    }
    return target;
}

// The target of the link at path; false when it is no link (or is gone).
bool ReadTarget(const std::string& path, std::string& target)
{
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    if (n < 0 || static_cast<size_t>(n) >= sizeof buf) return false;
    target.assign(buf, static_cast<size_t>(n));
    return true;
}

enum class TMark { None, Foreign, Ours, Live, Stale };

// What the mark at path is; pid gets the holder's process id.
TMark Examine(const std::string& path, std::string& target, int& pid)
{
    pid = 0;
    if (!ReadTarget(path, target)) return errno == ENOENT ? TMark::None : TMark::Foreign;
    unsigned long long start = 0;
    char tail = 0;
    if (std::sscanf(target.c_str(), "klx:%d:%llu%c", &pid, &start, &tail) != 2 || pid <= 0) return TMark::Foreign;
    if (target == OwnTarget()) return TMark::Ours;
    const bool runs = ::kill(pid, 0) == 0 || errno == EPERM;
    if (!runs || pid == ::getpid()) return TMark::Stale;
    const unsigned long long now = StartTime(pid);
    return start != 0 && now != 0 && now != start ? TMark::Stale : TMark::Live;
}

}  // namespace

std::string FileLockName(std::string_view fileName)
{
    const std::string dir = DirectoryOf(fileName);
    return dir + "." + std::string(fileName.substr(dir.size())) + ".klxlock";
}

TFileLockState AcquireFileLock(std::string_view fileName)
{
    const std::string path = FileLockName(fileName);
    if (auto it = Taken().find(path); it != Taken().end()) {
        ++it->second;
        return {true, 0};
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (::symlink(OwnTarget().c_str(), path.c_str()) == 0) {
            Taken()[path] = 1;
            return {true, 0};
        }
        if (errno != EEXIST) return {};  // no mark can be made here
        std::string target;
        int pid = 0;
        switch (Examine(path, target, pid)) {
        case TMark::Live: return {false, pid};
        case TMark::Foreign: return {};
        case TMark::Ours:
            Taken()[path] = 1;
            return {true, 0};
        case TMark::Stale: {
            // Removed only while it is still the same stale mark.
            std::string again;
            if (ReadTarget(path, again) && again == target) ::unlink(path.c_str());
            break;
        }
        case TMark::None: break;
        }
    }
    return {};
}

void ReleaseFileLock(std::string_view fileName)
{
    const std::string path = FileLockName(fileName);
    auto it = Taken().find(path);
    if (it == Taken().end() || --it->second > 0) return;
    Taken().erase(it);
    std::string target;
    if (ReadTarget(path, target) && target == OwnTarget()) ::unlink(path.c_str());
}

void ReleaseAllFileLocks()
{
    for (const auto& [path, count] : Taken()) {
        std::string target;
        if (ReadTarget(path, target) && target == OwnTarget()) ::unlink(path.c_str());
    }
    Taken().clear();
}
