#include "platform/testing/other_program.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/file_lock.h"

TOtherProgram::TOtherProgram()
{
    pid_ = ::fork();
    if (pid_ == 0) {
        ::pause();
        ::_exit(0);
    }
}

std::string TOtherProgram::Mark() const
{
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;
    return "klx:" + std::to_string(pid_) + ":" + field;
}

bool TOtherProgram::Edit(const std::string& fileName) const
{
    return ::symlink(Mark().c_str(), FileLockName(fileName).c_str()) == 0;
}

void TOtherProgram::End()
{
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
}
