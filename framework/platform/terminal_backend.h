#pragma once
// The backend on a real terminal. The terminal's terminfo entry tells which sequences it
// understands; TScreenWriter builds the output from them, and input bytes are read here
// and decoded by TInputDecoder, so Alt prefixes, the extended keys and the mouse reports
// are ours.
//
// With KLX_SCREEN_DUMP set to a file name (for tests only), SIGUSR1 makes the next flush
// write what the terminal was sent into that file (see WriteDump).
//
// One instance at a time may own the terminal. Until it is destroyed the terminal is in
// the program's modes (raw input, alternate screen, mouse and extended key reporting);
// exit() and the fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) give it back to
// the user first, then the program's signal save (SetSignalSave) runs, then the signal
// does what it would have. SIGHUP, SIGINT, SIGTERM and SIGQUIT only ask the program to end
// (EndRequest), so that it can save what it holds first; a Wait wakes up for them. Where
// the program cannot act on them soon (while its output to the terminal blocks, or while
// it is suspended for another program), the handler itself runs the signal save, gives
// the terminal back without waiting for it, and ends the process with 128 + the signal.
// SIGPIPE is caught and ignored, so that writing to a terminal that went away fails
// instead of killing the program.
#include <cstdint>
#include <array>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/backend.h"
#include "framework/platform/input_decoder.h"
#include "framework/platform/screen_writer.h"
#include "framework/platform/terminal_caps.h"

// Packs pieces of terminal output, in order, into out (capacity bytes): each piece whole
// or, where it does not fit, not at all, since a sequence cut short would leave the
// terminal waiting for its rest. The bytes packed. (The sequence that gives the terminal
// back from a signal handler has a fixed buffer.)
size_t PackWholePieces(std::initializer_list<std::string_view> pieces, char* out, size_t capacity);

struct TTerminalOptions {
    int InputFd = 0;          // where key and mouse bytes come from
    FILE* Output = nullptr;   // where the screen goes; nullptr: stdout
    std::string TermType;     // the terminfo entry; empty: $TERM
    bool HandleSignals = true;  // SIGWINCH, SIGPIPE and the signals above
};

class TTerminalBackend : public TBackend {
public:
    // Takes the terminal of stdin/stdout.
    TTerminalBackend();
    // Takes the given input descriptor and output stream (for the benchmark and tests: a
    // pty, a pipe or a file). Neither is closed by the backend.
    explicit TTerminalBackend(const TTerminalOptions& options);
    ~TTerminalBackend() override;
    TTerminalBackend(const TTerminalBackend&) = delete;
    TTerminalBackend& operator=(const TTerminalBackend&) = delete;

    // Whether the terminal could be taken; when not, Error() tells why in one German line
    // (TERM unset, an unknown terminal type or one without cursor addressing, named; another
    // backend active ...) and the other functions do nothing harmful. Nothing has been
    // written to the terminal then.
    bool Ok() const { return writer_ != nullptr; }
    const std::string& Error() const { return error_; }
    // Whether the input reported end of file or hang-up.
    bool InputClosed() const { return inputClosed_; }
    // A signal that asks the program to end, or a terminal that went away: its input
    // ended or failed (InputClosed), or writing to it failed.
    TEndRequest EndRequest() override;
    // The colours the terminal gets: 16, 8, or 0 (attributes only).
    int Colors() const { return colors_; }
    bool HasColors() override { return colors_ != 0; }

    TPoint ScreenSize() override;
    void Flush(TScreenBuffer& screen, const TCursorState& cursor) override;
    bool Wait(int timeoutMs, std::deque<TEvent>& out, bool& resized) override;
    void ReportAllMouseMotion(bool allMotion) override;
    void Suspend() override;
    void Resume() override;
    void WaitForKeySuspended() override;
    // The save a signal handler runs (see above): it may use only calls that are safe in a
    // signal handler, and puts the lines for standard error into report, returning their
    // length. nullptr (the default): none.
    using TSignalSave = size_t (*)(char* report, size_t capacity);
    static void SetSignalSave(TSignalSave save);
    // Sends xterm's clipboard sequence (OSC 52, the entry's Ms) where the entry has one.
    bool CopyToSystemClipboard(std::string_view utf8) override;
    uint64_t NowMs() override;
    TLocalTime LocalTime() override;

private:
    void Start(const TTerminalOptions& options);
    // The steps of Start: the terminal's entry (false, with error_, when it is of no use),
    // the signal handlers, what each character is sent as, the modes entered and left.
    bool LoadCapabilities(const char* term);
    void InstallSignalHandlers();
    void MakeGlyphs(bool utf8);
    void ChooseModes(const char* term);
    void Release();
    void EnterModes();   // alternate screen, raw input, mouse and extended keys
    void LeaveModes();   // gives them back; the screen's content is then forgotten
    void WriteRaw(const std::string& bytes);
    void QuerySize(int& rows, int& cols) const;
    void ApplySize(bool& resized);
    void UpdateRestoreBytes();
    void ReadInput(short revents, std::deque<TEvent>& out);
    void WriteDump(const TScreenBuffer& screen) const;

    std::unique_ptr<TScreenWriter> writer_;
    std::array<std::string, 256> glyphs_;  // what each code page 850 byte is sent as
    std::string dumpPath_;
    TTerminalCaps caps_;
    FILE* out_ = nullptr;
    int inFd_ = 0;
    int outFd_ = 1;
    std::string error_;

    TInputDecoder decoder_;
    uint64_t lastInputMs_ = 0;
    bool inputClosed_ = false;
    bool outputFailed_ = false;
    bool suspended_ = false;
    bool pendingResize_ = false;
    bool repaintAll_ = false;

    int rows_ = 25;
    int cols_ = 80;
    int colors_ = 0;
    bool owner_ = false;      // this instance holds the terminal (gOwner)
    TCursorState shownCursor_;
    std::string pending_;     // output being built, kept to reuse its memory

    std::string enterModes_;
    std::string leaveModes_;
    std::string allMotionOn_;    // empty where the terminal has no mouse reporting
    std::string allMotionOff_;
    bool allMotion_ = false;
};
