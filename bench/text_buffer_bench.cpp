// Costs of the gap buffer on a text of the largest size a file may have (61,000 bytes):
// moving the gap across the whole text, typing, and paging through it.
#include "editor/text_buffer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

constexpr uint32_t FileBytes = 61000;

class BenchBuffer : public TTextBuffer {
public:
    BenchBuffer() { InitBuffer(); }
    bool ResizeBuffer(uint32_t newSize) override { return GrowingResize(newSize); }
    int ViewHeight() const override { return 23; }
};

// Lines of 20 to 75 characters with words, TABs now and then, and CR LF line ends.
std::string SampleText(uint32_t size)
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
    t.resize(size);
    return t;
}

void Load(BenchBuffer& b, const std::string& text)
{
    const auto n = static_cast<uint32_t>(text.size());
    if (!b.ResizeBuffer(n)) return;
    std::memcpy(b.Buffer + b.Capacity - n, text.data(), n);
    b.ResetText(n);
}

// Ctrl-PgDn then Ctrl-PgUp: the gap crosses the whole text twice.
void BM_CursorStartToEndToStart(benchmark::State& state)
{
    BenchBuffer b;
    Load(b, SampleText(FileBytes));
    for (auto _ : state) {
        b.SelectRange(b.TextLength, b.TextLength, false);
        b.SelectRange(0, 0, false);
        benchmark::DoNotOptimize(b.CursorPos);
    }
    state.SetBytesProcessed(state.iterations() * 2 * int64_t{b.TextLength});
}
BENCHMARK(BM_CursorStartToEndToStart);

// 1,000 typed characters, each its own insertion, at the end or in the middle. The text
// starts 1,000 bytes short of a full file so that the typing fits.
void TypeThousand(benchmark::State& state, bool atEnd)
{
    const std::string text = SampleText(FileBytes - 1000);
    BenchBuffer b;
    for (auto _ : state) {
        state.PauseTiming();
        Load(b, text);
        const uint32_t at = atEnd ? b.TextLength : b.LineStartOf(b.TextLength / 2);
        b.SelectRange(at, at, false);
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            const char c = i % 60 == 59 ? '\r' : static_cast<char>('a' + i % 26);
            b.InsertChars(std::string_view(&c, 1), false);
        }
        benchmark::DoNotOptimize(b.TextLength);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
void BM_TypeAtEnd(benchmark::State& state) { TypeThousand(state, true); }
void BM_TypeInMiddle(benchmark::State& state) { TypeThousand(state, false); }
BENCHMARK(BM_TypeAtEnd);
BENCHMARK(BM_TypeInMiddle);

// PgDn from the start to the end of the text in a view of 23 rows, moving the cursor (and
// the gap) as the page command does.
void BM_PageDownWalk(benchmark::State& state)
{
    BenchBuffer b;
    Load(b, SampleText(FileBytes));
    int64_t pages = 0;
    for (auto _ : state) {
        b.SelectRange(0, 0, false);
        while (b.CursorOfs < b.TextLength) {
            const uint32_t p = b.MoveLines(b.CursorOfs, b.ViewHeight() - 1);
            b.SelectRange(p, p, false);
            ++pages;
        }
        benchmark::DoNotOptimize(b.CursorPos);
    }
    state.SetItemsProcessed(pages);
    state.SetBytesProcessed(state.iterations() * int64_t{b.TextLength});
}
BENCHMARK(BM_PageDownWalk);

}  // namespace
