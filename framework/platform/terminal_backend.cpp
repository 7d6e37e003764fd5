#include "framework/platform/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>

#include "framework/core/cp850.h"

// ncurses last: its macros (move, refresh, timeout ...) must not reach the headers above.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>  // setupterm, to look at a terminal type before taking it

namespace {

// What a signal handler or exit() needs to give the terminal back, prepared while the
// backend runs, so that restoring is only write() and tcsetattr(), which are safe there.
struct RestoreState {
    volatile sig_atomic_t Active = 0;
    int OutFd = -1;
    int InFd = -1;
    bool HaveTermios = false;
    termios Original{};
    char Bytes[1024] = {};
    size_t Length = 0;
};

RestoreState gRestore;
TTerminalBackend* gOwner = nullptr;
int gWinchPipe[2] = {-1, -1};

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kFatalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];
struct sigaction gOldFatal[kFatalCount];
struct sigaction gOldWinch;
bool gSignalsInstalled = false;

void RestoreTerminal()
{
    if (!gRestore.Active) return;
    gRestore.Active = 0;
    size_t done = 0;
    while (done < gRestore.Length) {
        const ssize_t n = write(gRestore.OutFd, gRestore.Bytes + done, gRestore.Length - done);
        if (n > 0) done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else break;
    }
    if (gRestore.HaveTermios) tcsetattr(gRestore.InFd, TCSANOW, &gRestore.Original);
}

void OnFatalSignal(int sig)
{
    RestoreTerminal();
    // The handler was reset on entry (SA_RESETHAND): the signal, raised again, now does
    // what it does by default once this handler returns.
    raise(sig);
}

void OnWinch(int)
{
    const int saved = errno;
    if (gWinchPipe[1] >= 0) {
        const char c = 'w';
        [[maybe_unused]] const ssize_t n = write(gWinchPipe[1], &c, 1);
    }
    errno = saved;
}

void RestoreAtExit() { RestoreTerminal(); }

bool LocaleIsUtf8()
{
    const char* cs = nl_langinfo(CODESET);
    return cs != nullptr && (strcmp(cs, "UTF-8") == 0 || strcmp(cs, "utf8") == 0);
}

// The user's locale, except that characters must be UTF-8 for the glyphs, and numbers are
// formatted the same everywhere.
bool SetUpLocale()
{
    setlocale(LC_ALL, "");
    if (!LocaleIsUtf8()) {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8"})
            if (setlocale(LC_CTYPE, name) != nullptr && LocaleIsUtf8()) break;
    }
    setlocale(LC_NUMERIC, "C");
    return LocaleIsUtf8();
}

// A capability string of the current terminal, or "" when it has none.
std::string Capability(const char* name)
{
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

std::string UnknownTerminalText(const char* term)
{
    return std::string("Der Terminaltyp \"") + term + "\" (TERM) ist unbekannt.";
}

// Reads the terminal's entry alone, touching neither the terminal nor ncurses' screens: an
// unknown type, and one that cannot place the cursor (TERM=dumb, a printing terminal), are
// refused with the reason before anything is written. "" when the type will do.
std::string CheckTerminalType(const char* term)
{
    int found = 0;
    TERMINAL* saved = cur_term;
    const bool loaded = setupterm(term, -1, &found) == OK;
    std::string error;
    if (!loaded && found != 1) {
        error = UnknownTerminalText(term);
    } else if (!loaded || Capability("cup").empty()) {
        error = std::string("Das Terminal \"") + term + "\" (TERM) kann den Cursor nicht setzen.";
    }
    if (loaded) del_curterm(cur_term);
    set_curterm(saved);
    return error;
}

// PC colour order (blue 1, red 4) to ANSI order (red 1, blue 4); brightness stays bit 3.
int AnsiColor(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8); }

void MakeRaw(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0) return;
    t.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 0;  // a read never blocks; poll tells when there is something
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
}

}  // namespace

TTerminalBackend::TTerminalBackend() : TTerminalBackend(TTerminalOptions{}) {}

