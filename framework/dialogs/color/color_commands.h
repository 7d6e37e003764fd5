#pragma once
// The broadcasts by which the parts of the colour dialog tell each other what changed.
// Each carries its value in the event's InfoLong, except cmNewColorItem (InfoPtr: the
// TColorGroup chosen).
#include <cstdint>

constexpr uint16_t cmColorForegroundChanged = 71;  // a foreground colour 0..15 was chosen
constexpr uint16_t cmColorBackgroundChanged = 72;  // a background colour 0..15 was chosen
constexpr uint16_t cmColorSet = 73;                // the attribute now shown, for the selectors
constexpr uint16_t cmNewColorItem = 74;            // another group was chosen
constexpr uint16_t cmNewColorIndex = 75;           // another palette entry (1-based) was chosen
constexpr uint16_t cmSaveColorIndex = 76;          // the item now focused in the current group

#include "framework/views/view.h"

// Sends command as a broadcast with value in InfoLong to receiver (if any).
inline void BroadcastValue(TView* receiver, uint16_t command, int value)
{
    if (receiver == nullptr) return;
    TEvent event = TEvent::Message(evBroadcast, command);
    event.InfoLong = value;
    receiver->HandleEvent(event);
}
