#include "framework/platform/terminal_backend.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "framework/core/commands.h"
#include "framework/core/keys.h"

// terminfo keeps a few blocks for the life of the process (the loaded entry's strings,
// the cache of parameterised capabilities, kept with tsearch) that it frees only when
// built for leak checking; they are not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libtinfo.so\nleak:tsearch\n";
}

namespace {

// A pseudo terminal: the backend gets the slave side, the test plays the terminal on the
// master side (reads what the program shows, writes what the user types).
class Pty {
public:
    Pty(int cols, int rows)
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        SetSize(cols, rows);
        out_ = fdopen(dup(slave_), "w");
    }
    ~Pty()
    {
        if (out_) fclose(out_);
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    bool Ok() const { return master_ >= 0 && slave_ >= 0 && out_ != nullptr; }
    int Master() const { return master_; }
    int Slave() const { return slave_; }
    FILE* Out() const { return out_; }

    void SetSize(int cols, int rows)
    {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        ioctl(master_, TIOCSWINSZ, &ws);
    }
    // What the program sent since the last call.
    std::string Read(int quietMs = 30)
    {
        std::string s;
        char buf[4096];
        pollfd p{master_, POLLIN, 0};
        while (poll(&p, 1, quietMs) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) break;
            s.append(buf, static_cast<size_t>(n));
        }
        return s;
    }
    void Type(const std::string& bytes)
    {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    bool Canonical() const
    {
        termios t{};
        tcgetattr(slave_, &t);
        return (t.c_lflag & ICANON) != 0 && (t.c_lflag & ECHO) != 0;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    FILE* out_ = nullptr;
};

TTerminalOptions OptionsFor(const Pty& pty, const char* term = "xterm-256color", bool signals = false)
{
    TTerminalOptions o;
    o.InputFd = pty.Slave();
    o.Output = pty.Out();
    o.TermType = term;
    o.HandleSignals = signals;
    return o;
}

bool Has(const std::string& haystack, const std::string& needle)
{
    return haystack.find(needle) != std::string::npos;
}

void Put(TScreenBuffer& s, int x, int y, const std::string& text, uint8_t attr)
{
    for (size_t i = 0; i < text.size(); ++i)
        s.At(x + static_cast<int>(i), y) = {static_cast<uint8_t>(text[i]), attr};
}

std::vector<TEvent> WaitFor(TTerminalBackend& b, int timeoutMs, bool* resized = nullptr)
{
    std::deque<TEvent> out;
    bool r = false;
    b.Wait(timeoutMs, out, r);
    if (resized) *resized = r;
    return {out.begin(), out.end()};
}

TEST(TerminalBackend, TakesTheTerminalAndGivesItBack)
{
    Pty pty(30, 6);
    ASSERT_TRUE(pty.Ok());
    {
        TTerminalBackend b(OptionsFor(pty));
        ASSERT_TRUE(b.Ok()) << b.Error();
        EXPECT_EQ(b.ScreenSize(), (TPoint{30, 6}));
        EXPECT_EQ(b.Colors(), 16);
        const std::string start = pty.Read();
        EXPECT_TRUE(Has(start, "\x1b[?1049h"));  // the alternate screen
        EXPECT_TRUE(Has(start, "\x1b[?1002h\x1b[?1006h"));  // mouse: button events, SGR form
        EXPECT_TRUE(Has(start, "\x1b[>4;1m"));  // extended keys
        EXPECT_TRUE(Has(start, "\x1b[?2004h"));  // bracketed paste
        EXPECT_TRUE(Has(start, "\x1b[?1h\x1b="));  // the keypad's application mode (smkx)
        EXPECT_FALSE(pty.Canonical());
        termios t{};
        tcgetattr(pty.Slave(), &t);
        EXPECT_EQ(t.c_lflag & ISIG, 0u);  // Ctrl-C, Ctrl-Z, Ctrl-\ are keys
        EXPECT_EQ(t.c_iflag & IXON, 0u);  // so are Ctrl-S and Ctrl-Q
        EXPECT_EQ(t.c_iflag & ICRNL, 0u);  // Enter stays CR, Ctrl-J stays LF
    }
    const std::string end = pty.Read();
    EXPECT_TRUE(Has(end, "\x1b[?1002l"));
    EXPECT_TRUE(Has(end, "\x1b[>4m"));
    EXPECT_TRUE(Has(end, "\x1b[?2004l"));
    EXPECT_TRUE(Has(end, "\x1b[?1l\x1b>"));  // rmkx
    EXPECT_TRUE(Has(end, "\x1b[?1049l"));
    EXPECT_TRUE(pty.Canonical());
}

TEST(TerminalBackend, FlushSendsGlyphsColoursAndOnlyChangedCells)
{
    Pty pty(30, 6);
    TTerminalBackend b(OptionsFor(pty));
    ASSERT_TRUE(b.Ok()) << b.Error();
    pty.Read();

    TScreenBuffer s;
    s.Resize(30, 6);
    Put(s, 0, 0, "\x84\xC9\xCD\x10", 0x1E);  // ä ╔ ═ ► yellow on blue
    Put(s, 0, 1, "Z", 0xC4);                  // red on bright red
    b.Flush(s, TCursorState{});
    const std::string full = pty.Read();
    EXPECT_TRUE(Has(full, "\xc3\xa4\xe2\x95\x94\xe2\x95\x90\xe2\x96\xba")) << full;
    // PC yellow (14) is ANSI bright yellow 11, PC blue (1) is ANSI blue 4, in one sequence.
    EXPECT_TRUE(Has(full, "\x1b[93;44m")) << full;
    // PC red (4) is ANSI red 1; a bright background stays bright (ANSI 9), no blink.
    EXPECT_TRUE(Has(full, "\x1b[31;101m")) << full;
    EXPECT_FALSE(Has(full, "\x1b[5m"));
    EXPECT_FALSE(s.AnyChanged());

    b.Flush(s, TCursorState{});
    EXPECT_EQ(pty.Read(), "");  // nothing changed, nothing sent

    s.At(20, 4) = {'x', 0x1E};
    b.Flush(s, TCursorState{});
    const std::string one = pty.Read();
    EXPECT_TRUE(Has(one, "x"));
    EXPECT_LE(one.size(), 40u) << one;
}

TEST(TerminalBackend, CursorPlaceVisibilityAndShape)
{
    Pty pty(30, 6);
    TTerminalBackend b(OptionsFor(pty));
    ASSERT_TRUE(b.Ok()) << b.Error();
    pty.Read();
    TScreenBuffer s;
    s.Resize(30, 6);

    b.Flush(s, TCursorState{{3, 2}, true, true});
    std::string o = pty.Read();
    EXPECT_TRUE(Has(o, "\x1b[3;4H")) << o;
    EXPECT_TRUE(Has(o, "\x1b[?25h")) << o;
    EXPECT_TRUE(Has(o, "\x1b[2 q")) << o;

    b.Flush(s, TCursorState{{3, 2}, true, false});
    EXPECT_TRUE(Has(pty.Read(), "\x1b[0 q"));

    b.Flush(s, TCursorState{{3, 2}, false, false});
    EXPECT_TRUE(Has(pty.Read(), "\x1b[?25l"));
}

TEST(TerminalBackend, DecodesTypedBytesAndResolvesLoneEscAfterTheDelay)
{
    Pty pty(30, 6);
    TTerminalBackend b(OptionsFor(pty));
    ASSERT_TRUE(b.Ok()) << b.Error();

    pty.Type("\x1b[1;5D\xc3\xa4\x1b[<0;5;3M");
    auto ev = WaitFor(b, 1000);
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].KeyCode, kbCtrlLeft);
    EXPECT_EQ(ev[1].KeyCode, 0x0084);
    EXPECT_EQ(ev[2].What, evMouseDown);
    EXPECT_EQ(ev[2].Where, (TPoint{4, 2}));

