#pragma once
// Support for screen tests: an application running on the headless backend, a way to
// feed it input, and readers of the screen cells. Header-only; used by test files only.
#include <deque>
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

// A plain application already drawn, as its first event fetch would draw it: for screen
// tests that look at the screen before any event.
class TShownApplication : public TApplication {
public:
    TShownApplication() { Expose(); }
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
// program waits for input with nothing left queued (so inside whatever modal view is
// running then), sees the screen as the user would, and pushes the next input. Steps run
// once each, in order; the hook is removed with the script.
class TInputScript {
public:
    using TStep = std::function<void(THeadlessBackend&)>;

    explicit TInputScript(THeadlessBackend& backend) : backend_(backend)
    {
        auto state = state_;
        backend_.OnIdle = [state](THeadlessBackend& b) {
            // The hook also fires while the framework still holds queued input.
            if (state->steps.empty() || TEventQueue::HasEvent() || TProgram::Pending.What != evNothing) return;
            TStep step = std::move(state->steps.front());
            state->steps.pop_front();
            ++state->ran;
            step(b);
        };
    }
    ~TInputScript() { backend_.OnIdle = nullptr; }
    TInputScript(const TInputScript&) = delete;
    TInputScript& operator=(const TInputScript&) = delete;

    TInputScript& Then(TStep step)
    {
        state_->steps.push_back(std::move(step));
        return *this;
    }
    TInputScript& Then(std::function<void()> step)
    {
        return Then([step = std::move(step)](THeadlessBackend&) { step(); });
    }
    // A step that pushes keys, one that types code page 850 text, one that puts a command.
    TInputScript& Keys(std::initializer_list<uint16_t> keys, uint16_t shift = 0)
    {
        std::vector<uint16_t> k(keys);
        return Then([k, shift](THeadlessBackend& b) {
            for (uint16_t key : k) b.PushKey(key, shift);
        });
    }
    TInputScript& Text(std::string cp850)
    {
        return Then([cp850 = std::move(cp850)](THeadlessBackend& b) { b.PushText(cp850); });
    }
    TInputScript& Command(uint16_t command)
    {
        return Then([command](THeadlessBackend& b) { b.PushEvent(TEvent::Message(evCommand, command)); });
    }

    size_t Left() const { return state_->steps.size(); }
    size_t StepsRun() const { return state_->ran; }
    bool Done() const { return state_->steps.empty(); }

private:
    struct TState {
        std::deque<TStep> steps;
        size_t ran = 0;
    };
    THeadlessBackend& backend_;
    std::shared_ptr<TState> state_ = std::make_shared<TState>();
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
