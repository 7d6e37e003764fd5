/*
 * Defines the editor's four key tables and the lookup that turns a key code into a command.
 * EditorKeyMaps holds the tables in the order the prefix commands number them, so a prefix
 * command's low byte selects the table used for the next key. ScanKeyMap walks one table linearly
 * and returns the first matching command, or 0 when no entry matches. The caller uses
 * IsPrefixCommand to decide whether the result is a command to run or a table to switch to.
 */
#include "editor/key_maps.h"

#include <iterator>

#include "editor/editor_commands.h"
#include "framework/core/commands.h"

namespace {

// The letters and digits of the prefix maps are looked up in upper case with a zero scan
// code: the editor turns Ctrl letters and lower-case letters into them after a prefix.
constexpr uint16_t Letter(char c) { return static_cast<uint16_t>(static_cast<unsigned char>(c)); }

// Control characters are stored with scan code 0, so each of them matches whatever scan code
// arrives with the key. Named keys such as the arrows have character code 0 and a nonzero scan
// code, so they match only that exact scan code. For example, Left (0x4B00) skips every control
// entry because their low bytes are nonzero, then hits 0x4B00.
constexpr TKeyMapEntry kPlainKeys[] = {
    {0x0001, cmEdWordLeft},        // Ctrl-A
    {0x0002, kmPrefixB},           // Ctrl-B
    {0x0003, cmEdPageDown},        // Ctrl-C
    {0x0004, cmEdCharRight},       // Ctrl-D
    {0x0005, cmEdLineUp},          // Ctrl-E
    {0x0006, cmEdWordRight},       // Ctrl-F
    {0x0007, cmEdDelChar},         // Ctrl-G
    {0x0008, cmEdBackSpace},       // Ctrl-H, Backspace
    {0x000B, kmPrefixK},           // Ctrl-K
    {0x000C, cmSearchAgain},       // Ctrl-L
    {0x000D, cmEdNewLine},         // Ctrl-M, Enter
    {0x000E, cmEdInsertFormFeed},  // Ctrl-N
    {0x000F, cmEdIndentMode},      // Ctrl-O
    {0x0010, cmEdInsertEscape},    // Ctrl-P
    {0x0011, kmPrefixQ},           // Ctrl-Q
    {0x0012, cmEdPageUp},          // Ctrl-R
    {0x0013, cmEdCharLeft},        // Ctrl-S
    {0x0014, cmEdDelWord},         // Ctrl-T
    {0x0016, cmEdInsMode},         // Ctrl-V
    {0x0018, cmEdLineDown},        // Ctrl-X
    {0x0019, cmEdDelLine},         // Ctrl-Y
    {0x001A, cmUndo},              // Ctrl-Z
    {0x0017, cmRedo},              // Ctrl-W
    {0x4B00, cmEdCharLeft},        // Left
    {0x4D00, cmEdCharRight},       // Right
    {0x7300, cmEdWordLeft},        // Ctrl-Left
    {0x7400, cmEdWordRight},       // Ctrl-Right
    {0x4700, cmEdLineStart},       // Home
    {0x4F00, cmEdLineEnd},         // End
    {0x7700, cmEdPageStart},       // Ctrl-Home
    {0x7500, cmEdPageEnd},         // Ctrl-End
    {0x4800, cmEdLineUp},          // Up
    {0x5000, cmEdLineDown},        // Down
    {0x4900, cmEdPageUp},          // PgUp
    {0x5100, cmEdPageDown},        // PgDn
    {0x8400, cmEdTextStart},       // Ctrl-PgUp
    {0x7600, cmEdTextEnd},         // Ctrl-PgDn
    {0x5200, cmEdInsMode},         // Ins
    {0x5300, cmEdDelChar},         // Del
    {0x0500, cmPaste},             // Shift-Ins
    {0x0700, cmCut},               // Shift-Del
    {0x0400, cmCopy},              // Ctrl-Ins
    {0x0600, cmClear},             // Ctrl-Del
    {0x1C0A, cmEdOpenWordFile},    // Ctrl-Enter
};

// The ten digit entries all yield cmEdGotoMarker, so the command alone does not tell which digit
// was pressed.
constexpr TKeyMapEntry kQuickKeys[] = {  // after Ctrl-Q
    {Letter('A'), cmReplace},      {Letter('C'), cmEdTextEnd},     {Letter('D'), cmEdLineEnd},
    {Letter('E'), cmEdRightMargin}, {Letter('F'), cmFind},         {Letter('H'), cmEdDelStart},
    {Letter('I'), cmEdIndentMode}, {Letter('N'), cmEdCharCode},    {Letter('R'), cmEdTextStart},
    {Letter('S'), cmEdLineStart},  {Letter('U'), cmEdUmlautMode},  {Letter('W'), cmEdWrapMode},
    {Letter('Y'), cmEdDelEnd},     {Letter('Z'), cmEdCenterLine},
    {Letter('B'), cmEdGotoBlockStart}, {Letter('K'), cmEdGotoBlockEnd}, {Letter('P'), cmEdLastPosition},
    {Letter('0'), cmEdGotoMarker}, {Letter('1'), cmEdGotoMarker}, {Letter('2'), cmEdGotoMarker},
    {Letter('3'), cmEdGotoMarker}, {Letter('4'), cmEdGotoMarker}, {Letter('5'), cmEdGotoMarker},
    {Letter('6'), cmEdGotoMarker}, {Letter('7'), cmEdGotoMarker}, {Letter('8'), cmEdGotoMarker},
    {Letter('9'), cmEdGotoMarker},
};

// Consulted after kmPrefixK. As in the other prefix maps, every entry has scan code 0, so a letter
// matches whatever scan code the key brings.
constexpr TKeyMapEntry kBlockKeys[] = {  // after Ctrl-K
    {Letter('B'), cmEdStartSelect}, {Letter('C'), cmPaste},      {Letter('D'), cmFileSaveClose},
    {Letter('F'), cmFileSaveAs},    {Letter('H'), cmEdHideSelect}, {Letter('K'), cmCopy},
    {Letter('P'), cmEdPrintText},   {Letter('S'), cmFileSave},   {Letter('X'), cmFileSaveClose},
    {Letter('Y'), cmCut},
    {Letter('W'), cmEdWriteBlock},  {Letter('R'), cmEdReadFile},  {Letter('V'), cmEdMoveBlock},
    {Letter('0'), cmEdSetMarker},   {Letter('1'), cmEdSetMarker}, {Letter('2'), cmEdSetMarker},
    {Letter('3'), cmEdSetMarker},   {Letter('4'), cmEdSetMarker}, {Letter('5'), cmEdSetMarker},
    {Letter('6'), cmEdSetMarker},   {Letter('7'), cmEdSetMarker}, {Letter('8'), cmEdSetMarker},
    {Letter('9'), cmEdSetMarker},
};

constexpr TKeyMapEntry kInsertKeys[] = {  // after Ctrl-B
    {Letter('C'), cmEdInsertComment}, {Letter('F'), cmEdQuoteColorMode},
    {Letter('D'), cmEdInsertDate},    {Letter('I'), cmEdInsertVersion},
    {Letter('P'), cmEdInsertPi},      {Letter('R'), cmEdInsertBraces},
    {Letter('W'), cmEdInsertRemark},  {Letter('Z'), cmEdInsertTime},
    {Letter('B'), cmEdReflow},
};

template <size_t N>
constexpr TKeyMap MapOf(const TKeyMapEntry (&entries)[N])
{
    // N comes from the array's type, so Count cannot fall out of step with the table it describes.
    return TKeyMap{static_cast<uint16_t>(N), entries};
}

// Pins each table's length, so adding or removing an entry fails the build until the matching
// count here is changed too.
static_assert(std::size(kPlainKeys) == 44 && std::size(kQuickKeys) == 27 &&
              std::size(kBlockKeys) == 23 && std::size(kInsertKeys) == 9);

}  // namespace