TTerminalBackend::TTerminalBackend(const TTerminalOptions& options) { Start(options); }

void TTerminalBackend::Start(const TTerminalOptions& options)
{
    if (gOwner != nullptr) {
        error_ = "Das Terminal ist schon belegt.";
        return;
    }
    gOwner = this;
    const bool utf8 = SetUpLocale();

    out_ = options.Output != nullptr ? options.Output : stdout;
    outFd_ = fileno(out_);
    inFd_ = options.InputFd;
    const char* term = options.TermType.empty() ? getenv("TERM") : options.TermType.c_str();
    if (term == nullptr || *term == 0) {
        error_ = "Der Terminaltyp (TERM) ist nicht gesetzt.";
        Release();
        return;
    }
    gRestore.Active = 0;
    gRestore.OutFd = outFd_;
    gRestore.InFd = inFd_;
    gRestore.HaveTermios = tcgetattr(inFd_, &gRestore.Original) == 0;

    const int inCopy = dup(inFd_);
    inFile_ = inCopy >= 0 ? fdopen(inCopy, "r") : fopen("/dev/null", "r");
    if (inFile_ == nullptr) {
        if (inCopy >= 0) close(inCopy);
        error_ = std::string("Die Eingabe kann nicht ge\xC3\xB6" "ffnet werden: ") + strerror(errno);
        Release();
        return;
    }

    // Our handlers go in before ncurses starts, so that it installs none of its own.
    if (options.HandleSignals) {
        if (pipe2(gWinchPipe, O_NONBLOCK | O_CLOEXEC) != 0) gWinchPipe[0] = gWinchPipe[1] = -1;
        struct sigaction sa {};
        sigemptyset(&sa.sa_mask);
        sa.sa_handler = OnWinch;
        sigaction(SIGWINCH, &sa, &gOldWinch);
        sa.sa_handler = OnFatalSignal;
        sa.sa_flags = SA_RESETHAND;
        for (size_t i = 0; i < kFatalCount; ++i) sigaction(kFatalSignals[i], &sa, &gOldFatal[i]);
        gSignalsInstalled = true;
        static bool atExitRegistered = false;
        if (!atExitRegistered) atExitRegistered = atexit(RestoreAtExit) == 0;
    }

    error_ = CheckTerminalType(term);
    if (!error_.empty()) {
        Release();
        return;
    }
    screen_ = newterm(term, out_, inFile_);
    if (screen_ == nullptr) {
        error_ = UnknownTerminalText(term);
        Release();
        return;
    }
    set_term(screen_);
    raw();
    noecho();
    nonl();
    meta(stdscr, FALSE);   // Alt must arrive as an ESC prefix, not as an eighth bit
    typeahead(-1);         // pending keys must not make ncurses hold back output
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    SetupColors();

    for (int b = 0; b < 256; ++b) {
        const char32_t g = Cp850Glyph(static_cast<uint8_t>(b));
        const bool shown = utf8 ? wcwidth(static_cast<wchar_t>(g)) == 1 : (g >= 0x20 && g < 0x7F);
        glyphs_[b] = shown ? static_cast<wchar_t>(g) : L'?';
    }

    // Mouse and extended keys only where the terminal speaks xterm's language (its entry
    // knows a mouse); the Linux console would misread the key-modifier request.
    const bool xtermLike = !Capability("kmous").empty() && strncmp(term, "linux", 5) != 0;
    if (xtermLike) {
        enterModes_ = "\x1b[?1002h\x1b[?1006h\x1b[>4;1m";
        leaveModes_ = "\x1b[>4m\x1b[?1006l\x1b[?1003l\x1b[?1002l";
        allMotionOn_ = "\x1b[?1003h";
        allMotionOff_ = "\x1b[?1003l\x1b[?1002h";
    }
    const std::string ss = Capability("Ss");
    if (!ss.empty()) {
        shapeBlock_ = tiparm(ss.c_str(), 2);
        shapeNormal_ = tiparm(ss.c_str(), 0);
    }

    bool ignored = false;
    ApplySize(ignored);
    werase(stdscr);
    wrefresh(stdscr);  // enters the alternate screen and clears it
    EnterModes();

    const std::string restore = leaveModes_ + shapeNormal_ + Capability("sgr0") + Capability("cnorm") +
                                Capability("rmcup");
    gRestore.Length = std::min(restore.size(), sizeof gRestore.Bytes);
    memcpy(gRestore.Bytes, restore.data(), gRestore.Length);
    gRestore.Active = 1;
}

