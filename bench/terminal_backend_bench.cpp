// Bytes the terminal backend sends (xterm-256color, 80x25) for a whole screen, a changed
// page of text, one changed cell, a character typed into a line and a one-line scroll,
// and the time a flush takes. The output goes into a pipe that is drained
// and counted after each flush.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/platform/terminal_backend.h"
#include "framework/testing/sample_desktop.h"

namespace {

class CountingPipe {
public:
    CountingPipe()
    {
        if (pipe2(fds_, O_CLOEXEC) != 0) return;
        fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        fcntl(fds_[1], F_SETPIPE_SZ, 1 << 20);
        out_ = fdopen(fds_[1], "w");
    }
    ~CountingPipe()
    {
        if (out_) fclose(out_);
        if (fds_[0] >= 0) close(fds_[0]);
    }
    FILE* Out() const { return out_; }
    // Bytes written since the last call.
    size_t Drain()
    {
        size_t total = 0;
        char buf[65536];
        ssize_t n;
        while ((n = read(fds_[0], buf, sizeof buf)) > 0) total += static_cast<size_t>(n);
        return total;
    }

private:
    int fds_[2] = {-1, -1};
    FILE* out_ = nullptr;
};

struct Setup {
    CountingPipe pipe;
    int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::unique_ptr<TTerminalBackend> backend;
    Setup()
    {
        setenv("LINES", "25", 1);  // the pipe has no size of its own
        setenv("COLUMNS", "80", 1);
        TTerminalOptions o;
        o.InputFd = devNull;
        o.Output = pipe.Out();
        o.TermType = "xterm-256color";
        o.HandleSignals = false;
        backend = std::make_unique<TTerminalBackend>(o);
        pipe.Drain();
    }
    ~Setup()
    {
        backend.reset();
        close(devNull);
    }
};

// Skips the benchmark when the terminal backend cannot start; true when it runs.
bool Started(benchmark::State& state, const Setup& setup)
{
    if (setup.backend->Ok()) return true;
    state.SkipWithError(setup.backend->Error().c_str());
    return false;
}

void CountBytes(benchmark::State& state, size_t bytes)
{
    state.counters["bytes_per_flush"] = benchmark::Counter(static_cast<double>(bytes) / state.iterations());
}

// The desktop is painted and sent once; then each round change alters the screen and
// returns where the cursor stands, and the flush is timed. The bytes each flush sends are
// counted outside the timing.
template <typename Change>
void MeasureChanges(benchmark::State& state, TPoint cursor, Change change)
{
    Setup setup;
    if (!Started(state, setup)) return;
    TScreenBuffer screen;
    screen.Resize(80, 25);
    PaintSampleDesktop(screen, 0);
    setup.backend->Flush(screen, TCursorState{cursor, true, false});
    setup.pipe.Drain();
    size_t bytes = 0;
    for (auto _ : state) {
        cursor = change(screen);
        setup.backend->Flush(screen, TCursorState{cursor, true, false});
        state.PauseTiming();
        bytes += setup.pipe.Drain();
        state.ResumeTiming();
    }
    CountBytes(state, bytes);
}

// The whole screen painted from scratch, as after a shell or at the start.
void BM_FullScreen(benchmark::State& state)
{
    Setup setup;
    if (!Started(state, setup)) return;
    TScreenBuffer screen;
    screen.Resize(80, 25);
    PaintSampleDesktop(screen, 0);
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setup.backend->Suspend();
        setup.backend->Resume();
        setup.pipe.Drain();
        state.ResumeTiming();
        setup.backend->Flush(screen, TCursorState{{10, 5}, true, false});
        state.PauseTiming();
        bytes += setup.pipe.Drain();
        state.ResumeTiming();
    }
    CountBytes(state, bytes);
}
BENCHMARK(BM_FullScreen);

// The window's text changes everywhere (scrolling a page), frame and desktop stay.
void BM_TextPageChange(benchmark::State& state)
{
    int variant = 0;
    MeasureChanges(state, {10, 5}, [&variant](TScreenBuffer& screen) {
        PaintSampleDesktop(screen, ++variant % 2 ? 100 : 0);
        return TPoint{10, 5};
    });
}
BENCHMARK(BM_TextPageChange);

// One typed character: one cell changes, the cursor moves on.
void BM_OneCell(benchmark::State& state)
{
    int n = 0;
    MeasureChanges(state, {10, 5}, [&n](TScreenBuffer& screen) {
        const int x = 20 + n % 40;
        screen.At(x, 10).Char = (n / 40) % 2 ? 'x' : 'y';
        ++n;
        return TPoint{x + 1, 10};
    });
}
BENCHMARK(BM_OneCell);

// A character typed into the middle of a framed line: the tail moves one cell right.
void BM_TypedInLine(benchmark::State& state)
{
    int x = 20;
    MeasureChanges(state, {20, 10}, [&x](TScreenBuffer& screen) {
        for (int i = 76; i > x; --i) screen.At(i, 10) = screen.At(i - 1, 10);
        screen.At(x, 10).Char = static_cast<uint8_t>('a' + x % 26);
        x = x < 60 ? x + 1 : 20;
        return TPoint{x, 10};
    });
}
BENCHMARK(BM_TypedInLine);

// The window's text scrolls by one line; frame and desktop stay.
void BM_ScrollOneLine(benchmark::State& state)
{
    int first = 0;
    MeasureChanges(state, {10, 20}, [&first](TScreenBuffer& screen) {
        PaintSampleDesktop(screen, ++first);
        return TPoint{10, 20};
    });
}
BENCHMARK(BM_ScrollOneLine);

}  // namespace
