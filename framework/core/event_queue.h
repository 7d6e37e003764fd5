#pragma once
// Turns the backend's raw input into the classic event stream: keys in order, mouse
// events with double clicks (a second press at the same place within DoubleDelay) and
// evMouseAuto events while a button is held (first after RepeatDelay, then every
// AutoRate). Waiting for input blocks in the backend, so an idle program uses no CPU.
#include <cstdint>
#include <cstddef>
#include <deque>

#include "framework/core/event.h"

class TEventQueue {
public:
    static uint32_t DoubleDelay;  // ms
    static uint32_t RepeatDelay;  // ms
    static uint32_t AutoRate;     // ms

    // Forgets queued input and the mouse state (used when an application starts).
    static void Reset();
    // Reads what the backend has without waiting, unless kMaxQueuedEvents wait already.
    static void Poll();
    static constexpr std::size_t kMaxQueuedEvents = 4096;
    // The next mouse or wheel event if the oldest queued event is one, or an evMouseAuto
    // when a button is held and it is due; else What = evNothing.
    static void GetMouseEvent(TEvent& event);
    // The oldest queued key event, skipping over mouse and wheel events; else What =
    // evNothing.
    static void GetKeyEvent(TEvent& event);
    // A command or broadcast event at the front of the queue (tests and scripted input
    // put them there); else What = evNothing.
    static void GetMessageEvent(TEvent& event);
    // Whether an event is queued.
    static bool HasEvent();
    // Takes every queued key event and paste mark out of the queue (mouse events and
    // messages stay) and answers whether one of them was a typed key (never a pasted
    // character) with the code key. What plays back in place of the keyboard drops its
    // input so, and still sees an Esc behind a paste.
    static bool DropKeyboardInput(uint16_t key);
    // Flushes the screen, then waits at most timeoutMs for input (less while a mouse
    // button is held, so auto-repeat events come on time). Returns whether something
    // arrived. Handles a change of the screen size by setting ScreenResized.
    static bool Wait(int timeoutMs);

    static bool ScreenResized;
    static uint8_t MouseButtons;
    static TPoint MouseWhere;
    // The keyboard's shift state (kbShift, kbCtrlShift, kbAltShift) as the last key or
    // mouse event handed out reported it: a terminal tells the modifiers only with the
    // events. The classic programs read the keyboard's state when a command ran; the
    // program's event fetch gives commands this one (see TProgram::GetEvent).
    static uint16_t ShiftState;
    // Keeps ShiftState with an event handed out: a key, mouse or wheel event sets it, a
    // command or broadcast gets it. Whatever stands in for the keyboard (a macro played
    // back) passes its events through here as well.
    static void KeepShiftState(TEvent& event);

private:
    static std::deque<TEvent> queue_;
    static uint64_t lastDownTime_;
    static TPoint lastDownWhere_;
    static uint8_t lastDownButtons_;
    static bool lastWasDouble_;
    static uint64_t autoTime_;
};
