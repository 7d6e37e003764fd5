#pragma once
// Hot keys of "~"-marked texts (buttons, labels, cluster items): the character after the
// first "~" selects the control with Alt and, where the focused control does not take
// characters, alone.
#include <cstdint>
#include <string_view>

#include "framework/core/event.h"

// The hot key of a "~"-marked text: the character after the first "~" in upper case
// (a-z and the umlauts), or 0 when the text has none.
uint8_t HotKey(std::string_view text);

// Whether a key event is Alt plus the hot key (hotKey 0 never matches).
bool IsAltHotKey(const TEvent& event, uint8_t hotKey);

// Whether a key event's character is the hot key, in either case (hotKey 0 never matches).
bool IsCharHotKey(const TEvent& event, uint8_t hotKey);
