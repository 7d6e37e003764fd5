#include "framework/platform/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>

#include "framework/core/cp850.h"

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kFatalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];
// The signals that ask the program to end: it saves its texts first (EndRequest).
constexpr int kEndSignals[] = {SIGHUP, SIGINT, SIGTERM, SIGQUIT};
constexpr size_t kEndCount = sizeof kEndSignals / sizeof kEndSignals[0];

// What a signal handler or exit() needs to give the terminal back, prepared while the
// backend runs, so that restoring is only write() and tcsetattr(), which are safe there.
struct TRestoreState {
    volatile sig_atomic_t Active = 0;
    int OutFd = -1;
    int InFd = -1;
    bool HaveTermios = false;
    termios Original{};
    char Bytes[1024] = {};
    size_t Length = 0;
};

// Everything the signal handlers share with the backend, in one place: Start sets it up,
// the handlers touch only its sig_atomic_t values, the restore bytes and the wake-up pipe,
// Release gives the old handlers back.
struct TSignalState {
    TRestoreState Restore;
    // A handler writes a byte here to wake the wait for input (see Wake).
    int WakePipe[2] = {-1, -1};
    volatile sig_atomic_t EndSignal = 0;  // the first end signal that came
    // Set while the main loop cannot act on an end signal soon: it writes to the terminal
    // (which may not take the bytes), or another program has the terminal.
    volatile sig_atomic_t EndInHandler = 0;
    volatile sig_atomic_t DumpRequested = 0;
    TTerminalBackend::TSignalSave Save = nullptr;
    char SaveReport[8192] = {};  // the lines the signal save reports

    bool Installed = false;
    bool DumpInstalled = false;
    struct sigaction OldWinch {};
    struct sigaction OldPipe {};
    struct sigaction OldDump {};
    struct sigaction OldEnd[kEndCount] = {};
    struct sigaction OldFatal[kFatalCount] = {};

    // Wakes the wait for input, which then looks at the size, the end signal and the dump
    // request. Safe in a handler: write() alone, errno kept.
    void Wake()
    {
        const int saved = errno;
        if (WakePipe[1] >= 0) {
            const char byte = 1;
            [[maybe_unused]] const ssize_t n = write(WakePipe[1], &byte, 1);
        }
        errno = saved;
    }
};

TSignalState gSignals;
TTerminalBackend* gOwner = nullptr;

// Writes what fd takes now, never waiting: the terminal may be blocked for good.
void WriteWithoutWaiting(int fd, const char* bytes, size_t length)
{
    if (fd < 0) return;
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    size_t done = 0;
    while (done < length) {
        const ssize_t n = write(fd, bytes + done, length - done);
        if (n > 0) done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else break;
    }
    if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, flags);
}

void RestoreTerminal()
{
    if (!gSignals.Restore.Active) return;
    gSignals.Restore.Active = 0;
    WriteWithoutWaiting(gSignals.Restore.OutFd, gSignals.Restore.Bytes, gSignals.Restore.Length);
    if (gSignals.Restore.HaveTermios) tcsetattr(gSignals.Restore.InFd, TCSANOW, &gSignals.Restore.Original);
}

// The save from the handler, its lines on standard error.
void SaveFromHandler()
{
    if (gSignals.Save == nullptr) return;
    const size_t length = gSignals.Save(gSignals.SaveReport, sizeof gSignals.SaveReport);
    WriteWithoutWaiting(STDERR_FILENO, gSignals.SaveReport, length);
}

void OnFatalSignal(int sig)
{
    RestoreTerminal();
    SaveFromHandler();
    // The handler was reset on entry (SA_RESETHAND): the signal, raised again, now does
    // what it does by default once this handler returns.
    raise(sig);
}

// The screen dump for tests (KLX_SCREEN_DUMP): the request wakes the wait like a resize.
void OnDumpRequest(int)
{
    gSignals.DumpRequested = 1;
    gSignals.Wake();
}

