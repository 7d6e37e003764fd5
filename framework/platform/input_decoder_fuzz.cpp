// Fuzz target: the key and mouse decoder on any bytes, fed in pieces with quiet spells
// between them, as a terminal might deliver them. Besides not crashing, what comes out
// must be keys, mouse and wheel events, notes of refused characters, and pastes whose
// marks pair up around pasted characters only.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "framework/core/commands.h"
#include "framework/platform/input_decoder.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

// Follows the events of one piece; inPaste carries over from piece to piece.
void CheckEvents(const std::deque<TEvent>& events, bool& inPaste)
{
    for (const TEvent& e : events) {
        if (e.What == evBroadcast) {
            // A character code page 850 cannot hold, told instead of typed.
            Check(e.Command == cmCharRefused && e.InfoLong > 0x7F);
        } else if (e.What == evCommand) {
            Check(e.Command == (inPaste ? cmPasteEnd : cmPasteStart));
            inPaste = !inPaste;
        } else if (inPaste) {
            // A pasted character: its code page 850 byte alone, never a key binding's.
            Check(e.What == evKeyDown && e.ScanCode() == 0 && e.CharCode() != 0);
        } else if (e.What == evMouseWheel) {
            Check(e.Wheel == mwUp || e.Wheel == mwDown);
        } else {
            Check((e.What & (evKeyDown | evMouse)) != 0);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TInputDecoder decoder;
    std::deque<TEvent> out;
    bool inPaste = false;
    // The first byte chooses where the input is cut into reads.
    const size_t step = size > 0 ? data[0] % 16 + 1 : 1;
    for (size_t at = size > 0 ? 1 : 0; at < size; at += step) {
        const size_t n = at + step <= size ? step : size - at;
        decoder.Feed(data + at, n, out);
        if ((data[at] & 0x0F) == 0) decoder.Timeout(out);  // the line went quiet
        CheckEvents(out, inPaste);
        out.clear();
    }
    decoder.Timeout(out);
    CheckEvents(out, inPaste);
    Check(!decoder.HasPending());  // a timeout delivers everything held
    Check(!inPaste);               // and ends a paste whose end mark never came
    return 0;
}
