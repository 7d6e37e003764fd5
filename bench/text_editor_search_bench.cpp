// Costs of searching and replacing in a text of the largest size a file may have (61,000
// bytes), through the editor's own operations in a full-screen window on the headless
// backend (so the selection, scrolling and redraws of each find are included): finding a
// word near the end of the text from its start, with each option, and replacing every
// occurrence of a frequent word without confirmation.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "bench_editor.h"
#include "editor/editor_dialog_hook.h"
#include "editor/editor_flags.h"
#include "editor/search_globals.h"
#include "editor/text_editor.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "framework/views/window.h"

namespace {

constexpr uint32_t FileBytes = 61000;

// Lines of words from a small vocabulary ("und" is about one word in eight), with the one
// word "Zielwort" on the last line.
std::string SampleText()
{
    static const char* const words[] = {"Hund", "und", "Katze", "laufen", "schnell", "(und)", "Haus", "Baum"};
    std::string t;
    uint32_t seed = 4711;
    int column = 0;
    while (t.size() < FileBytes - 20) {
        seed = seed * 1103515245 + 12345;
        const std::string w = words[(seed >> 16) % 8];
        if (column + static_cast<int>(w.size()) > 70) {
            t += "\r\n";
            column = 0;
        } else if (column > 0) {
            t += ' ';
            ++column;
        }
        t += w;
        column += static_cast<int>(w.size());
    }
    t += "\r\nZielwort ";
    t.resize(FileBytes, '.');
    return t;
}

// The benchmark editor; the search settings it changes go back to their start values.
class TSearchBench : public TBenchEditor {
public:
    ~TSearchBench()
    {
        SearchText.clear();
        ReplacementText.clear();
        EditorFlags = efConfirmReplace | efBackupFiles;
    }
};

// Arg: the option bits (0, efMatchCase, efWholeWords).
void BM_FindWordNearTheEnd(benchmark::State& state)
{
    TSearchBench b;
    const std::string text = SampleText();
    b.Load(text);
    SearchText = "zielwort";
    if ((state.range(0) & efMatchCase) != 0) SearchText = "Zielwort";
    const auto flags = static_cast<uint16_t>(state.range(0));
    for (auto _ : state) {
        b.editor->SelectRange(0, 0, false);
        if (!b.editor->FindNext(flags)) state.SkipWithError("the word was not found");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FileBytes);
}
BENCHMARK(BM_FindWordNearTheEnd)->Arg(0)->Arg(efMatchCase)->Arg(efWholeWords)->Unit(benchmark::kMicrosecond);

// Arg: the option bits besides replace-all (0, efWholeWords).
void BM_ReplaceAllWithoutConfirmation(benchmark::State& state)
{
    TSearchBench b;
    const std::string text = SampleText();
    SearchText = "und";
    ReplacementText = "UND";
    EditorFlags = static_cast<uint16_t>(efReplacing | efReplaceAll | state.range(0));
    int64_t replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.Load(text);
        state.ResumeTiming();
        b.editor->RunSearchReplace();
        state.PauseTiming();
        // No occurrence the options cover may be left behind.
        b.editor->SelectRange(0, 0, false);
        if (b.editor->FindNext(static_cast<uint16_t>(efMatchCase | state.range(0))))
            state.SkipWithError("an occurrence was left");
        replaced = 0;
        for (uint32_t p = 0; p + 3 <= b.editor->TextLength; ++p)
            if (b.editor->CharAt(p) == 'U' && b.editor->CharAt(p + 1) == 'N' && b.editor->CharAt(p + 2) == 'D') ++replaced;
        state.ResumeTiming();
    }
    state.counters["replaced"] = static_cast<double>(replaced);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FileBytes);
}
BENCHMARK(BM_ReplaceAllWithoutConfirmation)->Arg(0)->Arg(efWholeWords)->Unit(benchmark::kMillisecond);

}  // namespace