    using Clock = std::chrono::steady_clock;
    pty.Type("\x1b");
    auto t0 = Clock::now();
    ev = WaitFor(b, 2000);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].KeyCode, kbEsc);
    EXPECT_GE(ms, TInputDecoder::kEscapeDelayMs - 5);
    EXPECT_LT(ms, 1000);

    // With nothing typed, Wait keeps to its timeout.
    t0 = Clock::now();
    EXPECT_TRUE(WaitFor(b, 60).empty());
    ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    EXPECT_GE(ms, 55);
    EXPECT_LT(ms, 1000);
    std::deque<TEvent> out;
    bool resized = true;
    EXPECT_FALSE(b.Wait(0, out, resized));
    EXPECT_FALSE(resized);
}

// A paste arrives marked; a pause inside it longer than the escape delay does not end it.
TEST(TerminalBackend, PasteArrivesMarkedAndSurvivesAPause)
{
    Pty pty(30, 6);
    TTerminalBackend b(OptionsFor(pty));
    ASSERT_TRUE(b.Ok()) << b.Error();
    pty.Type("\x1b[200~a\r");
    auto ev = WaitFor(b, 1000);
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].What, evCommand);
    EXPECT_EQ(ev[0].Command, cmPasteStart);
    EXPECT_EQ(ev[1].KeyCode, 0x0061);
    EXPECT_EQ(ev[2].KeyCode, 0x000D);  // a character, not kbEnter
    EXPECT_TRUE(WaitFor(b, 4 * TInputDecoder::kEscapeDelayMs).empty());
    pty.Type("\x1b[201~");
    ev = WaitFor(b, 1000);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].Command, cmPasteEnd);
}

