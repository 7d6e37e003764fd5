// Fuzz target: the help compiler on any source; what it compiles must write a help file
// that reads back with the same topics.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/core/stream.h"
#include "framework/help/help_compiler.h"
#include "framework/help/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    THelpCompiler compiler;
    if (!compiler.Compile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt")) return 0;
    auto out = std::make_unique<TMemoryStream>();
    if (!compiler.Write(*out)) return 0;  // a limit of the format, told as an error
    THelpFile file(std::make_unique<TMemoryStream>(out->Bytes()));
    if (file.Status() != hsOk) __builtin_trap();
    for (const THelpSourceTopic& topic : compiler.Topics())
        for (uint16_t context : topic.Contexts)
            if (!(*file.GetTopic(context) == topic.Topic)) __builtin_trap();
    return 0;
}
