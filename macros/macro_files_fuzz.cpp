// Fuzz target: KLX.NDX and KLX.MAC of any bytes: the macro list is built from the index,
// every macro is loaded and played into events, and one is deleted from the files.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "macros/macro_dialogs.h"
#include "macros/macro_files.h"
#include "macros/macro_list.h"
#include "macros/macro_state.h"

namespace {

void WriteFile(const std::string& name, const uint8_t* data, size_t size)
{
    if (FILE* f = std::fopen(name.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

// A directory of this run's own for the two files, in memory where the system has it (the
// deletion flushes what it writes).
const std::string& BaseName()
{
    static const std::string base = [] {
        char pattern[] = "/dev/shm/klx-fuzz-macros-XXXXXX";
        char fallback[] = "/tmp/klx-fuzz-macros-XXXXXX";
        const char* dir = ::mkdtemp(pattern);
        if (dir == nullptr) dir = ::mkdtemp(fallback);
        if (dir == nullptr) std::abort();
        return std::string(dir) + "/KLX";
    }();
    return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InitMacros(BaseName());
    // The first two bytes tell how much of the rest is the index file.
    const size_t indexSize = size >= 2 ? (data[0] | data[1] << 8) % (size - 1) : 0;
    const size_t skip = size >= 2 ? 2 : size;
    WriteFile(MacroIndexFileName(), data + skip, indexSize);
    WriteFile(MacroFileName(), data + skip + indexSize, size - skip - indexSize);

    std::unique_ptr<TMacroCollection> list;
    if (BuildMacroList(list)) {
        TMacroFilesAccess files;
        for (int i = 0; files.Ok() && i < list->Count(); ++i) {
            TMacroQueue queue;
            if (!LoadMacro(list->At(i)->RecordNo, queue)) continue;
            while (queue.NonEmpty()) RecordToEvent(*queue.Get());
        }
    }
    if (OpenMacroFiles()) RemoveMacroFromFiles(size % 3);
    CloseMacroFiles();
    std::remove(MacroIndexFileName().c_str());
    std::remove(MacroFileName().c_str());
    return 0;
}
