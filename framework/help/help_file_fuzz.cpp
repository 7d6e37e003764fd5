// Fuzz target: a compiled help file of any bytes is opened and every topic it names is
// read and laid out. The checksums and the size field are put right first, as otherwise
// nearly every input would stop at them and the reading behind them would never be tried.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/stream.h"
#include "framework/help/help_file.h"

namespace {

uint32_t Get(const std::string& s, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
    return v;
}

void Put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

void RepairChecksums(std::string& file)
{
    if (file.size() < 24) return;
    Put32(file, 16, static_cast<uint32_t>(file.size()));
    const size_t topics = Get(file, 10, 2);
    const size_t tablesEnd = 24 + Get(file, 12, 2) * 4 + topics * 8;
    if (tablesEnd > file.size()) return;
    uint32_t crc = HelpFileCrc32(file.data(), 20);
    Put32(file, 20, HelpFileCrc32(file.data() + 24, tablesEnd - 24, crc));
    for (size_t t = 0; t < topics; ++t) {
        const size_t entry = tablesEnd - topics * 8 + t * 8;
        const size_t offset = Get(file, entry, 4);
        const size_t size = Get(file, entry + 4, 4);
        if (size < 4 || offset > file.size() || size > file.size() - offset) continue;
        Put32(file, offset + size - 4, HelpFileCrc32(file.data() + offset, size - 4));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    RepairChecksums(bytes);
    THelpFile file(std::make_unique<TMemoryStream>(bytes));
    if (file.Status() != hsOk) return 0;
    std::vector<uint16_t> contexts = file.IndexContexts();
    contexts.push_back(0);
    contexts.push_back(static_cast<uint16_t>(size));
    for (uint16_t context : contexts) {
        const std::unique_ptr<THelpTopic> topic = file.GetTopic(context);
        for (int width : {1, 37, 78}) {
            topic->SetWidth(width);
            const int lines = topic->NumLines(width);
            for (int line = 0; line < lines && line < 2000; ++line) topic->GetLine(line, width);
            for (int i = 0; i < topic->GetNumCrossRefs(); ++i) {
                TPoint at;
                int length = 0;
                uint16_t ref = 0;
                topic->GetCrossRef(i, at, length, ref);
            }
        }
    }
    return 0;
}
