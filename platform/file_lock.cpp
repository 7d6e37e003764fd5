#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <map>

#include "framework/core/cp850.h"
#include "framework/system/file_service.h"

namespace {

struct THeld {
    int Fd = -1;     // the locked mark file
    int Takes = 0;
};

// The marks this process holds (file system names).
std::map<std::string, THeld>& Held()
{
    static std::map<std::string, THeld> held;
    return held;
}

// The names of the marks held, for the signal handler: a copy of its own that it can read
// without a lock (a slot is only ever set to a complete name or to nothing).
constexpr size_t kSignalSlots = 256;
std::atomic<char*> gSignalNames[kSignalSlots];

void NoteForSignal(const std::string& path)
{
    char* copy = ::strdup(path.c_str());
    if (copy == nullptr) return;
    for (auto& slot : gSignalNames) {
        char* expected = nullptr;
        if (slot.compare_exchange_strong(expected, copy)) return;
    }
    std::free(copy);
}

void ForgetForSignal(const std::string& path)
{
    for (auto& slot : gSignalNames) {
        char* name = slot.load();
        if (name != nullptr && path == name && slot.compare_exchange_strong(name, nullptr)) {
            std::free(name);
            return;
        }
    }
}

// The lock on the whole mark file; false when another open file description has it.
bool Lock(int fd, short type, int command)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, command, &fl) == 0;
}

// The process a mark names; -1 when it names none (yet).
int NamedPid(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    int pid = 0;
    char tail = 0;
    if (n <= 0 || std::sscanf(text, "klx:%d%c", &pid, &tail) < 1 || pid <= 0) return -1;
    return pid;
}

// The holder of the mark at path, read without taking it (the mark of another user that
// we may not write).
TFileLockState ForeignHolder(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    TFileLockState state;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK)
        state.OtherPid = NamedPid(fd);
    ::close(fd);
    return state;
}

// The holder of a mark writes its name right after it took it: a moment to wait for that.
int HolderOf(int fd)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int pid = NamedPid(fd);
        if (pid > 0) return pid;
        ::usleep(1000);
    }
    return -1;
}

// The file the symbolic links of fileName end at (fileName itself when there are none or
// they cannot be followed), in the file system's names.
std::string RealFile(std::string_view fileName)
{
    const std::string path(fileName);
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char real[PATH_MAX];
    return ::realpath(path.c_str(), real) != nullptr ? std::string(real) : path;
}

std::string MarkPath(std::string_view fileName)
{
    const std::string file = RealFile(fileName);
    const std::string dir = DirectoryOf(file);
    return dir + "." + file.substr(dir.size()) + ".klxlock";
}

void GiveUp(const std::string& path, THeld& held)
{
    // Removed while still locked, so that nobody takes the name in between; a program
    // that opened it meanwhile sees it gone once it has the lock, and opens anew.
    ForgetForSignal(path);
    ::unlink(path.c_str());
    ::close(held.Fd);
}

}  // namespace

std::string FileLockName(std::string_view fileName) { return MarkPath(fileName); }

TFileLockState AcquireFileLock(std::string_view fileName)
{
    const std::string path = MarkPath(fileName);
    if (auto it = Held().find(path); it != Held().end()) {
        ++it->second.Takes;
        return {true, 0};
    }
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) return errno == EACCES || errno == EPERM || errno == EROFS ? ForeignHolder(path) : TFileLockState{};
        struct stat mine, named;
        if (::fstat(fd, &mine) != 0 || !S_ISREG(mine.st_mode)) {
            ::close(fd);
            return {};  // no mark file of ours
        }
        if (!Lock(fd, F_WRLCK, F_OFD_SETLK)) {
            const int pid = errno == EAGAIN || errno == EACCES ? HolderOf(fd) : 0;
            ::close(fd);
            return {false, pid};
        }
        // Still the file under that name? Its holder may have removed it after we opened it.
        if (::lstat(path.c_str(), &named) != 0 || named.st_dev != mine.st_dev || named.st_ino != mine.st_ino) {
            ::close(fd);
            continue;
        }
        const std::string text = "klx:" + std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
            ::unlink(path.c_str());
            ::close(fd);
            return {};
        }
        Held()[path] = {fd, 1};
        NoteForSignal(path);
        return {true, 0};
    }
    return {};
}

void ReleaseFileLock(std::string_view fileName)
{
    const std::string path = MarkPath(fileName);
    auto it = Held().find(path);
    if (it == Held().end() || --it->second.Takes > 0) return;
    GiveUp(path, it->second);
    Held().erase(it);
}

void RemoveAllFileLocksFromSignal()
{
    for (auto& slot : gSignalNames)
        if (const char* name = slot.load()) ::unlink(name);
}

void ReleaseAllFileLocks()
{
    for (auto& [path, held] : Held()) GiveUp(path, held);
    Held().clear();
}
