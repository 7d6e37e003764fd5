// Fuzz target: KLX.DSK of any bytes; the records read must write and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/desktop_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto records = ParseDesktopFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (ParseDesktopFile(DesktopFileBytes(records)) != records) __builtin_trap();
    return 0;
}
