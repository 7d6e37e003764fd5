#pragma once
// Support for screen tests: an application running on the headless backend, a way to
// feed it input, and readers of the screen cells. Test code only (framework_testing).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

// The screen and the event queue come with it: screen tests look at both.
#include "framework/app/program.h"
#include "framework/core/event_queue.h"
#include "framework/core/screen.h"
#include "framework/platform/headless_backend.h"

// Installs a headless backend as the screen for the lifetime of the object. Construct it
// before the application and destroy it after.
class TTestScreen {
public:
    explicit TTestScreen(int width = 80, int height = 25);
    ~TTestScreen();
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
void Pump(TProgram& app, int maxEvents = 100000);

// Runs view modally on the desktop (a script must close it) and returns its result.
uint16_t ExecOnDesktop(TView* view);

// Drives modal loops (dialogs, menus, message boxes) from a test: each step runs when the
// program waits for input with nothing left queued (so inside whatever modal view is
// running then), sees the screen as the user would, and pushes the next input. Steps run
// once each, in order; the hook is removed with the script.
class TInputScript {
public:
    using TStep = std::function<void(THeadlessBackend&)>;

    explicit TInputScript(THeadlessBackend& backend);
    ~TInputScript();
    TInputScript(const TInputScript&) = delete;
    TInputScript& operator=(const TInputScript&) = delete;

    TInputScript& Then(TStep step);
    TInputScript& Then(std::function<void()> step);
    // A step that pushes keys, one that types code page 850 text, one that puts a command.
    TInputScript& Keys(std::initializer_list<uint16_t> keys, uint16_t shift = 0);
    TInputScript& Text(std::string cp850);
    TInputScript& Command(uint16_t command);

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
std::string ScreenRow(int y);
// The part [x, x + n) of a screen row.
std::string ScreenText(int x, int y, int n);
uint8_t ScreenAttr(int x, int y);
uint8_t ScreenChar(int x, int y);
// Whether the text appears anywhere on the screen.
bool ScreenContains(std::string_view text);
// The whole screen, one line per row, for failure messages.
std::string ScreenDump();
