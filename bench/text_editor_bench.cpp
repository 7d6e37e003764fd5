// Costs of the editor view on a text of the largest size a file may have (61,000 bytes),
// measured through the editor's own event handling in a full-screen window on the
// headless backend: cursor to the end and back, typing 1,000 characters at the end and
// in the middle, a full redraw, and paging down through the whole text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "bench_editor.h"
#include "sample_text.h"
#include "editor/editor_commands.h"
#include "editor/text_editor.h"
#include "framework/core/screen.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "framework/views/window.h"

namespace {

constexpr uint32_t FileBytes = 61000;
constexpr int TypedChars = 1000;

// The benchmark editor with the inputs these measurements send.
class TViewBench : public TBenchEditor {
public:
    void Command(uint16_t command)
    {
        TEvent e = TEvent::Message(evCommand, command);
        editor->HandleEvent(e);
    }
    void Type(char c)
    {
        TEvent e = TEvent::Key(static_cast<uint16_t>(0x1E00 | static_cast<uint8_t>(c)));
        editor->HandleEvent(e);
    }
};

void BM_CursorToTextEndAndBack(benchmark::State& state)
{
    TViewBench b;
    b.Load(SampleLines(FileBytes));
    for (auto _ : state) {
        b.Command(cmEdTextEnd);
        b.Command(cmEdTextStart);
    }
    benchmark::DoNotOptimize(b.editor->CursorOfs);
}
BENCHMARK(BM_CursorToTextEndAndBack);

// The text starts 1,000 bytes short of the file size and reaches it by the typing.
void TypeThousand(benchmark::State& state, bool atEnd)
{
    TViewBench b;
    const std::string text = SampleLines(FileBytes - TypedChars);
    for (auto _ : state) {
        state.PauseTiming();
        b.Load(text);
        const uint32_t at = atEnd ? b.editor->TextLength : b.editor->LineStartOf(b.editor->TextLength / 2);
        b.editor->SelectRange(at, at, false);
        state.ResumeTiming();
        for (int i = 0; i < TypedChars; ++i) b.Type(i % 7 == 6 ? ' ' : static_cast<char>('a' + i % 26));
    }
    if (b.editor->TextLength != FileBytes) state.SkipWithError("typing was refused");
}
void BM_TypeAtTextEnd(benchmark::State& state) { TypeThousand(state, true); }
void BM_TypeInTextMiddle(benchmark::State& state) { TypeThousand(state, false); }
BENCHMARK(BM_TypeAtTextEnd);
BENCHMARK(BM_TypeInTextMiddle);

void BM_FullRedraw(benchmark::State& state)
{
    TViewBench b;
    b.Load(SampleLines(FileBytes));
    const uint32_t middle = b.editor->LineStartOf(FileBytes / 2);
    b.editor->SelectRange(middle, middle + 200, false);  // a selection on the screen
    b.editor->ScrollToCursor(true);
    for (auto _ : state) b.editor->DrawView();
    benchmark::DoNotOptimize(TScreen::Buffer.At(1, 2).Char);
}
BENCHMARK(BM_FullRedraw);

void BM_PageDownThroughText(benchmark::State& state)
{
    TViewBench b;
    b.Load(SampleLines(FileBytes));
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.editor->SelectRange(0, 0, false);
        b.editor->ScrollTo(0, 0);
        state.ResumeTiming();
        pages = 0;
        while (b.editor->CursorOfs < b.editor->TextLength) {
            b.Command(cmEdPageDown);
            ++pages;
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PageDownThroughText);

}  // namespace
