#pragma once
// Marks on the files this program edits, so that a second program of ours that opens the
// same file can ask before it changes it.
//
// A mark is a symbolic link beside the file, ".NAME.klxlock" (NAME with its extension),
// whose target names the process that holds it: "klx:<pid>:<start time>" (the start time
// as the system counts it, so that a process id used again by another process is not
// taken for the holder). A mark whose process no longer runs counts as none and is
// replaced. Marks are a help, never a hindrance: a directory that takes no new name gets
// no mark, a file of that name that is no mark of ours is left alone, and reading a file
// never needs one.
//
// Names are the file system's own names (framework/system/directory.h).
#include <string>
#include <string_view>

struct TFileLockState {
    bool Ours = false;  // this process holds the mark
    int OtherPid = 0;   // else the process id of the running program that holds it, or 0
};

// Takes the mark of fileName for this process, or counts one more take when it holds it
// already (one process may edit a file in several windows).
TFileLockState AcquireFileLock(std::string_view fileName);
// Gives back one take; the mark goes with the last.
void ReleaseFileLock(std::string_view fileName);
// Removes every mark this process holds, whatever their takes (the end at once, which
// runs no destructors).
void ReleaseAllFileLocks();
// The name of the mark of fileName.
std::string FileLockName(std::string_view fileName);
