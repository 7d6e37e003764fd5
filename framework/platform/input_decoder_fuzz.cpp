// Fuzz target: the key and mouse decoder on any bytes, fed in pieces with quiet spells
// between them, as a terminal might deliver them.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "framework/platform/input_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TInputDecoder decoder;
    std::deque<TEvent> out;
    // The first byte chooses where the input is cut into reads.
    const size_t step = size > 0 ? data[0] % 16 + 1 : 1;
    for (size_t at = size > 0 ? 1 : 0; at < size; at += step) {
        const size_t n = at + step <= size ? step : size - at;
        decoder.Feed(data + at, n, out);
        if ((data[at] & 0x0F) == 0) decoder.Timeout(out);  // the line went quiet
        out.clear();
    }
    decoder.Timeout(out);
    if (decoder.HasPending()) __builtin_trap();  // a timeout delivers everything held
    for (const TEvent& e : out)
        if ((e.What & (evKeyDown | evMouse)) == 0) __builtin_trap();
    return 0;
}
