#pragma once
// A command shell that runs beside the editor: inside tmux it gets a tmux window of its
// own in the background, so the editor keeps the keyboard and its screen.
#include <string>

// Whether the program runs inside tmux (the environment names a tmux server).
bool InsideTmux();

// Starts program (a file system path) in a new window of the tmux session the editor
// runs in, without switching to it and without waiting for it, in the current directory;
// the window is named after the program. The shell belongs to the tmux server, so it
// lives on its own and takes the server's environment. Returns 0, or the errno value
// of a failure to run tmux, or -1 when tmux refused.
int StartTmuxWindow(const std::string& program);
