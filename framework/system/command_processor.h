#pragma once
// The command processor, the program that runs a shell or a command line for the user,
// and whether a program can be started at all. Names here are the file system's own
// (UTF-8), as the environment holds them.
#include <string>
#include <string_view>

// The environment's COMSPEC when set and not empty, else SHELL, else "/bin/sh".
std::string CommandProcessor();

// The file that running program would execute: program itself when it holds a "/", else
// the first match in the directories of PATH. Empty when there is no such regular file
// that the user may execute.
std::string FindProgram(std::string_view program);

// Runs the command line with /bin/sh -c, as system() does, and returns its status as
// waitpid gives it (-1 when it could not be started). Unlike system(), only SIGINT is
// ignored meanwhile (the user's Ctrl-C is the command's): SIGTERM, SIGQUIT and SIGHUP
// reach this program's handlers while the command runs, so that it can save at once.
int RunCommandLine(const std::string& commandLine);

// program quoted for /bin/sh, so that blanks and quotes in it stay its own.
std::string ShellQuoted(std::string_view program);
