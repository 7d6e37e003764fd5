/*
 * Finds the hot key after the first "~" and matches key events against it, either as an Alt code
 * or as a typed character compared in upper case.
 */
#include "framework/dialogs/hot_key.h"

#include "framework/core/cp850.h"
#include "framework/core/keys.h"

uint8_t HotKey(std::string_view text)
{
    const size_t p = text.find('~');
    if (p == std::string_view::npos || p + 1 >= text.size()) return 0;
    const uint8_t c = static_cast<uint8_t>(text[p + 1]);
    // "~~" gives no hot key; "O~K~" gives 'K'.
    return c == '~' ? 0 : UpCaseUmlaut(c);
}

bool IsAltHotKey(const TEvent& event, uint8_t hotKey)
{
    if (hotKey == 0) return false;
    const uint16_t code = GetAltCode(static_cast<char>(hotKey));
    return code != 0 && event.KeyCode == code;
}

bool IsCharHotKey(const TEvent& event, uint8_t hotKey)
{
    return hotKey != 0 && event.CharCode() != 0 && UpCaseUmlaut(event.CharCode()) == hotKey;
}
