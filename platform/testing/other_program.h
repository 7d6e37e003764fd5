#pragma once
// Another running program of ours, for tests of the file marks: a child process that sleeps
// until it is ended, and the mark it would put on a file it edits (platform/file_lock.h).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/file_lock.h"

class TOtherProgram {
public:
    TOtherProgram()
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~TOtherProgram() { End(); }
    TOtherProgram(const TOtherProgram&) = delete;
    TOtherProgram& operator=(const TOtherProgram&) = delete;

    int Pid() const { return pid_; }
    // Its mark: its process id and start time (field 22 of /proc/<pid>/stat).
    std::string Mark() const
    {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::istringstream fields(stat.substr(stat.rfind(')') + 1));
        std::string field;
        for (int i = 3; i <= 22; ++i) fields >> field;
        return "klx:" + std::to_string(pid_) + ":" + field;
    }
    // Puts its mark on fileName (a plain ASCII path), as if it had opened the file.
    bool Edit(const std::string& fileName) const
    {
        return ::symlink(Mark().c_str(), FileLockName(fileName).c_str()) == 0;
    }
    // Killed: its marks stay behind.
    void End()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    int pid_ = 0;
};
