/*
 * Converts between two-byte key codes and the characters of Alt and Ctrl keys, and maps WordStar
 * control keys to cursor keys. GetAltChar and GetAltCode read the one letter table in opposite
 * directions. The digit row is handled by arithmetic on a contiguous run of scan codes instead.
 */
#include "framework/core/keys.h"

namespace {
// Scan codes of the letters A..Z on the classic keyboard.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
}  // namespace

char GetAltChar(uint16_t keyCode)
{
    // Alt keys carry no character, so a key with a nonzero low byte is rejected before its scan
    // code is looked at.
    if ((keyCode & 0xFF) != 0) return 0;
    if (keyCode == kbAltSpace) return static_cast<char>(0xF0);
    const uint8_t scan = static_cast<uint8_t>(keyCode >> 8);
    // Linear search of the 26 entries; the index found gives the letter, always upper case.
    for (int i = 0; i < 26; ++i)
        if (kLetterScan[i] == scan) return static_cast<char>('A' + i);
    // Digits follow one another: kbAlt3 = 0x7A00 gives scan 0x7A and '1' + 2 = '3'; '0' comes
    // after '9', at 0x81.
    if (scan >= 0x78 && scan <= 0x80) return static_cast<char>('1' + (scan - 0x78));
    if (scan == 0x81) return '0';
    return 0;
}

uint16_t GetAltCode(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == 0xF0) return kbAltSpace;
    // Both cases of a letter give the same code, with the scan code in the high byte and a zero
    // low byte.
    if (u >= 'a' && u <= 'z') return static_cast<uint16_t>(kLetterScan[u - 'a'] << 8);
    if (u >= 'A' && u <= 'Z') return static_cast<uint16_t>(kLetterScan[u - 'A'] << 8);
    // '9' gives (0x78 + 8) << 8 = 0x8000, which is kbAlt9.
    if (u >= '1' && u <= '9') return static_cast<uint16_t>((0x78 + (u - '1')) << 8);
    if (u == '0') return kbAlt0;
    return 0;
}

char GetCtrlChar(uint16_t keyCode)
{
    const uint8_t c = static_cast<uint8_t>(keyCode & 0xFF);
    // Only the low byte counts, so kbCtrlC = 0x2E03 gives 'C', but kbTab (low byte 9) and kbEnter
    // (13) also yield 'I' and 'M'.
    if (c >= 1 && c <= 26) return static_cast<char>('A' + c - 1);
    return 0;
}

uint16_t CtrlToArrow(uint16_t keyCode)
{
    // Matched on the character byte alone, so any scan code is accepted; kbBack has low byte 0x08
    // and maps to itself.
    switch (keyCode & 0xFF) {
    case 0x13: return kbLeft;    // Ctrl-S
    case 0x04: return kbRight;   // Ctrl-D
    case 0x05: return kbUp;      // Ctrl-E
    case 0x18: return kbDown;    // Ctrl-X
    case 0x01: return kbHome;    // Ctrl-A
    case 0x06: return kbEnd;     // Ctrl-F
    case 0x07: return kbDel;     // Ctrl-G
    case 0x16: return kbIns;     // Ctrl-V
    case 0x12: return kbPgUp;    // Ctrl-R
    case 0x03: return kbPgDn;    // Ctrl-C
    case 0x08: return kbBack;    // Ctrl-H
    default: return keyCode;
    }
}