TTerminalBackend::~TTerminalBackend() { Release(); }

void TTerminalBackend::Release()
{
    if (gOwner != this) return;  // never started: another backend owns the terminal
    if (screen_ != nullptr) {
        if (!suspended_) {
            LeaveModes();
            endwin();
        }
        delscreen(screen_);
        screen_ = nullptr;
        if (gRestore.HaveTermios) tcsetattr(inFd_, TCSANOW, &gRestore.Original);
    }
    gRestore.Active = 0;
    if (gSignalsInstalled) {
        sigaction(SIGWINCH, &gOldWinch, nullptr);
        for (size_t i = 0; i < kFatalCount; ++i) sigaction(kFatalSignals[i], &gOldFatal[i], nullptr);
        gSignalsInstalled = false;
    }
    for (int& fd : gWinchPipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    if (inFile_ != nullptr) fclose(inFile_);
    inFile_ = nullptr;
    gOwner = nullptr;
}

void TTerminalBackend::SetupColors()
{
    colors_ = 0;
    if (has_colors() && start_color() == OK) {
        if (COLORS >= 16 && COLOR_PAIRS >= 256) colors_ = 16;
        else if (COLORS >= 8 && COLOR_PAIRS >= 64) colors_ = 8;
    }
    const int n = colors_;
    // Pair 0 stays the terminal's own colours, the cheapest state for ncurses to return to
    // after each update, and the attributes use the pairs from 1 on. A terminal without a
    // pair to spare gets pair 0 made black on black, the first combination needed.
    pairsFromOne_ = n == 0 || COLOR_PAIRS > n * n;
    if (n != 0 && !pairsFromOne_) assume_default_colors(COLOR_BLACK, COLOR_BLACK);
    else if (n != 0) use_default_colors();

    for (int a = 0; a < 256; ++a) {
        const int fg = a & 0x0F;
        const int bg = a >> 4;
        attr_t attr = A_NORMAL;
        int pair = 0;
        if (n == 0) {
            // No colours: the blue and black backgrounds of text areas stay normal, the
            // light ones (menus, dialogs, selections) are shown reversed.
            if ((bg & 7) > 1) attr |= A_REVERSE;
            if (fg & 8) attr |= A_BOLD;
        } else {
            // With 8 colours the bright foregrounds are bold; bright backgrounds lose their
            // brightness (never blink).
            const int index = n == 16 ? AnsiColor(fg) + 16 * AnsiColor(bg)
                                      : AnsiColor(fg & 7) + 8 * AnsiColor(bg & 7);
            if (n == 8 && (fg & 8)) attr |= A_BOLD;
            pair = index + (pairsFromOne_ ? 1 : 0);
            if (pair != 0) {
                init_pair(static_cast<short>(pair), static_cast<short>(index % n),
                          static_cast<short>(index / n));
            }
        }
        attrs_[a] = static_cast<uint32_t>(attr);
        pairs_[a] = static_cast<short>(pair);
    }
}

void TTerminalBackend::WriteRaw(const std::string& bytes)
{
    if (bytes.empty()) return;
    fflush(out_);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(outFd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else break;
    }
}

void TTerminalBackend::EnterModes()
{
    MakeRaw(inFd_);
    WriteRaw(allMotion_ ? enterModes_ + allMotionOn_ : enterModes_);
}

void TTerminalBackend::ReportAllMouseMotion(bool allMotion)
{
    if (!Ok() || allMotion == allMotion_) return;
    allMotion_ = allMotion;
    if (!suspended_) WriteRaw(allMotion ? allMotionOn_ : allMotionOff_);
}

void TTerminalBackend::LeaveModes()
{
    std::string bytes = leaveModes_;
    if (shownShape_ == 1) bytes += shapeNormal_;
    shownShape_ = -1;
    shownVisible_ = -1;
    WriteRaw(bytes);
}

bool TTerminalBackend::QuerySize(int& rows, int& cols) const
{
    winsize ws{};
    if ((ioctl(outFd_, TIOCGWINSZ, &ws) == 0 || ioctl(inFd_, TIOCGWINSZ, &ws) == 0) && ws.ws_row > 0 &&
        ws.ws_col > 0) {
        rows = ws.ws_row;
        cols = ws.ws_col;
        return true;
    }
    return false;
}

void TTerminalBackend::ApplySize(bool& resized)
{
    int rows = 0, cols = 0;
    if (!QuerySize(rows, cols) || (rows == LINES && cols == COLS)) return;
    resizeterm(rows, cols);
    resized = true;
    // What the terminal shows after a resize is its own business (some reflow): paint all.
    repaintAll_ = true;
}

TPoint TTerminalBackend::ScreenSize()
{
    if (!Ok()) return {80, 25};
    return {COLS, LINES};
}

void TTerminalBackend::Flush(TScreenBuffer& screen, const TCursorState& cursor)
{
    if (!Ok() || suspended_) return;
    if (repaintAll_) {
        screen.Invalidate();
        clearok(curscr, TRUE);
        repaintAll_ = false;
    }
    const int w = std::min(screen.Width(), COLS);
    const int h = std::min(screen.Height(), LINES);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!screen.Changed(x, y)) continue;
            const TScreenCell& c = screen.At(x, y);
            const wchar_t text[2] = {glyphs_[c.Char], 0};
            cchar_t cc;
            setcchar(&cc, text, static_cast<attr_t>(attrs_[c.Attr]), pairs_[c.Attr], nullptr);
            mvwadd_wch(stdscr, y, x, &cc);
        }
    }
    screen.MarkShown();

    const bool visible = cursor.Visible && cursor.Where.X >= 0 && cursor.Where.Y >= 0 &&
                         cursor.Where.X < COLS && cursor.Where.Y < LINES;
    leaveok(stdscr, visible ? FALSE : TRUE);
    if (visible) wmove(stdscr, cursor.Where.Y, cursor.Where.X);
    if (!visible && shownVisible_ != 0) {
        curs_set(0);
        shownVisible_ = 0;
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (visible && shownVisible_ != 1) {
        curs_set(1);
        shownVisible_ = 1;
    }
    if (visible) SetCursorShape(cursor.Block);
}

