#pragma once
// The narrow interface between the framework and a terminal: write cells, place and shape
// the cursor, flush, report the size, deliver input events, suspend and resume, tell time.
// The terminal backend (terminfo) and the headless backend for tests implement it.
#include <cstdint>
#include <deque>
#include <string_view>

#include "framework/core/event.h"
#include "framework/core/geometry.h"
#include "framework/core/screen_buffer.h"

struct TLocalTime {
    int Year = 1970;   // four digits
    int Month = 1;     // 1..12
    int Day = 1;       // 1..31
    int DayOfWeek = 4; // 0 Sunday .. 6 Saturday
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Hundredths = 0;
};

// The system's local date and time, read now.
TLocalTime SystemLocalTime();

// Why the program has to end at once, without asking anything: a signal that asks it to
// end (SIGHUP, SIGTERM, SIGQUIT), or a terminal that went away (its input ended or failed,
// or writing to it failed). The program then saves what must not be lost and ends.
struct TEndRequest {
    int Signal = 0;             // the signal's number; 0 when none came
    bool TerminalLost = false;
    bool Pending() const { return Signal != 0 || TerminalLost; }
    // 128 + the signal's number, as a shell reports a program ended by it; 1 for a lost
    // terminal.
    int ExitCode() const { return Signal != 0 ? 128 + Signal : 1; }
};

struct TCursorState {
    TPoint Where;
    bool Visible = false;
    bool Block = false;  // the block cursor of overwrite mode
};

class TBackend {
public:
    virtual ~TBackend() = default;

    // The current size of the screen in cells.
    virtual TPoint ScreenSize() = 0;

    // Shows the changed cells of the screen and the cursor, then marks them shown.
    virtual void Flush(TScreenBuffer& screen, const TCursorState& cursor) = 0;

    // Waits at most timeoutMs milliseconds (0: do not wait; negative: until input) for
    // input and appends what arrived, decoded, to out: evKeyDown events (KeyCode,
    // ShiftState), raw mouse events (evMouseDown / evMouseUp / evMouseMove with
    // Buttons, Where, ShiftState; never Double or evMouseAuto, which the framework adds),
    // evMouseWheel events (Wheel, Where, ShiftState), and a paste as cmPasteStart, the
    // pasted characters and cmPasteEnd (see framework/core/commands.h). Sets resized when
    // the screen size changed. Returns whether anything arrived.
    virtual bool Wait(int timeoutMs, std::deque<TEvent>& out, bool& resized) = 0;

    // Which mouse movements are reported: with allMotion every movement, else only those
    // with a button held (the normal mode). A view that ends on any movement (the user
    // screen) asks for all while it waits.
    virtual void ReportAllMouseMotion(bool allMotion) = 0;

    // Gives the terminal back to the user (for a shell or the user screen) and takes it
    // again; after Resume the next Flush sends every cell.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    // While suspended: waits until the user presses a key on the terminal and takes it
    // (a "press any key" after a program's output on the user's screen). Returns at once
    // when not suspended or when there is no terminal to read from.
    virtual void WaitForKeySuspended() = 0;

    // Puts text (UTF-8, lines ending in LF) on the system clipboard where the display
    // offers a way; false where it has none.
    virtual bool CopyToSystemClipboard(std::string_view /*utf8*/) { return false; }
    // Whether the program must end at once, and why. While it must, Wait returns at once
    // (a blocking wait wakes up for it).
    virtual TEndRequest EndRequest() { return {}; }

    // Whether the display shows colours; one without them runs in the monochrome mode.
    virtual bool HasColors() { return true; }

    // A monotonic clock in milliseconds, and the local date and time.
    virtual uint64_t NowMs() = 0;
    virtual TLocalTime LocalTime() = 0;
};
