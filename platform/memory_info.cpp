#include "platform/memory_info.h"

#include <charconv>
#include <cstdio>
#include <string>

int64_t ParseMemAvailableKb(std::string_view meminfo)
{
    constexpr std::string_view key = "MemAvailable:";
    size_t at = 0;
    while ((at = meminfo.find(key, at)) != std::string_view::npos) {
        if (at == 0 || meminfo[at - 1] == '\n') break;
        at += key.size();
    }
    if (at == std::string_view::npos) return -1;
    size_t p = at + key.size();
    while (p < meminfo.size() && meminfo[p] == ' ') ++p;
    int64_t kb = -1;
    const auto result = std::from_chars(meminfo.data() + p, meminfo.data() + meminfo.size(), kb);
    return result.ec == std::errc() && kb >= 0 ? kb : -1;
}

int64_t AvailableMemoryKb()
{
    // stdio, not a file stream: the streams' locale machinery would cost the program
    // more memory than all the rest of this box.
    std::string text;
    if (FILE* in = fopen("/proc/meminfo", "re")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
        fclose(in);
    }
    return ParseMemAvailableKb(text);
}
