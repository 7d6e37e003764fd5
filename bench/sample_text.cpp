/*
 * Produces the same text on every run from a fixed seed, with a space at every ninth position of a
 * line.
 */
#include "sample_text.h"

std::string SampleLines(uint32_t size)
{
    std::string t;
    uint32_t seed = 12345;
    while (t.size() < size) {
        seed = seed * 1103515245 + 12345;
        const uint32_t lineLength = 20 + (seed >> 16) % 56;
        for (uint32_t i = 0; i < lineLength; ++i)
            t += i % 9 == 8 ? ' ' : (i == 0 && seed % 5 == 0) ? '\t' : static_cast<char>('a' + (i * 7 + seed) % 26);
        t += "\r\n";
    }
    // The cut may split a line, or fall between its CR and LF.
    t.resize(size);
    return t;
}
