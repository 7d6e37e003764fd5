#pragma once
// Shared by the macro tests: a scratch directory that holds the macro files (the base
// name points there), and the files' records written and read as raw bytes. Test code
// only (klxmacros_testing).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/testing/temp_directory.h"
#include "macros/macro_records.h"
#include "macros/macro_state.h"

namespace macrotest {

namespace fs = std::filesystem;

// A fresh directory; the macro files are its KLX.MAC and KLX.NDX. Nothing records or
// plays at the start, and the files are closed at the end.
class TMacroDir : public TTempDirectory {
public:
    TMacroDir();
    ~TMacroDir();

    void Write(const std::string& name, const std::string& bytes) const { File(name, bytes); }
    std::string Read(const std::string& name) const { return ReadWholeFile(Path() / name); }
    bool Exists(const std::string& name) const;
};

// Raw bytes of records.
std::string Bytes(const TMacroEventRecord& r);
std::string Bytes(const TMacroIndexBytes& b);
std::string IndexBytes(const std::string& name, int16_t start, int16_t count);
// Event number n of a test data file: a key event whose key code is n.
std::string EventBytes(int n);
std::string EventRun(int first, int count);

// The index records of a whole index file.
std::vector<TMacroIndexRecord> IndexRecords(const std::string& file);
// The key codes of a data file made of EventBytes records.
std::vector<int> EventNumbers(const std::string& file);

}  // namespace macrotest