// Only remembers the signal and wakes the wait: the main loop saves and ends. Where it
// cannot do that soon, the handler saves and ends itself.
void OnEndSignal(int sig)
{
    if (gSignals.EndInHandler) {
        RestoreTerminal();
        SaveFromHandler();
        _exit(128 + sig);
    }
    if (gSignals.EndSignal == 0) gSignals.EndSignal = sig;
    gSignals.Wake();
}

// A write to a terminal or pipe that went away then fails with EPIPE. A handler, not
// SIG_IGN: an ignored signal would stay ignored in the programs the editor starts.
void OnBrokenPipe(int) {}

void OnWinch(int) { gSignals.Wake(); }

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

// The base64 form of bytes (RFC 4648, with padding), as the clipboard sequence carries them.
std::string Base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k)
            v = (v << 8) | (k < n ? static_cast<uint8_t>(bytes[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

void MakeRaw(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0) return;
    t.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // a line feed moves down, nothing more
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 0;  // a read never blocks; poll tells when there is something
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
}

}  // namespace

size_t PackWholePieces(std::initializer_list<std::string_view> pieces, char* out, size_t capacity)
{
    size_t length = 0;
    for (std::string_view piece : pieces) {
        if (piece.size() > capacity - length) continue;
        memcpy(out + length, piece.data(), piece.size());
        length += piece.size();
    }
    return length;
}

TTerminalBackend::TTerminalBackend() : TTerminalBackend(TTerminalOptions{}) {}

TTerminalBackend::TTerminalBackend(const TTerminalOptions& options) { Start(options); }

void TTerminalBackend::Start(const TTerminalOptions& options)
{
    if (gOwner != nullptr) {
        error_ = "Das Terminal ist schon belegt.";
        return;
    }
    gOwner = this;
    owner_ = true;
    const bool utf8 = SetUpLocale();

    out_ = options.Output != nullptr ? options.Output : stdout;
    outFd_ = fileno(out_);
    inFd_ = options.InputFd;
    const char* term = options.TermType.empty() ? getenv("TERM") : options.TermType.c_str();
    if (!LoadCapabilities(term)) {
        Release();
        return;
    }
    TRestoreState& restore = gSignals.Restore;
    restore.Active = 0;
    restore.OutFd = outFd_;
    restore.InFd = inFd_;
    restore.HaveTermios = tcgetattr(inFd_, &restore.Original) == 0;
    if (options.HandleSignals) InstallSignalHandlers();
    MakeGlyphs(utf8);
    writer_ = std::make_unique<TScreenWriter>(caps_, glyphs_);
    ChooseModes(term);
    QuerySize(rows_, cols_);
    EnterModes();
    restore.Active = 1;
}

bool TTerminalBackend::LoadCapabilities(const char* term)
{
    if (term == nullptr || *term == 0) {
        error_ = "Der Terminaltyp (TERM) ist nicht gesetzt.";
        return false;
    }
    if (!LoadTerminalCaps(term, caps_, error_)) return false;
    if (caps_.Cup.empty() || caps_.Clear.empty()) {
        error_ = std::string("Das Terminal \"") + term + "\" (TERM) kann den Cursor nicht setzen.";
        return false;
    }
    colors_ = caps_.Colors;
    return true;
}

void TTerminalBackend::InstallSignalHandlers()
{
    if (pipe2(gSignals.WakePipe, O_NONBLOCK | O_CLOEXEC) != 0) gSignals.WakePipe[0] = gSignals.WakePipe[1] = -1;
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = OnWinch;
    sigaction(SIGWINCH, &sa, &gSignals.OldWinch);
    sa.sa_handler = OnBrokenPipe;
    sigaction(SIGPIPE, &sa, &gSignals.OldPipe);
    gSignals.EndSignal = 0;
    gSignals.EndInHandler = 0;
    // No end signal interrupts the handler of another, so that the texts are saved once.
    for (int sig : kEndSignals) sigaddset(&sa.sa_mask, sig);
    sa.sa_handler = OnEndSignal;
    sa.sa_flags = SA_RESTART;  // only the wait is to be interrupted, and the pipe does that
    for (size_t i = 0; i < kEndCount; ++i) sigaction(kEndSignals[i], &sa, &gSignals.OldEnd[i]);
    sa.sa_handler = OnFatalSignal;
    sa.sa_flags = SA_RESETHAND;
    for (size_t i = 0; i < kFatalCount; ++i) sigaction(kFatalSignals[i], &sa, &gSignals.OldFatal[i]);
    gSignals.Installed = true;
    static bool atExitRegistered = false;
    if (!atExitRegistered) atExitRegistered = atexit(RestoreAtExit) == 0;
    const char* dump = getenv("KLX_SCREEN_DUMP");
    if (dump != nullptr && *dump != 0) {
        dumpPath_ = dump;
        sa.sa_handler = OnDumpRequest;
        sa.sa_flags = 0;
        sigaction(SIGUSR1, &sa, &gSignals.OldDump);
        gSignals.DumpInstalled = true;
    }
}

void TTerminalBackend::MakeGlyphs(bool utf8)
{
    for (int b = 0; b < 256; ++b) {
        const char32_t g = Cp850Glyph(static_cast<uint8_t>(b));
        const bool shown = utf8 ? wcwidth(static_cast<wchar_t>(g)) == 1 : (g >= 0x20 && g < 0x7F);
        std::string& glyph = glyphs_[static_cast<size_t>(b)];
        if (shown) AppendUtf8(glyph, g);
        else glyph = "?";
    }
}

void TTerminalBackend::ChooseModes(const char* term)
{
    // Mouse and extended keys only where the terminal speaks xterm's language (its entry
    // knows a mouse); the Linux console would misread the key-modifier request.
    const bool xtermLike = !caps_.Kmous.empty() && strncmp(term, "linux", 5) != 0;
    if (xtermLike) {
        enterModes_ = "\x1b[?1002h\x1b[?1006h\x1b[>4;1m";
        leaveModes_ = "\x1b[>4m\x1b[?1006l\x1b[?1003l\x1b[?1002l";
        allMotionOn_ = "\x1b[?1003h";
        allMotionOff_ = "\x1b[?1003l\x1b[?1002h";
    }
    // Bracketed paste, so that a paste arrives marked and not as typed keys: as the entry
    // names it, or in xterm's form.
    std::string pasteOn = caps_.Be, pasteOff = caps_.Bd;
    if ((pasteOn.empty() || pasteOff.empty()) && xtermLike) {
        pasteOn = "\x1b[?2004h";
        pasteOff = "\x1b[?2004l";
    }
    if (!pasteOn.empty() && !pasteOff.empty()) {
        enterModes_ = pasteOn + enterModes_;
        leaveModes_ += pasteOff;
    }
    // The keypad in application mode, so that its Enter, + - * / and digits arrive as keys
    // of their own (tmux sends a line feed for its Enter otherwise).
    if (!caps_.Smkx.empty() && !caps_.Rmkx.empty()) {
        enterModes_ = caps_.Smkx + enterModes_;
        leaveModes_ += caps_.Rmkx;
    }
}

TTerminalBackend::~TTerminalBackend() { Release(); }

void TTerminalBackend::Release()
{
    if (!owner_) return;  // never started: another backend owns the terminal
    if (writer_ != nullptr) {
        if (!suspended_) LeaveModes();
        writer_.reset();
        if (gSignals.Restore.HaveTermios) tcsetattr(inFd_, TCSANOW, &gSignals.Restore.Original);
    }
    UnloadTerminalCaps();
    gSignals.Restore.Active = 0;
    gSignals.EndInHandler = 0;
    if (gSignals.Installed) {
        sigaction(SIGWINCH, &gSignals.OldWinch, nullptr);
        sigaction(SIGPIPE, &gSignals.OldPipe, nullptr);
        for (size_t i = 0; i < kEndCount; ++i) sigaction(kEndSignals[i], &gSignals.OldEnd[i], nullptr);
        for (size_t i = 0; i < kFatalCount; ++i) sigaction(kFatalSignals[i], &gSignals.OldFatal[i], nullptr);
        gSignals.Installed = false;
    }
    if (gSignals.DumpInstalled) {
        sigaction(SIGUSR1, &gSignals.OldDump, nullptr);
        gSignals.DumpInstalled = false;
    }
    for (int& fd : gSignals.WakePipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    gOwner = nullptr;
    owner_ = false;
}

void TTerminalBackend::WriteRaw(const std::string& bytes)
{
    if (bytes.empty()) return;
    // An end signal from here on is acted on in its handler: this write may block for good.
    // One that came before is the main loop's, which is ending or about to: then the
    // terminal gets a second at most.
    const bool handled = gSignals.Installed && gOwner == this;
    if (handled) gSignals.EndInHandler = 1;
    const bool ending = handled && gSignals.EndSignal != 0;
    if (ending) gSignals.EndInHandler = suspended_ ? 1 : 0;
    fflush(out_);
    const int flags = ending ? fcntl(outFd_, F_GETFL) : -1;
    if (flags >= 0) fcntl(outFd_, F_SETFL, flags | O_NONBLOCK);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(outFd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else if (n < 0 && errno == EAGAIN && flags >= 0) {
            pollfd room{outFd_, POLLOUT, 0};
            if (poll(&room, 1, 1000) <= 0) break;
        } else {
            outputFailed_ = true;  // the terminal went away
            break;
        }
    }
    if (flags >= 0) fcntl(outFd_, F_SETFL, flags);
    if (handled) gSignals.EndInHandler = suspended_ ? 1 : 0;
}

void TTerminalBackend::EnterModes()
{
    MakeRaw(inFd_);
    WriteRaw(caps_.Smcup + enterModes_ + (allMotion_ ? allMotionOn_ : std::string()));
    writer_->Forget();
    UpdateRestoreBytes();
}

void TTerminalBackend::ReportAllMouseMotion(bool allMotion)
{
    if (!Ok() || allMotion == allMotion_) return;
    allMotion_ = allMotion;
    if (!suspended_) WriteRaw(allMotion ? allMotionOn_ : allMotionOff_);
}

void TTerminalBackend::LeaveModes()
{
    std::string bytes;
    writer_->Leave(bytes);
    bytes += leaveModes_ + caps_.Rmcup;
    WriteRaw(bytes);
    writer_->Forget();
}

// What a signal handler or exit() sends to give the terminal back: it depends on the size
// (the scroll region to reset), so it is made again when that changes.
void TTerminalBackend::UpdateRestoreBytes()
{
    TRestoreState& restore = gSignals.Restore;
    const sig_atomic_t active = restore.Active;
    restore.Active = 0;
    restore.Length = PackWholePieces({leaveModes_, TerminalParam(caps_.Ss, 0), caps_.Sgr0, caps_.Cnorm,
                                      TerminalParam(caps_.Csr, 0, rows_ - 1), caps_.Rmcup},
                                     restore.Bytes, sizeof restore.Bytes);
    restore.Active = active;
}

void TTerminalBackend::QuerySize(int& rows, int& cols) const
{
    winsize ws{};
    if ((ioctl(outFd_, TIOCGWINSZ, &ws) == 0 || ioctl(inFd_, TIOCGWINSZ, &ws) == 0) && ws.ws_row > 0 &&
        ws.ws_col > 0) {
        rows = ws.ws_row;
        cols = ws.ws_col;
        return;
    }
    // Not a terminal (a pipe in a benchmark): LINES and COLUMNS, else the entry's size.
    const char* l = getenv("LINES");
    const char* c = getenv("COLUMNS");
    rows = l != nullptr && atoi(l) > 0 ? atoi(l) : caps_.Lines > 0 ? caps_.Lines : 25;
    cols = c != nullptr && atoi(c) > 0 ? atoi(c) : caps_.Columns > 0 ? caps_.Columns : 80;
}

void TTerminalBackend::ApplySize(bool& resized)
{
    int rows = 0, cols = 0;
    QuerySize(rows, cols);
    if (rows == rows_ && cols == cols_) return;
    rows_ = rows;
    cols_ = cols;
    resized = true;
    // What the terminal shows after a resize is its own business (some reflow): paint all.
    repaintAll_ = true;
    UpdateRestoreBytes();
}

TPoint TTerminalBackend::ScreenSize()
{
    if (!Ok()) return {80, 25};
    return {cols_, rows_};
}

void TTerminalBackend::Flush(TScreenBuffer& screen, const TCursorState& cursor)
{
    if (!Ok() || suspended_) return;
    if (repaintAll_) {
        writer_->Forget();
        screen.Invalidate();
        repaintAll_ = false;
    }
    const bool cursorSame = cursor.Visible == shownCursor_.Visible && cursor.Block == shownCursor_.Block &&
                            (!cursor.Visible || cursor.Where == shownCursor_.Where);
    if (screen.AnyChanged() || !cursorSame) {
        pending_.clear();
        writer_->Render(screen, cursor, {cols_, rows_}, pending_);
        screen.MarkShown();
        shownCursor_ = cursor;
        WriteRaw(pending_);
    }
    if (gSignals.DumpRequested && !dumpPath_.empty()) {
        gSignals.DumpRequested = 0;
        WriteDump(screen);
    }
}

// What the terminal was last sent, for a test to compare with what a terminal emulator
// shows: the size, then each row's glyphs (UTF-8), then each row's attributes in hex.
// Written beside and renamed, so that a reader never sees half a dump.
void TTerminalBackend::WriteDump(const TScreenBuffer& screen) const
{
    std::string text = std::to_string(screen.Width()) + " " + std::to_string(screen.Height()) + "\n";
    static const char kHex[] = "0123456789abcdef";
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) text += glyphs_[screen.At(x, y).Char];
        text += '\n';
    }
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            text += kHex[screen.At(x, y).Attr >> 4];
            text += kHex[screen.At(x, y).Attr & 15];
        }
        text += '\n';
    }
    const std::string temporary = dumpPath_ + ".tmp";
    FILE* f = fopen(temporary.c_str(), "wb");
    if (f == nullptr) return;
    const bool written = fwrite(text.data(), 1, text.size(), f) == text.size();
    if (fclose(f) == 0 && written) rename(temporary.c_str(), dumpPath_.c_str());
}