// A copied block reaches the system clipboard through xterm's sequence where the entry
// names one, base64-encoded; elsewhere nothing is sent.
TEST(TerminalBackend, SystemClipboardThroughTheTerminal)
{
    Pty pty(30, 6);
    {
        TTerminalBackend b(OptionsFor(pty));
        ASSERT_TRUE(b.Ok()) << b.Error();
        pty.Read();
        EXPECT_TRUE(b.CopyToSystemClipboard("Gr\xc3\xbc\xc3\x9f" "e\n"));
        EXPECT_EQ(pty.Read(), "\x1b]52;c;R3LDvMOfZQo=\x07");
    }
    pty.Read();
    TTerminalBackend b(OptionsFor(pty, "vt220"));
    ASSERT_TRUE(b.Ok()) << b.Error();
    pty.Read();
    EXPECT_FALSE(b.CopyToSystemClipboard("x"));
    EXPECT_EQ(pty.Read(), "");
}

TEST(TerminalBackend, ResizeArrivesThroughSigwinch)
{
    Pty pty(30, 6);
    TTerminalBackend b(OptionsFor(pty, "xterm-256color", true));
    ASSERT_TRUE(b.Ok()) << b.Error();
    pty.SetSize(40, 8);
    raise(SIGWINCH);  // the pty is no controlling terminal here, so the kernel sends none
    bool resized = false;
    WaitFor(b, 1000, &resized);
    EXPECT_TRUE(resized);
    EXPECT_EQ(b.ScreenSize(), (TPoint{40, 8}));
    WaitFor(b, 0, &resized);
    EXPECT_FALSE(resized);
}

TEST(TerminalBackend, SuspendGivesTheTerminalBackAndResumeRepaintsAll)
{
    Pty pty(30, 6);
    TTerminalBackend b(OptionsFor(pty));
    ASSERT_TRUE(b.Ok()) << b.Error();
    TScreenBuffer s;
    s.Resize(30, 6);
    Put(s, 2, 2, "Kalix", 0x1F);
    b.Flush(s, TCursorState{{0, 0}, true, true});
    pty.Read();

    b.Suspend();
    std::string o = pty.Read();
    EXPECT_TRUE(Has(o, "\x1b[?1002l"));
    EXPECT_TRUE(Has(o, "\x1b[?2004l"));
    EXPECT_TRUE(Has(o, "\x1b[?1l\x1b>"));
    EXPECT_TRUE(Has(o, "\x1b[0 q"));
    EXPECT_TRUE(Has(o, "\x1b[?1049l"));
    EXPECT_TRUE(pty.Canonical());
    b.Flush(s, TCursorState{});  // ignored while suspended
    EXPECT_EQ(pty.Read(), "");

    b.Resume();
    o = pty.Read();
    EXPECT_TRUE(Has(o, "\x1b[?1049h"));
    EXPECT_TRUE(Has(o, "\x1b[?1002h"));
    EXPECT_TRUE(Has(o, "\x1b[?2004h"));
    EXPECT_TRUE(Has(o, "\x1b[?1h\x1b="));
    EXPECT_FALSE(pty.Canonical());
    b.Flush(s, TCursorState{});
    EXPECT_TRUE(Has(pty.Read(), "Kalix"));
}

