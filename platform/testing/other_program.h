#pragma once
// Another running program of ours, for tests of the file marks: a child process that takes
// the mark of a file when asked (platform/file_lock.h) and holds it until it is ended.
// Test code only (klxplatform_testing).
#include <string>

class TOtherProgram {
public:
    TOtherProgram();
    ~TOtherProgram() { End(); }
    TOtherProgram(const TOtherProgram&) = delete;
    TOtherProgram& operator=(const TOtherProgram&) = delete;

    int Pid() const { return pid_; }
    // What its mark holds: "klx:<pid>" and a line end.
    std::string Mark() const;
    // Takes the mark of fileName (a plain ASCII path), as if it had opened the file; false
    // when it did not get it.
    bool Edit(const std::string& fileName);
    // Killed: its marks stay behind, their locks gone with it.
    void End();

private:
    int pid_ = 0;
    int request_ = -1;  // names to take the mark of, to the child
    int reply_ = -1;    // one byte back per name: '1' taken, '0' not
};
