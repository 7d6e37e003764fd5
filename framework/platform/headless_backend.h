#pragma once
// A backend without a terminal, for tests: the screen is kept in memory, input comes from
// an event queue the test fills, and the clock is fake and moves only when told to or when
// the program waits with nothing to do.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/backend.h"

class THeadlessBackend : public TBackend {
public:
    // Waits in a row with nothing queued after which the run is taken as hung.
    static constexpr int kStarvationLimit = 10000;
    // Where the fake monotonic clock starts (a real one is never near zero either).
    static constexpr uint64_t kStartMs = 1000000;

    explicit THeadlessBackend(int width = 80, int height = 25);

    TPoint ScreenSize() override { return size_; }
    // Copies the cells the buffer reports changed into the in-memory screen (nothing while
    // suspended), records the cursor, counts the call.
    void Flush(TScreenBuffer& screen, const TCursorState& cursor) override;
    // Hands over the queued events up to the next pause (PushDelay). With nothing queued
    // the fake clock advances by timeoutMs (when positive) and the idle count grows; at
    // kStarvationLimit the run aborts with "headless event queue starved" on stderr.
    // Before that, OnIdle (if set) is asked once per call to push more. resized is set to
    // whether SetSize was called since the last Wait.
    bool Wait(int timeoutMs, std::deque<TEvent>& out, bool& resized) override;
    void ReportAllMouseMotion(bool allMotion) override { allMotion_ = allMotion; }
    void Suspend() override;
    void Resume() override;
    // A display with colours unless told otherwise before the application starts.
    bool HasColors() override { return hasColors_; }
    void SetHasColors(bool hasColors) { hasColors_ = hasColors; }
    // Only counts the wait (KeyWaits); the test's queued input stays for the program.
    void WaitForKeySuspended() override;
    // Keeps the text as the system clipboard's, and counts the copies.
    bool CopyToSystemClipboard(std::string_view utf8) override;
    const std::string& SystemClipboard() const { return systemClipboard_; }
    int SystemClipboardCopies() const { return systemClipboardCopies_; }
    uint64_t NowMs() override { return nowMs_; }
    // The time set with SetTime plus the fake time passed since.
    TLocalTime LocalTime() override;

    // Screen. SetSize takes effect at once; the next Wait reports it as a resize.
    void SetSize(int width, int height);
    // The shown cell; outside the screen a blank cell.
    const TScreenCell& Cell(int x, int y) const;
    // The characters of a row as code page 850 bytes; empty outside the screen.
    std::string Text(int row) const;
    const TCursorState& Cursor() const { return cursor_; }

    // Input. Each push ends the idle count.
    void PushKey(uint16_t keyCode, uint16_t shift = 0);
    void PushMouse(uint16_t what, TPoint where, uint8_t buttons = mbLeftButton, uint16_t shift = 0);
    void PushEvent(const TEvent& event);
    // Each code page 850 byte as the terminal's decoder makes it: 'a' 0x1E61, "\r" kbEnter,
    // "\x84" (ä) 0x0084, control bytes as Ctrl keys ("\n" is Ctrl-J, as from a terminal).
    void PushText(std::string_view cp850);
    // A bracketed paste of the code page 850 bytes as the decoder delivers it: the start
    // mark, each byte as a pasted character, the end mark.
    void PushPaste(std::string_view cp850);
    // A notch of the mouse wheel (mwUp or mwDown) at the screen cell where.
    void PushWheel(TPoint where, uint8_t direction, uint16_t shift = 0);
    // A pause of ms milliseconds of fake time between the events pushed before and after
    // it: Wait delivers no event behind it until waits have used it up (a Wait with a
    // smaller timeout uses part of it), so double-click and auto-repeat timing is testable.
    void PushDelay(int ms);
    // Events (not pauses) still queued.
    size_t QueuedEvents() const;
    // Called by Wait when the queue is empty, to push more (or to end the run).
    std::function<void(THeadlessBackend&)> OnIdle;

    // An end request as the terminal backend makes it for a signal or a lost terminal;
    // Wait then returns at once.
    void RequestEnd(const TEndRequest& request) { endRequest_ = request; }
    TEndRequest EndRequest() override { return endRequest_; }

    // Clock.
    void SetTime(const TLocalTime& time);
    void AdvanceMs(uint64_t ms) { nowMs_ += ms; }

    // What the program did with the backend.
    int FlushCount() const { return flushCount_; }
    int SuspendCount() const { return suspendCount_; }
    int ResumeCount() const { return resumeCount_; }
    int KeyWaits() const { return keyWaits_; }
    bool Suspended() const { return suspended_; }
    bool AllMouseMotion() const { return allMotion_; }
    int IdleWaits() const { return idleWaits_; }

private:
    struct Item {
        TEvent Event;
        int DelayMs = -1;  // >= 0: a pause instead of an event
    };

    TPoint size_;
    std::vector<TScreenCell> cells_;
    TScreenCell blank_;
    TCursorState cursor_;
    bool invalidate_ = false;
    bool pendingResize_ = false;

    std::deque<Item> queue_;
    int idleWaits_ = 0;

    uint64_t nowMs_ = kStartMs;
    TLocalTime baseTime_;
    uint64_t baseMs_ = kStartMs;

    int flushCount_ = 0;
    int suspendCount_ = 0;
    int resumeCount_ = 0;
    int keyWaits_ = 0;
    bool suspended_ = false;
    bool hasColors_ = true;
    bool allMotion_ = false;
    std::string systemClipboard_;
    int systemClipboardCopies_ = 0;
    TEndRequest endRequest_;
};