// The user screen asks for every mouse movement; afterwards only movements with a button
// held are reported again. A suspension in between keeps the mode.
TEST(TerminalBackend, AllMouseMotionOnRequest)
{
    Pty pty(30, 6);
    TTerminalBackend b(OptionsFor(pty));
    ASSERT_TRUE(b.Ok()) << b.Error();
    EXPECT_FALSE(Has(pty.Read(), "\x1b[?1003h"));
    b.ReportAllMouseMotion(true);
    EXPECT_EQ(pty.Read(), "\x1b[?1003h");
    b.ReportAllMouseMotion(true);
    EXPECT_EQ(pty.Read(), "");
    b.Suspend();
    EXPECT_TRUE(Has(pty.Read(), "\x1b[?1003l"));
    b.Resume();
    EXPECT_TRUE(Has(pty.Read(), "\x1b[?1002h\x1b[?1006h\x1b[>4;1m\x1b[?1003h"));
    b.ReportAllMouseMotion(false);
    EXPECT_EQ(pty.Read(), "\x1b[?1003l\x1b[?1002h");
    std::deque<TEvent> out;
    pty.Type("\x1b[<35;4;2M");  // a movement without a button
    bool resized = false;
    b.Wait(200, out, resized);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].What, evMouseMove);
    EXPECT_EQ(out[0].Buttons, 0);
}

TEST(TerminalBackend, OneOwnerAtATimeAndUnknownTerminals)
{
    Pty pty(30, 6);
    {
        TTerminalBackend first(OptionsFor(pty));
        ASSERT_TRUE(first.Ok());
        TTerminalBackend second(OptionsFor(pty));
        EXPECT_FALSE(second.Ok());
        EXPECT_FALSE(second.Error().empty());
    }
    pty.Read();
    TTerminalBackend unknown(OptionsFor(pty, "no-such-terminal-kalix"));
    EXPECT_FALSE(unknown.Ok());
    EXPECT_TRUE(Has(unknown.Error(), "Der Terminaltyp \"no-such-terminal-kalix\" (TERM) ist unbekannt.")) << unknown.Error();
    TScreenBuffer s;
    s.Resize(10, 2);
    unknown.Flush(s, TCursorState{});
    EXPECT_TRUE(WaitFor(unknown, 0).empty());
    EXPECT_EQ(unknown.ScreenSize(), (TPoint{80, 25}));
    // A terminal without cursor addressing is refused as well, before anything is sent.
    for (const char* term : {"dumb", "lpr"}) {
        TTerminalBackend limited(OptionsFor(pty, term));
        EXPECT_FALSE(limited.Ok()) << term;
        EXPECT_TRUE(Has(limited.Error(), std::string("Das Terminal \"") + term + "\" (TERM) kann den Cursor nicht setzen."))
            << limited.Error();
    }
    EXPECT_EQ(pty.Read(), "");
    EXPECT_TRUE(pty.Canonical());

    TTerminalBackend again(OptionsFor(pty, "xterm"));
    ASSERT_TRUE(again.Ok()) << again.Error();
    EXPECT_EQ(again.Colors(), 8);
}

TEST(TerminalBackend, EightColourTerminalShowsBrightAsBold)
{
    Pty pty(30, 6);
    TTerminalBackend b(OptionsFor(pty, "xterm"));
    ASSERT_TRUE(b.Ok()) << b.Error();
    pty.Read();
    TScreenBuffer s;
    s.Resize(30, 6);
    Put(s, 0, 0, "ab", 0x1E);  // yellow on blue: brown + bold on blue
    b.Flush(s, TCursorState{});
    const std::string o = pty.Read();
    EXPECT_TRUE(Has(o, "33m") || Has(o, "33;")) << o;
    EXPECT_TRUE(Has(o, "44m") || Has(o, "44;")) << o;
    EXPECT_TRUE(Has(o, ";1m") || Has(o, "[1m") || Has(o, ";1;")) << o;
}

// A terminal without colours (vt220) underlines the monochrome palette's "Unterstrichen"
// (blue on black) with its entry's smul.
TEST(TerminalBackend, MonochromeTerminalUnderlines)
{
    Pty pty(30, 6);
    TTerminalBackend b(OptionsFor(pty, "vt220"));
    ASSERT_TRUE(b.Ok()) << b.Error();
    EXPECT_EQ(b.Colors(), 0);
    pty.Read();
    TScreenBuffer s;
    s.Resize(30, 6);
    Put(s, 0, 0, "ab", 0x01);
    b.Flush(s, TCursorState{});
    const std::string o = pty.Read();
    EXPECT_TRUE(Has(o, "\x1b[4m") || Has(o, ";4m")) << o;
    EXPECT_EQ(o.find("$<"), std::string::npos) << o;
}

