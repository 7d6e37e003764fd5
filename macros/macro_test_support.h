#pragma once
// Shared by the macro tests: a scratch directory that holds the macro files (the base
// name points there), and the files' records written and read as raw bytes.
#include <algorithm>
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
    TMacroDir() { InitMacros(*this / "KLX"); }
    ~TMacroDir() { InitMacros("KLX"); }

    void Write(const std::string& name, const std::string& bytes) const { File(name, bytes); }
    std::string Read(const std::string& name) const { return ReadWholeFile(Path() / name); }
    bool Exists(const std::string& name) const { return fs::exists(Path() / name); }
};

// Raw bytes of records.
inline std::string Bytes(const TMacroEventRecord& r) { return std::string(r.Bytes.begin(), r.Bytes.end()); }
inline std::string Bytes(const TMacroIndexBytes& b) { return std::string(b.begin(), b.end()); }
inline std::string IndexBytes(const std::string& name, int16_t start, int16_t count)
{
    return Bytes(IndexToBytes(TMacroIndexRecord{name, start, count}));
}
// Event number n of a test data file: a key event whose key code is n.
inline std::string EventBytes(int n) { return Bytes(EventToRecord(TEvent::Key(static_cast<uint16_t>(n)))); }
inline std::string EventRun(int first, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i) s += EventBytes(first + i);
    return s;
}

// The index records of a whole index file.
inline std::vector<TMacroIndexRecord> IndexRecords(const std::string& file)
{
    std::vector<TMacroIndexRecord> out;
    for (size_t at = 0; at + kMacroIndexSize <= file.size(); at += kMacroIndexSize) {
        TMacroIndexBytes b{};
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), kMacroIndexSize, b.begin());
        out.push_back(IndexFromBytes(b));
    }
    return out;
}

// The key codes of a data file made of EventBytes records.
inline std::vector<int> EventNumbers(const std::string& file)
{
    std::vector<int> out;
    for (size_t at = 0; at + kMacroEventSize <= file.size(); at += kMacroEventSize)
        out.push_back(static_cast<uint8_t>(file[at + 2]) | (static_cast<uint8_t>(file[at + 3]) << 8));
    return out;
}

}  // namespace macrotest
