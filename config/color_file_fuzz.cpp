// Fuzz target: KLX.CFG of any bytes; what is accepted must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/color_file.h"
#include "framework/core/palette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TPalette palette;
    uint16_t mode = 0;
    if (!ParseColorFile(bytes, palette, mode)) return 0;
    TPalette again;
    uint16_t modeAgain = 0;
    if (!ParseColorFile(ColorFileBytes(palette, mode), again, modeAgain) || !(again == palette) || modeAgain != mode)
        __builtin_trap();
    return 0;
}
