/*
 * These are the test helpers declared in macro_dir.h. TMacroDir points the macro base name into
 * its scratch directory and puts it back to a plain "KLX" when it goes. The other helpers turn
 * records into strings of raw bytes, or walk a file in record-size steps and skip a partial record
 * at the end.
 */
#include "macros/testing/macro_dir.h"

#include <algorithm>

namespace macrotest {

TMacroDir::TMacroDir() { InitMacros(*this / "KLX"); }

TMacroDir::~TMacroDir() { InitMacros("KLX"); }

bool TMacroDir::Exists(const std::string& name) const { return fs::exists(Path() / name); }

std::string Bytes(const TMacroEventRecord& r) { return std::string(r.Bytes.begin(), r.Bytes.end()); }

std::string Bytes(const TMacroIndexBytes& b) { return std::string(b.begin(), b.end()); }

std::string IndexBytes(const std::string& name, int16_t start, int16_t count)
{
    return Bytes(IndexToBytes(TMacroIndexRecord{name, start, count}));
}

std::string EventBytes(int n) { return Bytes(EventToRecord(TEvent::Key(static_cast<uint16_t>(n)))); }

std::string EventRun(int first, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i) s += EventBytes(first + i);
    return s;
}

std::vector<TMacroIndexRecord> IndexRecords(const std::string& file)
{
    std::vector<TMacroIndexRecord> out;
    for (size_t at = 0; at + kMacroIndexSize <= file.size(); at += kMacroIndexSize) {
        TMacroIndexBytes b{};
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), kMacroIndexSize, b.begin());
        out.push_back(IndexFromBytes(b));
    }
    return out;
}

std::vector<int> EventNumbers(const std::string& file)
{
    std::vector<int> out;
    for (size_t at = 0; at + kMacroEventSize <= file.size(); at += kMacroEventSize)
        out.push_back(static_cast<uint8_t>(file[at + 2]) | (static_cast<uint8_t>(file[at + 3]) << 8));
    return out;
}

}  // namespace macrotest
