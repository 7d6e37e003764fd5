/*
 * Finds and starts external programs for the user: which command processor to offer, where a
 * program name resolves along PATH, how to quote a name for /bin/sh, and how to run a command line
 * and wait for it. FindProgram and ShellQuoted only read the environment and the file system.
 * RunCommandLine changes this process's SIGINT action for the length of the call and puts the old
 * one back before returning.
 */
#include "framework/system/command_processor.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>

namespace {
// stat follows links, so a link to an executable file counts. A directory fails S_ISREG even when
// it has execute bits.
bool IsExecutableFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}
}  // namespace

std::string CommandProcessor()
{
    for (const char* name : {"COMSPEC", "SHELL"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return "/bin/sh";
}

std::string FindProgram(std::string_view program)
{
    if (program.empty()) return {};
    // A name with a "/" is a path, relative ones being taken against the current directory, and
    // PATH is not consulted.
    if (program.find('/') != std::string_view::npos) {
        const std::string path(program);
        return IsExecutableFile(path) ? path : std::string();
    }
    const char* value = std::getenv("PATH");
    const std::string_view path = value != nullptr ? value : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        const size_t end = path.find(':', start);
        // For PATH "/a::/b" the pieces are "/a", "" and "/b", and the empty one becomes ".". A
        // trailing ":" likewise yields a last empty piece.
        std::string dir(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (dir.empty()) dir = ".";  // an empty entry means the current directory
        const std::string candidate = dir + "/" + std::string(program);
        if (IsExecutableFile(candidate)) return candidate;
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
}

std::string ShellQuoted(std::string_view program)
{
    std::string quoted = "'";
    for (char c : program) {
        // Inside single quotes only the quote itself is special. So each ' closes the quoting,
        // adds an escaped quote and reopens: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

int RunCommandLine(const std::string& commandLine)
{
    struct sigaction ignore {}, oldInt {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The old action is kept in oldInt and restored after the wait, whether or not the spawn
    // succeeded.
    sigaction(SIGINT, &ignore, &oldInt);
    // The command starts with every signal as a new program has it.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    // These signals start at their default action and with an empty mask in the child, so this
    // process's ignored SIGINT and any blocked signals do not pass on to the command.
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD}) sigaddset(&defaults, sig);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // argv needs non-const pointers, so the command line is copied into a buffer that may be
    // passed.
    std::string command = commandLine;
    char sh[] = "sh";
    char dashC[] = "-c";
    char* argv[] = {sh, dashC, command.data(), nullptr};
    pid_t pid = -1;
    int status = -1;
    if (posix_spawn(&pid, "/bin/sh", nullptr, &attr, argv, environ) == 0) {
        // waitpid is retried when a signal interrupts it, and any other failure gives -1. If the
        // spawn fails, status keeps its -1.
        while (::waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) {
                status = -1;
                break;
            }
        }
    }
    posix_spawnattr_destroy(&attr);
    sigaction(SIGINT, &oldInt, nullptr);
    return status;
}
