/*
 * Keeps the backend's raw events in a static queue and hands them out by kind. Mouse events get
 * double-click detection and set the held-button state that drives evMouseAuto. Key events can be
 * taken from behind waiting mouse events, while messages come only from the front. KeepShiftState
 * carries the modifier state from input events into commands and broadcasts. Poll and Wait fill
 * the queue through the backend, and Wait shortens its timeout while a button is held. All state
 * is static, so Reset clears it for a new application.
 */
#include "framework/core/event_queue.h"

#include "framework/core/commands.h"
#include "framework/core/pasted_text.h"
#include "framework/core/screen.h"

uint32_t TEventQueue::DoubleDelay = 440;
uint32_t TEventQueue::RepeatDelay = 440;
uint32_t TEventQueue::AutoRate = 55;
bool TEventQueue::ScreenResized = false;
uint8_t TEventQueue::MouseButtons = 0;
TPoint TEventQueue::MouseWhere;
uint16_t TEventQueue::ShiftState = 0;
std::deque<TEvent> TEventQueue::queue_;
uint64_t TEventQueue::lastDownTime_ = 0;
TPoint TEventQueue::lastDownWhere_;
uint8_t TEventQueue::lastDownButtons_ = 0;
bool TEventQueue::lastWasDouble_ = false;
uint64_t TEventQueue::autoTime_ = 0;

namespace {
// What the mouse sends: button events and the wheel.
constexpr uint16_t kFromMouse = evMouse | evMouseWheel;

// Without a backend the clock reads 0.
uint64_t Now() { return TScreen::Backend != nullptr ? TScreen::Backend->NowMs() : 0; }
}  // namespace

void TEventQueue::Reset()
{
    queue_.clear();
    ScreenResized = false;
    MouseButtons = 0;
    MouseWhere = {};
    ShiftState = 0;
    lastDownTime_ = 0;
    lastDownButtons_ = 0;
    lastWasDouble_ = false;
    autoTime_ = 0;
}

void TEventQueue::Poll()
{
    // Enough waits already: a long paste stays in the terminal until the views have taken
    // what came so far, instead of filling memory with an event per byte.
    if (TScreen::Backend == nullptr || queue_.size() >= kMaxQueuedEvents) return;
    bool resized = false;
    // A timeout of 0 takes only what has already arrived.
    TScreen::Backend->Wait(0, queue_, resized);
    if (resized) ScreenResized = true;
}

bool TEventQueue::HasEvent() { return !queue_.empty(); }

bool TEventQueue::DropKeyboardInput(uint16_t key)
{
    bool found = false;
    for (auto it = queue_.begin(); it != queue_.end();) {
        const bool pasteMark = it->What == evCommand && (it->Command == cmPasteStart || it->Command == cmPasteEnd);
        if (it->What == evKeyDown || pasteMark) {
            // The loop erases every key and paste mark, even after a match. A pasted character
            // with the same code does not count as found.
            found = found || (it->What == evKeyDown && it->KeyCode == key && !IsPastedChar(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    return found;
}

void TEventQueue::GetMouseEvent(TEvent& event)
{
    event = TEvent{};
    // An evMouseAuto is made only when no mouse event waits at the front. For a press at 1000 with
    // RepeatDelay 440 and AutoRate 55, the first one is due at 1440 and each later one 55 ms after
    // the previous one was handed out.
    if (queue_.empty() || (queue_.front().What & kFromMouse) == 0) {
        if (MouseButtons != 0 && Now() >= autoTime_) {
            event.What = evMouseAuto;
            event.Buttons = MouseButtons;
            event.Where = MouseWhere;
            autoTime_ = Now() + AutoRate;
        }
        return;
    }
    event = queue_.front();
    queue_.pop_front();
    // Double is decided here, whatever the backend put in it.
    event.Double = false;
    KeepShiftState(event);
    const uint64_t now = Now();
    switch (event.What) {
    case evMouseDown:
        // lastWasDouble_ stops a triple click: a third quick press counts as a plain press, and a
        // fourth can be a double again.
        if (event.Buttons == lastDownButtons_ && event.Where == lastDownWhere_ &&
            now - lastDownTime_ <= DoubleDelay && !lastWasDouble_) {
            event.Double = true;
        }
        lastWasDouble_ = event.Double;
        lastDownTime_ = now;
        lastDownWhere_ = event.Where;
        lastDownButtons_ = event.Buttons;
        MouseButtons = event.Buttons;
        autoTime_ = now + RepeatDelay;
        break;
    case evMouseUp:
        MouseButtons = 0;
        break;
    case evMouseMove:
        MouseButtons = event.Buttons;
        break;
    default:
        break;
    }
    // Wheel events move MouseWhere too.
    MouseWhere = event.Where;
}

void TEventQueue::GetKeyEvent(TEvent& event)
{
    event = TEvent{};
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->What == evKeyDown) {
            event = *it;
            queue_.erase(it);
            KeepShiftState(event);
            return;
        }
        // The scan passes only mouse and wheel events, so a key never overtakes a command queued
        // before it.
        if ((it->What & kFromMouse) == 0) break;
    }
}

void TEventQueue::KeepShiftState(TEvent& event)
{
    if ((event.What & (kFromMouse | evKeyboard)) != 0)
        ShiftState = event.ShiftState;
    else if ((event.What & evMessage) != 0)
        event.ShiftState = ShiftState;
}

void TEventQueue::GetMessageEvent(TEvent& event)
{
    event = TEvent{};
    // Only the front is looked at, so a message behind a key waits until the key is taken. No
    // ShiftState is stamped here.
    if (!queue_.empty() && (queue_.front().What & evMessage) != 0) {
        event = queue_.front();
        queue_.pop_front();
    }
}

bool TEventQueue::Wait(int timeoutMs)
{
    // Flushing first shows the current screen before the call may block.
    TScreen::Flush();
    if (TScreen::Backend == nullptr) return false;
    if (MouseButtons != 0) {
        const uint64_t now = Now();
        // With autoTime_ 1440 and now 1400, untilAuto is 40. That replaces a longer timeout or an
        // endless negative one.
        const int untilAuto = autoTime_ > now ? static_cast<int>(autoTime_ - now) : 0;
        if (timeoutMs < 0 || untilAuto < timeoutMs) timeoutMs = untilAuto;
    }
    bool resized = false;
    const bool got = TScreen::Backend->Wait(timeoutMs, queue_, resized);
    if (resized) ScreenResized = true;
    // A resize alone counts as arrival, so the caller gets to redraw.
    return got || resized;
}
