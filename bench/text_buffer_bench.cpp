// Costs of the gap buffer on a text of the largest size a file may have (61,000 bytes):
// moving the gap across the whole text, typing, and paging through it.
#include "editor/text_buffer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "sample_text.h"

namespace {

constexpr uint32_t FileBytes = 61000;

class BenchBuffer : public TTextBuffer {
public:
    BenchBuffer() { InitBuffer(); }
    bool ResizeBuffer(uint32_t newSize) override { return GrowingResize(newSize); }
    int ViewHeight() const override { return 23; }
};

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
    Load(b, SampleLines(FileBytes));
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
    const std::string text = SampleLines(FileBytes - 1000);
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
    Load(b, SampleLines(FileBytes));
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
