#pragma once
// The framework's event record and its classic constants.
#include <cstdint>

#include "framework/core/geometry.h"

// Event classes.
constexpr uint16_t evNothing = 0x0000;
constexpr uint16_t evMouseDown = 0x0001;
constexpr uint16_t evMouseUp = 0x0002;
constexpr uint16_t evMouseMove = 0x0004;
constexpr uint16_t evMouseAuto = 0x0008;
constexpr uint16_t evKeyDown = 0x0010;
// A notch of the mouse wheel: no classic counterpart. Routed by position like the mouse
// events, but outside the evMouse mask, so that views that follow a button never see it.
constexpr uint16_t evMouseWheel = 0x0020;
constexpr uint16_t evCommand = 0x0100;
constexpr uint16_t evBroadcast = 0x0200;

// Event masks.
constexpr uint16_t evMouse = 0x000F;
constexpr uint16_t evKeyboard = 0x0010;
constexpr uint16_t evMessage = 0xFF00;

// Mouse buttons.
constexpr uint8_t mbLeftButton = 0x01;
constexpr uint8_t mbRightButton = 0x02;
constexpr uint8_t mbMiddleButton = 0x04;

// Wheel directions (TEvent::Wheel of evMouseWheel), and the lines one notch scrolls.
constexpr uint8_t mwUp = 0x01;
constexpr uint8_t mwDown = 0x02;
constexpr int wheelScrollLines = 3;

// One event. The classic record is a variant; here every field exists and each event
// class uses its own: mouse events Buttons, Double, Where; wheel events Wheel and Where;
// key events KeyCode (low byte the character code, high byte the BIOS scan code); command
// and broadcast events Command and InfoPtr or InfoLong. ShiftState (kbShift, kbCtrlShift,
// kbAltShift ...) is filled for key, mouse and wheel events, and for the commands and
// broadcasts that the program's event fetch hands out (the keyboard's state then).
struct TEvent {
    uint16_t What = evNothing;

    uint8_t Buttons = 0;
    bool Double = false;
    uint8_t Wheel = 0;  // mwUp or mwDown
    TPoint Where;

    uint16_t KeyCode = 0;
    uint16_t ShiftState = 0;

    uint16_t Command = 0;
    void* InfoPtr = nullptr;
    int32_t InfoLong = 0;

    uint8_t CharCode() const { return static_cast<uint8_t>(KeyCode & 0xFF); }
    uint8_t ScanCode() const { return static_cast<uint8_t>(KeyCode >> 8); }
    void SetCharCode(uint8_t c) { KeyCode = static_cast<uint16_t>((KeyCode & 0xFF00) | c); }
    void SetScanCode(uint8_t s) { KeyCode = static_cast<uint16_t>((KeyCode & 0x00FF) | (s << 8)); }

    static TEvent Key(uint16_t keyCode, uint16_t shift = 0)
    {
        TEvent e;
        e.What = evKeyDown;
        e.KeyCode = keyCode;
        e.ShiftState = shift;
        return e;
    }
    static TEvent Message(uint16_t what, uint16_t command, void* info = nullptr)
    {
        TEvent e;
        e.What = what;
        e.Command = command;
        e.InfoPtr = info;
        return e;
    }
    static TEvent Mouse(uint16_t what, TPoint where, uint8_t buttons = mbLeftButton, bool dbl = false,
                        uint16_t shift = 0)
    {
        TEvent e;
        e.What = what;
        e.Where = where;
        e.Buttons = buttons;
        e.Double = dbl;
        e.ShiftState = shift;
        return e;
    }
    static TEvent MouseWheel(TPoint where, uint8_t direction, uint16_t shift = 0)
    {
        TEvent e;
        e.What = evMouseWheel;
        e.Where = where;
        e.Wheel = direction;
        e.ShiftState = shift;
        return e;
    }
};

// The lines a wheel event scrolls: -wheelScrollLines up, wheelScrollLines down, 0 for
// any other event.
inline int WheelLines(const TEvent& event)
{
    if (event.What != evMouseWheel) return 0;
    return event.Wheel == mwUp ? -wheelScrollLines : event.Wheel == mwDown ? wheelScrollLines : 0;
}
