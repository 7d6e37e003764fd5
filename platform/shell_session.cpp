#include "platform/shell_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "framework/system/command_processor.h"
#include "framework/system/posix_file.h"

extern char** environ;

bool InsideTmux()
{
    const char* tmux = std::getenv("TMUX");
    return tmux != nullptr && *tmux != '\0';
}

int StartTmuxWindow(const std::string& program)
{
    // Without a target tmux takes the session named in the environment: the editor's.
    std::vector<std::string> args = {"tmux", "new-window", "-d", "-n", program};
    if (const std::string dir = CurrentDirectory(); !dir.empty()) args.insert(args.end(), {"-c", dir});
    args.push_back("exec " + ShellQuoted(program));

    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // tmux only passes the request to its server; what it says must not write over the
    // editor's screen.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, "tmux", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return error;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r != pid) return errno != 0 ? errno : -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}
