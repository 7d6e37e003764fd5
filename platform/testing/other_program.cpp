/*
 * A forked child serves file-mark requests over two pipes: Edit sends a name ending in a line feed
 * and blocks on the one-byte answer, and End kills and reaps the child and closes both ends. After
 * a failed pipe or fork, pid_ stays at most zero and Edit returns false.
 */
#include "platform/testing/other_program.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_lock.h"

TOtherProgram::TOtherProgram()
{
    int request[2], reply[2];
    if (::pipe(request) != 0) return;
    if (::pipe(reply) != 0) {
        ::close(request[0]);
        ::close(request[1]);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(request[1]);
        ::close(reply[0]);
        std::string name;
        char c;
        // The child takes one byte at a time until the parent's end closes; each line feed
        // completes one name and gets one reply byte.
        while (::read(request[0], &c, 1) == 1) {
            if (c != '\n') {
                name += c;
                continue;
            }
            const char taken = AcquireFileLock(name).Ours ? '1' : '0';
            [[maybe_unused]] const ssize_t n = ::write(reply[1], &taken, 1);
            name.clear();
        }
        ::pause();
        ::_exit(0);
    }
    ::close(request[0]);
    ::close(reply[1]);
    request_ = request[1];
    reply_ = reply[0];
}

std::string TOtherProgram::Mark() const { return "klx:" + std::to_string(pid_) + "\n"; }

bool TOtherProgram::Edit(const std::string& fileName)
{
    const std::string line = fileName + "\n";
    char taken = '0';
    return pid_ > 0 && ::write(request_, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
           ::read(reply_, &taken, 1) == 1 && taken == '1';
}

void TOtherProgram::End()
{
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(request_);
    ::close(reply_);
    pid_ = 0;
}
