#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstdlib>

#include "framework/core/cp850.h"
#include "framework/system/file_service.h"

namespace {

// How long the command may take no bytes before printing gives up on it.
constexpr int kStallTimeoutMs = 5000;
// The watcher's exit codes beside the command's own: it could not start the command, and
// the command was killed by a signal.
constexpr int kNotStarted = 125;
constexpr int kKilled = 124;
constexpr int kWatchStepMs = 10;

bool Failed(std::string* reason, const std::string& text)
{
    if (reason != nullptr) *reason = text;
    return false;
}

void CloseFd(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// In the command's process, before exec: only async-signal-safe calls.
[[noreturn]] void ExecCommand(int input, int devNull, const char* const* argv)
{
    // A session of its own: no terminal signals reach it and it cannot reach the terminal.
    ::setsid();
    if (::dup2(input, STDIN_FILENO) < 0 || ::dup2(devNull, STDOUT_FILENO) < 0 || ::dup2(devNull, STDERR_FILENO) < 0)
        ::_exit(127);
    // Nothing of the editor's (terminal, open files) goes with it.
    ::close_range(3, ~0U, 0);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGWINCH}) ::sigaction(sig, &dfl, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv("/bin/sh", const_cast<char* const*>(argv));
    ::_exit(127);
}

}  // namespace

std::string PrinterCommand()
{
    const char* value = std::getenv("KLX_PRINTER");
    return value != nullptr && *value != '\0' ? std::string(value) : std::string("lpr");
}

bool PrintBytes(std::string_view bytes, std::string* reason)
{
    return PrintContent([bytes](const TFileContentPut& put) { return put(bytes); }, reason);
}

bool PrintContent(const TFileContent& content, std::string* reason)
{
    const std::string command = PrinterCommand();
    const char* const argv[] = {"sh", "-c", command.c_str(), nullptr};

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return Failed(reason, "Der Druckbefehl kann nicht gestartet werden.");
    int readEnd = pipeFds[0];
    int writeEnd = pipeFds[1];
    int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0) {
        CloseFd(readEnd);
        CloseFd(writeEnd);
        return Failed(reason, "Der Druckbefehl kann nicht gestartet werden.");
    }

    // The command runs as a grandchild, so that it belongs to init once its parent ends
    // and no one has to wait for it, however long it takes. Its parent watches it for
    // kEarlyEndMs first and ends with its failure, if it failed that soon: so a missing
    // command is told.
    const pid_t middle = ::fork();
    if (middle == 0) {
        CloseFd(writeEnd);
        const pid_t commandPid = ::fork();
        if (commandPid == 0) ExecCommand(readEnd, devNull, argv);
        if (commandPid < 0) ::_exit(kNotStarted);
        CloseFd(readEnd);
        for (int waited = 0; waited < kEarlyEndMs; waited += kWatchStepMs) {
            int status = 0;
            const pid_t r = ::waitpid(commandPid, &status, WNOHANG);
            if (r == commandPid) {
                if (WIFEXITED(status)) ::_exit(WEXITSTATUS(status) == kNotStarted ? 1 : WEXITSTATUS(status));
                ::_exit(kKilled);
            }
            const timespec step{0, kWatchStepMs * 1000000L};
            ::nanosleep(&step, nullptr);
        }
        ::_exit(0);
    }
    CloseFd(readEnd);
    CloseFd(devNull);
    if (middle < 0) {
        CloseFd(writeEnd);
        return Failed(reason, "Der Druckbefehl kann nicht gestartet werden.");
    }

    // A command that ends early (a missing lpr) closes the pipe: the write then fails
    // with EPIPE instead of killing the editor.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ::sigaction(SIGPIPE, &ignore, &previous);
    const int flags = ::fcntl(writeEnd, F_GETFL);
    ::fcntl(writeEnd, F_SETFL, flags | O_NONBLOCK);
    // The pipe is non-blocking: a command that stops reading ends the printing.
    const bool written =
        content([writeEnd](std::string_view piece) { return WriteAll(writeEnd, piece, kStallTimeoutMs); }) == 0;
    CloseFd(writeEnd);
    ::sigaction(SIGPIPE, &previous, nullptr);
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(middle, &status, 0);
    } while (r < 0 && errno == EINTR);
    const int code = r == middle && WIFEXITED(status) ? WEXITSTATUS(status) : kNotStarted;
    const std::string shown = "\"" + Utf8ToCp850(command) + "\"";
    switch (code) {
    case 0: break;
    case kNotStarted: return Failed(reason, "Der Druckbefehl kann nicht gestartet werden.");
    case 127: return Failed(reason, "Druckbefehl " + shown + " nicht gefunden.");
    case 126: return Failed(reason, "Druckbefehl " + shown + " nicht ausf\x81hrbar.");
    case kKilled: return Failed(reason, "Druckbefehl " + shown + " abgebrochen.");
    default: return Failed(reason, "Druckbefehl " + shown + " endete mit Fehler " + std::to_string(code) + ".");
    }
    if (!written) return Failed(reason, "Druckbefehl " + shown + " nahm den Text nicht ganz an.");
    return true;
}