TEST(TerminalBackend, ClosedInputDoesNotHang)
{
    auto pty = std::make_unique<Pty>(30, 6);
    TTerminalBackend b(OptionsFor(*pty));
    ASSERT_TRUE(b.Ok());
    pty->Read();
    close(pty->Master());  // the terminal window is gone
    std::deque<TEvent> out;
    bool resized = false;
    b.Wait(500, out, resized);
    EXPECT_TRUE(b.InputClosed());
    EXPECT_TRUE(b.EndRequest().TerminalLost);
    EXPECT_EQ(b.EndRequest().Signal, 0);
    EXPECT_FALSE(b.Wait(-1, out, resized));  // returns: nothing can arrive any more
}

TEST(TerminalBackend, FailedWriteMeansTheTerminalIsLost)
{
    auto pty = std::make_unique<Pty>(30, 6);
    TTerminalBackend b(OptionsFor(*pty));
    ASSERT_TRUE(b.Ok());
    pty->Read();
    EXPECT_FALSE(b.EndRequest().Pending());
    close(pty->Master());
    TScreenBuffer s;
    s.Resize(30, 6);
    Put(s, 0, 0, "weg", 0x1E);
    b.Flush(s, TCursorState{{0, 0}, true, false});
    EXPECT_TRUE(b.EndRequest().TerminalLost);
}

class TerminalBackendEndSignal : public testing::TestWithParam<int> {};

// SIGHUP, SIGTERM and SIGQUIT only ask the program to end: the process lives on with the
// terminal in its modes, and a wait without limit wakes up for the signal.
TEST_P(TerminalBackendEndSignal, AsksTheProgramToEndAndWakesTheWait)
{
    const int sig = GetParam();
    Pty pty(30, 6);
    ASSERT_TRUE(pty.Ok());
    struct sigaction before {};
    sigaction(sig, nullptr, &before);
    {
        TTerminalBackend b(OptionsFor(pty, "xterm-256color", true));
        ASSERT_TRUE(b.Ok());
        EXPECT_FALSE(b.EndRequest().Pending());
        std::thread sender([sig] {
            usleep(50000);
            kill(getpid(), sig);
        });
        const auto started = std::chrono::steady_clock::now();
        std::deque<TEvent> out;
        bool resized = false;
        b.Wait(-1, out, resized);
        sender.join();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_EQ(b.EndRequest().Signal, sig);
        EXPECT_EQ(b.EndRequest().ExitCode(), 128 + sig);
        EXPECT_FALSE(b.EndRequest().TerminalLost);
        EXPECT_FALSE(pty.Canonical());
        b.Wait(-1, out, resized);  // returns at once while the request stands
    }
    EXPECT_TRUE(pty.Canonical());
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    EXPECT_EQ(now.sa_handler, before.sa_handler);  // given back
}

INSTANTIATE_TEST_SUITE_P(End, TerminalBackendEndSignal, testing::Values(SIGHUP, SIGINT, SIGTERM, SIGQUIT),
                         [](const testing::TestParamInfo<int>& param) { return std::string("SIG") + sigabbrev_np(param.param); });

TEST(TerminalBackend, LocalTimeAndMonotonicClock)
{
    Pty pty(30, 6);
    TTerminalBackend b(OptionsFor(pty));
    const uint64_t a = b.NowMs();
    usleep(20000);
    EXPECT_GE(b.NowMs(), a + 15);
    const TLocalTime t = b.LocalTime();
    EXPECT_GE(t.Year, 2020);
    EXPECT_TRUE(t.Month >= 1 && t.Month <= 12);
    EXPECT_TRUE(t.DayOfWeek >= 0 && t.DayOfWeek <= 6);
    EXPECT_TRUE(t.Hundredths >= 0 && t.Hundredths <= 99);
}

