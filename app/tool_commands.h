#pragma once
// The commands that reach outside the edited files: the notepad, the change of the
// current directory, the command shell and an external program.
#include <string>

// An edit window on NOTIZ.KLX in the user's folder (ProgramFile; another one on each use),
// or an untitled one where that folder takes no files and holds no notepad yet.
void OpenNotepad();

// The directory dialog; its OK makes the chosen directory the process's current one, so
// every later file dialog, relative name and the macro files follow it.
void ChangeDirectoryDialog();

// The message for a command processor (a file system name) that cannot be started.
std::string ShellStartErrorText(const std::string& processor);

// Starts the command processor: inside tmux in a tmux window of its own in the
// background (the editor stays usable at once), elsewhere on the user's screen until it
// ends. A processor that cannot be started is reported.
void StartShell();

// Asks for a command line ("Externes Programm") and runs it through the command
// processor on the user's screen, then waits for a key and shows the desktop again.
void RunExternalProgram();
