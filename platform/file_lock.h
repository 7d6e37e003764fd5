#pragma once
// Marks on the files this program edits, so that a second program of ours that opens the
// same file can ask before it changes it.
//
// A mark is a small file beside the file, ".NAME.klxlock" (NAME with its extension), that
// the holder keeps locked with an open file description lock for as long as it edits the
// file; it holds "klx:<pid>", the process to name in the question. The kernel drops the
// lock when the process ends in whatever way, so a mark left behind by a program that was
// killed is simply taken over: there is no stale mark to judge and remove. The mark of a
// file reached through symbolic links goes beside the file they end at, so every way to
// the same file finds the same mark. Marks are a help, never a hindrance: a directory that
// takes no new name gets no mark, a name that is no mark file (a link, a directory) is
// left alone, and reading a file never needs one.
//
// Names are the file system's own names (framework/system/directory.h).
#include <string>
#include <string_view>

struct TFileLockState {
    bool Ours = false;  // this process holds the mark
    int OtherPid = 0;   // else the process id of the running program that holds it (-1
                        // when its mark does not name it yet), or 0
};

// Takes the mark of fileName for this process, or counts one more take when it holds it
// already (one process may edit a file in several windows, also under other paths).
TFileLockState AcquireFileLock(std::string_view fileName);
// Gives back one take; the mark goes with the last.
void ReleaseFileLock(std::string_view fileName);
// Removes every mark this process holds, whatever their takes (the end at once, which
// runs no destructors).
void ReleaseAllFileLocks();
// The same from a signal handler, with calls that are safe there only (unlink): the marks
// are removed, the locks go with the process.
void RemoveAllFileLocksFromSignal();
// The name of the mark of fileName: beside the file that the symbolic links of fileName
// end at.
std::string FileLockName(std::string_view fileName);
