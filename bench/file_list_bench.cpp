// How long the file dialog's list takes to read and sort a directory of 5,000 files (with
// a few directories among them), and how much of that is the directory search alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/core/format_str.h"
#include "framework/dialogs/file/file_list.h"
#include "framework/testing/app_fixture.h"
#include "framework/testing/temp_directory.h"
#include "framework/views/scroll_bar.h"

namespace {

constexpr int kFiles = 5000;

// The files are made once, in an order unlike the sorted one, so that sorting has work.
const TTempDirectory& Directory()
{
    static const TTempDirectory dir;
    static const bool filled = [] {
        for (int i = 0; i < kFiles; ++i) {
            const int n = (i * 7919) % kFiles;
            dir.File(FormatStr(i % 2 == 0 ? "Datei%05d.txt" : "datei%05d.doc", {n}), "x");
        }
        for (int i = 0; i < 20; ++i) dir.Directory(FormatStr("ordner%02d", {i}));
        return true;
    }();
    (void)filled;
    return dir;
}

void BM_ListDirectory(benchmark::State& state)
{
    const std::string dir = Directory().Dir();
    for (auto _ : state) {
        std::vector<TSearchRec> entries;
        ListDirectory(dir, "*", faReadOnly | faArchive | faDirectory, entries);
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_ListDirectory)->Unit(benchmark::kMillisecond);

void BM_FileListReadAndSort(benchmark::State& state)
{
    const std::string dir = Directory().Dir();
    TScrollBar bar(TRect(0, 8, 31, 9));
    TFileList list(TRect(0, 0, 31, 8), &bar);
    for (auto _ : state) {
        list.ReadDirectory(dir + "*.*");
        benchmark::DoNotOptimize(list.Range);
    }
    state.counters["entries"] = list.Range;
}
BENCHMARK(BM_FileListReadAndSort)->Unit(benchmark::kMillisecond);

}  // namespace
