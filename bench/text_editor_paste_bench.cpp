// A paste of 50 KB through the whole input path: the terminal's bytes (UTF-8, a bracketed
// paste, read in pieces of 4 KB as the terminal backend reads them) through the key
// decoder, the application's event fetch and the desktop to the editor, which collects
// the characters and inserts them at the end mark. Measured into an empty text and into
// one of 10 KB, with auto-indent and wrap on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <string>

#include "bench_editor.h"
#include "framework/core/event_queue.h"
#include "framework/platform/headless_backend.h"
#include "framework/platform/input_decoder.h"

namespace {

constexpr size_t PasteBytes = 50 * 1024;
constexpr size_t ReadSize = 4096;

// Indented lines of words with an umlaut now and then, LF line ends, as a clipboard holds
// them; UTF-8.
std::string PasteText()
{
    std::string t;
    for (int line = 0; t.size() < PasteBytes; ++line) {
        t.append(static_cast<size_t>(line % 4) * 4, ' ');
        for (int w = 0; w < 8; ++w) t += (w == 3 ? "Gr\xC3\xBC\xC3\x9F" "e " : "wort ");
        t += "\n";
    }
    t.resize(PasteBytes);
    return t;
}

// The screen of the benchmark editor, with input from a terminal's bytes: each wait hands
// over what the decoder makes of the next read.
class TTerminalBytesBackend : public THeadlessBackend {
public:
    std::string Input;
    size_t Pos = 0;

    bool Wait(int, std::deque<TEvent>& out, bool& resized) override
    {
        resized = false;
        if (Pos >= Input.size()) return false;
        const size_t n = std::min(ReadSize, Input.size() - Pos);
        decoder_.Feed(reinterpret_cast<const uint8_t*>(Input.data() + Pos), n, out);
        Pos += n;
        return true;
    }

private:
    TInputDecoder decoder_;
};

void PasteInto(benchmark::State& state, size_t loaded)
{
    TBenchEditor b;
    TTerminalBytesBackend terminal;
    TScreen::Backend = &terminal;
    b.editor->AutoIndent = true;
    b.editor->WordWrap = true;
    const std::string bytes = "\x1b[200~" + PasteText() + "\x1b[201~";
    const std::string text(loaded, 'x');
    uint32_t pasted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.Load(text);
        terminal.Input = bytes;
        terminal.Pos = 0;
        state.ResumeTiming();
        while (terminal.Pos < terminal.Input.size() || TEventQueue::HasEvent()) {
            TEvent e;
            b.app->GetEvent(e);
            b.app->HandleEvent(e);
        }
        pasted = b.editor->TextLength - static_cast<uint32_t>(loaded);
    }
    // The umlauts become one byte each, the line ends two.
    if (pasted < PasteBytes - 2048 || pasted > PasteBytes + 2048) state.SkipWithError("the paste did not arrive");
    state.counters["bytes"] = pasted;
    TScreen::Backend = &b.screen.Backend;
}

void BM_Paste50KBIntoAnEmptyText(benchmark::State& state) { PasteInto(state, 0); }
void BM_Paste50KBIntoA10KBText(benchmark::State& state) { PasteInto(state, 10 * 1024); }
BENCHMARK(BM_Paste50KBIntoAnEmptyText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste50KBIntoA10KBText)->Unit(benchmark::kMillisecond);

}  // namespace
