#pragma once
// Support for screen tests: an application running on the headless backend, a way to
// feed it input, and readers of the screen cells. Header-only; used by test files only.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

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
    for (int i = 0; i < maxEvents; ++i) {
        TEventQueue::Poll();
        if (TScreen::Backend != nullptr && !TEventQueue::HasEvent() && TProgram::Pending.What == evNothing)
            break;
        TEvent e;
        app.GetEvent(e);
        app.HandleEvent(e);
    }
    app.Idle();
}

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
