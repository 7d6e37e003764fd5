#pragma once
// Support for screen tests: an application running on the headless backend, a way to
// feed it input, and readers of the screen cells. Header-only; used by test files only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/event_queue.h"
#include "framework/core/screen.h"
#include "framework/platform/headless_backend.h"
#include "framework/views/program.h"

// Installs a headless backend as the screen for the lifetime of the object. Construct it
// before the application and destroy it after.
class TTestScreen {
public:
    explicit TTestScreen(int width = 80, int height = 25) : Backend(width, height)
    {
        TScreen::Backend = &Backend;
    }
    ~TTestScreen() { TScreen::Backend = nullptr; }
    TTestScreen(const TTestScreen&) = delete;
    TTestScreen& operator=(const TTestScreen&) = delete;

    THeadlessBackend Backend;
};

// Feeds everything queued (backend input and the pending event) through the
// application's event fetch and handling, then runs one idle pass, as the event loop
// would before waiting. Modal views started meanwhile consume queued input themselves.
inline void Pump(TProgram& app, int maxEvents = 100000)
{
    auto* headless = dynamic_cast<THeadlessBackend*>(TScreen::Backend);
    for (int i = 0; i < maxEvents; ++i) {
        TEventQueue::Poll();
        // Input behind a pause (PushDelay) is still to come: the event fetch's wait lets
        // the fake time pass.
        const bool more = headless != nullptr && headless->QueuedEvents() > 0;
        if (!more && !TEventQueue::HasEvent() && TProgram::Pending.What == evNothing) break;
        TEvent e;
        app.GetEvent(e);
        app.HandleEvent(e);
    }
    app.Idle();
}

// Drives modal loops (dialogs, menus, message boxes) from a test: each step runs when the
// program waits for input with nothing left queued, so it sees the screen as the user
// would and may push the next keys. Steps run once each, in order; the hook is removed
// with the script.
class TInputScript {
public:
    TInputScript(THeadlessBackend& backend, std::vector<std::function<void()>> steps)
        : backend_(backend), steps_(std::move(steps))
    {
        backend_.OnIdle = [this](THeadlessBackend&) {
            // The hook also fires while the framework still holds queued input.
            if (TEventQueue::HasEvent() || TProgram::Pending.What != evNothing) return;
            if (next_ < steps_.size()) steps_[next_++]();
        };
    }
    ~TInputScript() { backend_.OnIdle = nullptr; }
    TInputScript(const TInputScript&) = delete;
    TInputScript& operator=(const TInputScript&) = delete;

    // Whether every step has run.
    bool Done() const { return next_ == steps_.size(); }

private:
    THeadlessBackend& backend_;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};

// The characters of a screen row as code page 850 bytes.
inline std::string ScreenRow(int y)
{
    std::string s;
    if (y < 0 || y >= TScreen::Height()) return s;
    for (int x = 0; x < TScreen::Width(); ++x) s += static_cast<char>(TScreen::Buffer.At(x, y).Char);
    return s;
}

// The part [x, x + n) of a screen row.
inline std::string ScreenText(int x, int y, int n) { return ScreenRow(y).substr(static_cast<size_t>(x), static_cast<size_t>(n)); }

inline uint8_t ScreenAttr(int x, int y) { return TScreen::Buffer.At(x, y).Attr; }
inline uint8_t ScreenChar(int x, int y) { return TScreen::Buffer.At(x, y).Char; }

// Whether the text appears anywhere on the screen.
inline bool ScreenContains(std::string_view text)
{
    for (int y = 0; y < TScreen::Height(); ++y)
        if (ScreenRow(y).find(text) != std::string::npos) return true;
    return false;
}

// The whole screen, one line per row, for failure messages.
inline std::string ScreenDump()
{
    std::string s;
    for (int y = 0; y < TScreen::Height(); ++y) s += ScreenRow(y) + "\n";
    return s;
}