void TTerminalBackend::ReadInput(short revents, std::deque<TEvent>& out)
{
    uint8_t buf[4096];
    // Bytes beyond a few reads stay in the terminal until these are taken: a paste of
    // megabytes would otherwise become an event for every byte at once.
    const size_t before = out.size();
    for (int round = 0; round < 64 && out.size() - before < sizeof buf; ++round) {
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
        if (EndRequest().Pending()) return out.size() > before || resized;
        pollfd fds[2];
        nfds_t count = 0;
        int pipeIndex = -1, inputIndex = -1;
        if (gSignals.WakePipe[0] >= 0) {
            pipeIndex = static_cast<int>(count);
            fds[count++] = pollfd{gSignals.WakePipe[0], POLLIN, 0};
        }
        if (!inputClosed_ && !suspended_) {
            inputIndex = static_cast<int>(count);
            fds[count++] = pollfd{inFd_, POLLIN, 0};
        }

        // poll's timeout: up to the caller's deadline, and while a sequence or a paste is
        // unfinished no longer than the decoder's delay since the last byte.
        const uint64_t now = NowMs();
        const auto msUntil = [now](uint64_t when) { return when > now ? static_cast<int>(when - now) : 0; };
        int wait = timeoutMs >= 0 ? msUntil(start + static_cast<uint64_t>(timeoutMs)) : -1;
        const uint64_t decoderDue = lastInputMs_ + static_cast<uint64_t>(decoder_.TimeoutMs());
        if (decoder_.HasPending()) wait = wait < 0 ? msUntil(decoderDue) : std::min(wait, msUntil(decoderDue));
        if (out.size() > before || resized) wait = 0;
        if (count == 0 && wait < 0) return false;  // nothing could ever wake us

        const int r = poll(fds, count, wait);
        if (r < 0 && errno != EINTR) return out.size() > before || resized;
        if (r > 0 && pipeIndex >= 0 && (fds[pipeIndex].revents & POLLIN)) {
            char drain[64];
            while (read(gSignals.WakePipe[0], drain, sizeof drain) > 0) {
            }
            ApplySize(resized);
            if (gSignals.DumpRequested) return out.size() > before || resized;
        }
        if (r > 0 && inputIndex >= 0 && fds[inputIndex].revents != 0)
            ReadInput(fds[inputIndex].revents, out);
        if (decoder_.HasPending() && NowMs() >= lastInputMs_ + static_cast<uint64_t>(decoder_.TimeoutMs()))
            decoder_.Timeout(out);

        if (out.size() > before || resized) return true;
        if (timeoutMs >= 0 && NowMs() - start >= static_cast<uint64_t>(timeoutMs)) return false;
    }
}