void TTerminalBackend::SetCursorShape(bool block)
{
    const int want = block ? 1 : 0;
    if (want == shownShape_ || shapeBlock_.empty()) return;
    WriteRaw(block ? shapeBlock_ : shapeNormal_);
    shownShape_ = want;
}

void TTerminalBackend::ReadInput(short revents, std::deque<TEvent>& out)
{
    uint8_t buf[4096];
    for (int round = 0; round < 64; ++round) {
        const ssize_t n = read(inFd_, buf, sizeof buf);
        if (n > 0) {
            decoder_.Feed(buf, static_cast<size_t>(n), out);
            lastInputMs_ = NowMs();
            if (static_cast<size_t>(n) < sizeof buf) return;
            pollfd more{inFd_, POLLIN, 0};
            if (poll(&more, 1, 0) <= 0 || !(more.revents & POLLIN)) return;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // End of file, a hang-up, or an error: nothing more will come.
        if (n < 0 || (revents & (POLLHUP | POLLERR)) || !isatty(inFd_)) inputClosed_ = true;
        return;
    }
}

bool TTerminalBackend::Wait(int timeoutMs, std::deque<TEvent>& out, bool& resized)
{
    resized = false;
    if (!Ok()) {
        if (timeoutMs > 0) poll(nullptr, 0, timeoutMs);
        return false;
    }
    if (pendingResize_) {
        resized = true;
        pendingResize_ = false;
    }
    const size_t before = out.size();
    const uint64_t start = NowMs();
    for (;;) {
        pollfd fds[2];
        nfds_t count = 0;
        int pipeIndex = -1, inputIndex = -1;
        if (gWinchPipe[0] >= 0) {
            pipeIndex = static_cast<int>(count);
            fds[count++] = pollfd{gWinchPipe[0], POLLIN, 0};
        }
        if (!inputClosed_ && !suspended_) {
            inputIndex = static_cast<int>(count);
            fds[count++] = pollfd{inFd_, POLLIN, 0};
        }

        // poll's timeout: up to the caller's deadline, and while a sequence is unfinished
        // no longer than the escape delay since its last byte.
        const uint64_t now = NowMs();
        const auto msUntil = [now](uint64_t when) { return when > now ? static_cast<int>(when - now) : 0; };
        int wait = timeoutMs >= 0 ? msUntil(start + static_cast<uint64_t>(timeoutMs)) : -1;
        const uint64_t escapeDue = lastInputMs_ + TInputDecoder::kEscapeDelayMs;
        if (decoder_.HasPending()) wait = wait < 0 ? msUntil(escapeDue) : std::min(wait, msUntil(escapeDue));
        if (out.size() > before || resized) wait = 0;
        if (count == 0 && wait < 0) return false;  // nothing could ever wake us

        const int r = poll(fds, count, wait);
        if (r < 0 && errno != EINTR) return out.size() > before || resized;
        if (r > 0 && pipeIndex >= 0 && (fds[pipeIndex].revents & POLLIN)) {
            char drain[64];
            while (read(gWinchPipe[0], drain, sizeof drain) > 0) {
            }
            ApplySize(resized);
        }
        if (r > 0 && inputIndex >= 0 && fds[inputIndex].revents != 0)
            ReadInput(fds[inputIndex].revents, out);
        if (decoder_.HasPending() && NowMs() >= lastInputMs_ + TInputDecoder::kEscapeDelayMs)
            decoder_.Timeout(out);

        if (out.size() > before || resized) return true;
        if (timeoutMs >= 0 && NowMs() - start >= static_cast<uint64_t>(timeoutMs)) return false;
    }
}

void TTerminalBackend::Suspend()
{
    if (!Ok() || suspended_) return;
    LeaveModes();
    endwin();
    if (gRestore.HaveTermios) tcsetattr(inFd_, TCSANOW, &gRestore.Original);
    gRestore.Active = 0;
    suspended_ = true;
}

void TTerminalBackend::Resume()
{
    if (!Ok() || !suspended_) return;
    suspended_ = false;
    // The next refresh takes the terminal back (program modes, alternate screen); the
    // screen starts blank and the next Flush sends every cell.
    werase(stdscr);
    clearok(curscr, TRUE);
    wrefresh(stdscr);
    EnterModes();
    gRestore.Active = 1;
    decoder_.Reset();
    bool resized = false;
    ApplySize(resized);
    pendingResize_ = pendingResize_ || resized;
    repaintAll_ = true;
}

void TTerminalBackend::WaitForKeySuspended()
{
    termios saved{};
    if (!Ok() || !suspended_ || tcgetattr(inFd_, &saved) != 0) return;
    // One key, unechoed; Ctrl-C is a key like any other here.
    termios t = saved;
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(inFd_, TCSANOW, &t);
    unsigned char c;
    ssize_t n;
    do {
        n = read(inFd_, &c, 1);
    } while (n < 0 && errno == EINTR);
    // The rest of a key's sequence (ESC [ A for an arrow) goes with it.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 1;
    tcsetattr(inFd_, TCSANOW, &t);
    unsigned char rest[64];
    while (n > 0 && (n = read(inFd_, rest, sizeof rest)) > 0) {
    }
    tcsetattr(inFd_, TCSANOW, &saved);
}

uint64_t TTerminalBackend::NowMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TLocalTime TTerminalBackend::LocalTime() { return SystemLocalTime(); }
