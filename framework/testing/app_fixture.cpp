/*
 * Connects tests to the headless backend through the global TScreen::Backend pointer and drives
 * the application's event handling from it. TTestScreen sets and clears that pointer. Pump pulls
 * queued input through GetEvent and HandleEvent until nothing is left. TInputScript hooks the
 * backend's idle callback and releases one scripted step each time the program waits with nothing
 * queued. The screen readers index TScreen::Buffer directly, so they see what was last drawn.
 */
#include "framework/testing/app_fixture.h"

#include <utility>
#include <vector>

#include "framework/core/event_queue.h"
#include "framework/core/screen.h"
#include "framework/views/desktop.h"

// The backend lives inside the object, and the global pointer is set and cleared with the object's
// life.
TTestScreen::TTestScreen(int width, int height) : Backend(width, height) { TScreen::Backend = &Backend; }

TTestScreen::~TTestScreen() { TScreen::Backend = nullptr; }

void Pump(TProgram& app, int maxEvents)
{
    // This is null when the installed backend is not headless; then only the framework's queue and
    // pending event keep the loop going.
    auto* headless = dynamic_cast<THeadlessBackend*>(TScreen::Backend);
    for (int i = 0; i < maxEvents; ++i) {
        TEventQueue::Poll();
        // Input behind a pause (PushDelay) is still to come: the event fetch's wait lets
        // the fake time pass.
        const bool more = headless != nullptr && headless->QueuedEvents() > 0;
        // The loop stops as soon as nothing is queued anywhere; maxEvents bounds a handler that
        // keeps queuing new events.
        if (!more && !TEventQueue::HasEvent() && TProgram::Pending.What == evNothing) break;
        TEvent e;
        app.GetEvent(e);
        app.HandleEvent(e);
    }
    // The idle pass runs even when no event was handled.
    app.Idle();
}

uint16_t ExecOnDesktop(TView* view) { return TProgram::DeskTop->ExecView(view); }

TInputScript::TInputScript(THeadlessBackend& backend) : backend_(backend)
{
    // The hook captures a copy of the shared state, not this, so the steps it reads stay alive as
    // long as the hook holds them.
    auto state = state_;
    backend_.OnIdle = [state](THeadlessBackend& b) {
        // The hook also fires while the framework still holds queued input.
        if (state->steps.empty() || TEventQueue::HasEvent() || TProgram::Pending.What != evNothing) return;
        // A step is popped before it runs, so each step runs once, and a step that adds further
        // steps finds the queue without itself.
        TStep step = std::move(state->steps.front());
        state->steps.pop_front();
        ++state->ran;
        step(b);
    };
}

// Clearing the hook ends the script; any steps not yet run go with the hook's share of the state.
TInputScript::~TInputScript() { backend_.OnIdle = nullptr; }

TInputScript& TInputScript::Then(TStep step)
{
    state_->steps.push_back(std::move(step));
    return *this;
}

TInputScript& TInputScript::Then(std::function<void()> step)
{
    return Then([step = std::move(step)](THeadlessBackend&) { step(); });
}

TInputScript& TInputScript::Keys(std::initializer_list<uint16_t> keys, uint16_t shift)
{
    // The keys are copied because the initializer list's array ends with this call, while the step
    // runs later.
    std::vector<uint16_t> k(keys);
    return Then([k, shift](THeadlessBackend& b) {
        for (uint16_t key : k) b.PushKey(key, shift);
    });
}

TInputScript& TInputScript::Text(std::string cp850)
{
    return Then([cp850 = std::move(cp850)](THeadlessBackend& b) { b.PushText(cp850); });
}

TInputScript& TInputScript::Command(uint16_t command)
{
    return Then([command](THeadlessBackend& b) { b.PushEvent(TEvent::Message(evCommand, command)); });
}

std::string ScreenRow(int y)
{
    std::string s;
    if (y < 0 || y >= TScreen::Height()) return s;
    // Each cell gives its character byte, one char per column, so a row is Width() bytes long.
    for (int x = 0; x < TScreen::Width(); ++x) s += static_cast<char>(TScreen::Buffer.At(x, y).Char);
    return s;
}

std::string ScreenText(int x, int y, int n)
{
    // substr throws std::out_of_range when x lies past the row's end; an n beyond the row is cut
    // to its end.
    return ScreenRow(y).substr(static_cast<size_t>(x), static_cast<size_t>(n));
}

uint8_t ScreenAttr(int x, int y) { return TScreen::Buffer.At(x, y).Attr; }

uint8_t ScreenChar(int x, int y) { return TScreen::Buffer.At(x, y).Char; }

bool ScreenContains(std::string_view text)
{
    for (int y = 0; y < TScreen::Height(); ++y)
        if (ScreenRow(y).find(text) != std::string::npos) return true;
    return false;
}

std::string ScreenDump()
{
    std::string s;
    for (int y = 0; y < TScreen::Height(); ++y) s += ScreenRow(y) + "\n";
    return s;
}
