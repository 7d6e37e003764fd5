#pragma once
// TButton: a push button with a "~"-marked title and a shadow. Pressing it (mouse
// release on it, Space while focused, its hot key, or Enter while it is the default
// button) puts its command as an evCommand event, or with bfBroadcast sends the command
// as a broadcast to its owner with the button as InfoPtr. It is disabled while its
// command is disabled. A focused normal button takes the default role from the dialog's
// bfDefault button (cmGrabDefault/cmReleaseDefault) so that Enter presses it.
// Clear ofSelectable in Options for a button that must never take the focus.
// Palette: 1 normal text, 2 default text, 3 selected text, 4 disabled text, 5-7 shortcut
// (normal, default, selected), 8 shadow (the dialog's entries 10, 11, 12, 13, 14, 14,
// 14, 15).
#include <cstdint>
#include <string>

#include "framework/views/view.h"

constexpr uint8_t bfNormal = 0x00;
constexpr uint8_t bfDefault = 0x01;
constexpr uint8_t bfLeftJust = 0x02;
constexpr uint8_t bfBroadcast = 0x04;
constexpr uint8_t bfGrabFocus = 0x08;

class TButton : public TView {
public:
    // The last row is the shadow's bottom line and the last column its right edge.
    TButton(const TRect& bounds, std::string title, uint16_t command, uint8_t flags);

    std::string Title;  // "~"-marked, code page 850
    uint16_t Command;
    uint8_t Flags;
    bool AmDefault;     // Enter (cmDefault) presses this button now

    void Draw() override;
    // Draws the button raised, or pressed in (shifted right, without shadow) when down.
    void DrawState(bool down);
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // For a normal button: takes (enable) or gives back the default role.
    void MakeDefault(bool enable);
    virtual void Press();
    void SetState(uint16_t state, bool enable) override;
};
