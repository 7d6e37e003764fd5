#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "framework/system/file_service.h"

namespace {

// How long the command may take no bytes before printing gives up on it.
constexpr int kStallTimeoutMs = 5000;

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

bool PrintBytes(std::string_view bytes)
{
    return PrintContent([bytes](const TFileContentPut& put) { return put(bytes); });
}

bool PrintContent(const TFileContent& content)
{
    const std::string command = PrinterCommand();
    const char* const argv[] = {"sh", "-c", command.c_str(), nullptr};

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    int readEnd = pipeFds[0];
    int writeEnd = pipeFds[1];
    int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0) {
        CloseFd(readEnd);
        CloseFd(writeEnd);
        return false;
    }

    // The command runs as a grandchild: its parent ends at once, so the command belongs
    // to init and no one has to wait for it, however long it takes.
    const pid_t middle = ::fork();
    if (middle == 0) {
        const pid_t commandPid = ::fork();
        if (commandPid == 0) ExecCommand(readEnd, devNull, argv);
        ::_exit(commandPid < 0 ? 1 : 0);
    }
    CloseFd(readEnd);
    CloseFd(devNull);
    bool started = false;
    if (middle > 0) {
        int status = 0;
        pid_t r;
        do {
            r = ::waitpid(middle, &status, 0);
        } while (r < 0 && errno == EINTR);
        started = r == middle && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!started) {
        CloseFd(writeEnd);
        return false;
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
    return written;
}
