#pragma once
// The editor's four key maps: the plain map and the maps after the prefixes Ctrl-Q,
// Ctrl-K and Ctrl-B, in the manner of the classic control-key editors.
//
// A map is a count followed by that many (key code, command) pairs. A key code is the
// framework's: low byte the character code, high byte the scan code. An entry matches a
// key when the low bytes are equal and the entry's high byte is 0 or equal to the key's
// high byte, so Ctrl-H and Backspace share one entry; the first match in table order wins.
// A command whose high byte is 0xFF is a prefix: its low byte is the number of the map
// that the next key is looked up in.
#include <cstdint>

struct TKeyMapEntry {
    uint16_t KeyCode;
    uint16_t Command;
};

struct TKeyMap {
    uint16_t Count;
    const TKeyMapEntry* Entries;  // Count entries, static storage
};

constexpr uint16_t kmPrefixMask = 0xFF00;
constexpr uint16_t kmPrefixQ = kmPrefixMask | 1;  // Ctrl-Q
constexpr uint16_t kmPrefixK = kmPrefixMask | 2;  // Ctrl-K
constexpr uint16_t kmPrefixB = kmPrefixMask | 3;  // Ctrl-B

constexpr bool IsPrefixCommand(uint16_t command) { return (command & kmPrefixMask) == kmPrefixMask; }

// Indexed by the editor's PrefixState: 0 no prefix, 1 after Ctrl-Q, 2 after Ctrl-K,
// 3 after Ctrl-B.
constexpr int EditorKeyMapCount = 4;
extern const TKeyMap EditorKeyMaps[EditorKeyMapCount];

// The command of the first entry of map that matches keyCode, or 0 when none does
// (0 is no command of any map).
uint16_t ScanKeyMap(const TKeyMap& map, uint16_t keyCode);