// The restore sequence never sends a capability cut short: what does not fit is left out.
TEST(TerminalBackend, RestoreBytesTakeWholePiecesOnly)
{
    const struct {
        size_t Capacity;
        const char* Packed;
    } cases[] = {
        {17, "\x1b[?1l\x1b[?1049l\x1b[0m"},  // everything fits
        {13, "\x1b[?1l\x1b[?1049l"},         // the last piece would be cut: left out
        {10, "\x1b[?1l\x1b[0m"},             // a middle piece that does not fit, the next one does
        {3, ""},
    };
    for (const auto& c : cases) {
        char out[17];
        const size_t n = PackWholePieces({"\x1b[?1l", "\x1b[?1049l", "\x1b[0m"}, out, c.Capacity);
        EXPECT_EQ(std::string(out, n), c.Packed) << c.Capacity;
    }
}

class TerminalBackendSignal : public testing::TestWithParam<int> {};

// A fatal signal first gives the terminal back, then ends the program as it would have.
TEST_P(TerminalBackendSignal, RestoresTheTerminalThenDies)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must share the pty
    const int sig = GetParam();
    Pty pty(30, 6);
    ASSERT_TRUE(pty.Ok());
    EXPECT_EXIT(
        {
            TTerminalBackend b(OptionsFor(pty, "xterm-256color", true));
            if (!b.Ok()) _exit(3);
            raise(sig);
            _exit(4);
        },
        testing::KilledBySignal(sig), "");
    GTEST_FLAG_SET(death_test_style, style);
    const std::string o = pty.Read();
    EXPECT_TRUE(Has(o, "\x1b[?1002h"));
    EXPECT_TRUE(Has(o, "\x1b[?1002l"));
    EXPECT_TRUE(Has(o, "\x1b[?1l\x1b>"));
    EXPECT_TRUE(Has(o, "\x1b[?1049l"));
    EXPECT_TRUE(pty.Canonical());
}

INSTANTIATE_TEST_SUITE_P(Fatal, TerminalBackendSignal, testing::Values(SIGSEGV, SIGABRT),
                         [](const testing::TestParamInfo<int>& param) { return std::string("SIG") + sigabbrev_np(param.param); });

size_t TestSignalSave(char* report, size_t capacity)
{
    static const char kLine[] = "Notsicherung: gerettet\n";
    const size_t n = std::min(capacity, sizeof kLine - 1);
    memcpy(report, kLine, n);
    return n;
}

// The program's signal save runs in the handler of a crash, and of an end signal that
// comes while another program has the terminal, which then ends at once with 128 + the
// signal; its lines go to standard error.
TEST(TerminalBackendSignalSave, RunsInTheHandlerWhereTheMainLoopCannotAct)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    Pty pty(30, 6);
    ASSERT_TRUE(pty.Ok());
    EXPECT_EXIT(
        {
            TTerminalBackend b(OptionsFor(pty, "xterm-256color", true));
            TTerminalBackend::SetSignalSave(TestSignalSave);
            raise(SIGABRT);
            _exit(4);
        },
        testing::KilledBySignal(SIGABRT), "Notsicherung: gerettet");
    EXPECT_EXIT(
        {
            TTerminalBackend b(OptionsFor(pty, "xterm-256color", true));
            TTerminalBackend::SetSignalSave(TestSignalSave);
            b.Suspend();
            raise(SIGTERM);
            _exit(4);
        },
        testing::ExitedWithCode(128 + SIGTERM), "Notsicherung: gerettet");
    GTEST_FLAG_SET(death_test_style, style);
    // Not suspended, the signal is only noted: the main loop saves.
    TTerminalBackend b(OptionsFor(pty, "xterm-256color", true));
    TTerminalBackend::SetSignalSave(TestSignalSave);
    raise(SIGTERM);
    EXPECT_EQ(b.EndRequest().Signal, SIGTERM);
    TTerminalBackend::SetSignalSave(nullptr);
}

// exit() with the backend still alive (no destructor runs) gives the terminal back too.
TEST(TerminalBackendExit, ExitRestoresTheTerminal)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    Pty pty(30, 6);
    ASSERT_TRUE(pty.Ok());
    EXPECT_EXIT(
        {
            static auto* b = new TTerminalBackend(OptionsFor(pty, "xterm-256color", true));  // never deleted
            std::exit(b->Ok() ? 7 : 3);
        },
        testing::ExitedWithCode(7), "");
    GTEST_FLAG_SET(death_test_style, style);
    const std::string o = pty.Read();
    EXPECT_TRUE(Has(o, "\x1b[?1002l"));
    EXPECT_TRUE(Has(o, "\x1b[?1049l"));
    EXPECT_TRUE(pty.Canonical());
}

}  // namespace