// The order must match the low bytes of kmPrefixQ, kmPrefixK and kmPrefixB (1, 2, 3), with the
// plain map at 0, since those bytes index this array.
const TKeyMap EditorKeyMaps[EditorKeyMapCount] = {
    MapOf(kPlainKeys),
    MapOf(kQuickKeys),
    MapOf(kBlockKeys),
    MapOf(kInsertKeys),
};

// The scan is linear, so table order decides which entry wins when two overlap. A map with Count 0
// returns 0 without reading Entries.
uint16_t ScanKeyMap(const TKeyMap& map, uint16_t keyCode)
{
    const uint8_t low = static_cast<uint8_t>(keyCode & 0xFF);
    const uint8_t high = static_cast<uint8_t>(keyCode >> 8);
    for (uint16_t i = 0; i < map.Count; ++i) {
        const TKeyMapEntry& e = map.Entries[i];
        const uint8_t entryHigh = static_cast<uint8_t>(e.KeyCode >> 8);
        // An entry high byte of 0 acts as a wildcard for the scan code. Ctrl-Enter (0x1C0A)
        // therefore matches only a key whose scan code is 0x1C, while the 0x000D entry serves both
        // Ctrl-M and Enter.
        if (static_cast<uint8_t>(e.KeyCode & 0xFF) == low && (entryHigh == 0 || entryHigh == high))
            return e.Command;
    }
    return 0;
}
