#pragma once
// Another running program of ours, for tests of the file marks: a child process that sleeps
// until it is ended, and the mark it would put on a file it edits (platform/file_lock.h).
// Test code only (klxplatform_testing).
#include <string>

class TOtherProgram {
public:
    TOtherProgram();
    ~TOtherProgram() { End(); }
    TOtherProgram(const TOtherProgram&) = delete;
    TOtherProgram& operator=(const TOtherProgram&) = delete;

    int Pid() const { return pid_; }
    // Its mark: its process id and start time (field 22 of /proc/<pid>/stat).
    std::string Mark() const;
    // Puts its mark on fileName (a plain ASCII path), as if it had opened the file.
    bool Edit(const std::string& fileName) const;
    // Killed: its marks stay behind.
    void End();

private:
    int pid_ = 0;
};