void TTerminalBackend::Suspend()
{
    if (!Ok() || suspended_) return;
    LeaveModes();
    if (gSignals.Restore.HaveTermios) tcsetattr(inFd_, TCSANOW, &gSignals.Restore.Original);
    gSignals.Restore.Active = 0;
    suspended_ = true;
    // Another program has the terminal now: an end signal is acted on in its handler.
    if (gSignals.Installed && gOwner == this) gSignals.EndInHandler = 1;
}

void TTerminalBackend::Resume()
{
    if (!Ok() || !suspended_) return;
    suspended_ = false;
    gSignals.EndInHandler = 0;
    // The terminal comes back blank in the program's modes; the next Flush sends every cell.
    EnterModes();
    gSignals.Restore.Active = 1;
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
    ssize_t n = 0;
    // In poll, not in read: a signal that asks the program to end must wake it.
    while (!EndRequest().Pending()) {
        pollfd fds[2] = {{inFd_, POLLIN, 0}, {gSignals.WakePipe[0], POLLIN, 0}};
        const int r = poll(fds, gSignals.WakePipe[0] >= 0 ? 2 : 1, -1);
        if (r < 0 && errno != EINTR) break;
        if (r <= 0) continue;
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (read(gSignals.WakePipe[0], drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents == 0) continue;
        n = read(inFd_, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) inputClosed_ = true;
        break;
    }
    // The rest of a key's sequence (ESC [ A for an arrow) goes with it.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 1;
    tcsetattr(inFd_, TCSANOW, &t);
    unsigned char rest[64];
    while (n > 0 && (n = read(inFd_, rest, sizeof rest)) > 0) {
    }
    tcsetattr(inFd_, TCSANOW, &saved);
}

bool TTerminalBackend::CopyToSystemClipboard(std::string_view utf8)
{
    if (!Ok() || suspended_ || caps_.Ms.empty()) return false;
    WriteRaw(TerminalStringParam(caps_.Ms, "c", Base64(utf8)));
    return true;
}

void TTerminalBackend::SetSignalSave(TSignalSave save) { gSignals.Save = save; }

TEndRequest TTerminalBackend::EndRequest()
{
    TEndRequest request;
    if (gSignals.Installed && gOwner == this) request.Signal = gSignals.EndSignal;
    request.TerminalLost = inputClosed_ || outputFailed_;
    return request;
}

uint64_t TTerminalBackend::NowMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TLocalTime TTerminalBackend::LocalTime() { return SystemLocalTime(); }
