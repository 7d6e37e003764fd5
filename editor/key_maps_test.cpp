// The key maps as the editor reads them: every entry of the four maps reached by its key
// as a terminal delivers it, the prefix rules and Shift with the keypad.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor_commands.h"
#include "editor/key_maps.h"
#include "editor/testing/editor_globals_guard.h"
#include "editor/text_editor.h"

namespace {

// One key of map 0 as a test case: the name printed when a check fails, the key code sent, and the
// command the editor must turn it into.
struct KeyCase {
    const char* Name;
    uint16_t Key;
    uint16_t Command;
};

// Map 0 by the keys that reach each entry (Backspace and Ctrl-H share one, as do Enter
// and Ctrl-M).
const std::vector<KeyCase> kPlainKeys = {
    {"Ctrl-A", kbCtrlA, cmEdWordLeft},         {"Ctrl-C", kbCtrlC, cmEdPageDown},
    {"Ctrl-D", kbCtrlD, cmEdCharRight},        {"Ctrl-E", kbCtrlE, cmEdLineUp},
    {"Ctrl-F", kbCtrlF, cmEdWordRight},        {"Ctrl-G", kbCtrlG, cmEdDelChar},
    {"Ctrl-H", kbCtrlH, cmEdBackSpace},        {"Backspace", kbBack, cmEdBackSpace},
    {"Ctrl-L", kbCtrlL, cmSearchAgain},        {"Ctrl-M", kbCtrlM, cmEdNewLine},
    {"Enter", kbEnter, cmEdNewLine},           {"Ctrl-N", kbCtrlN, cmEdInsertFormFeed},
    {"Ctrl-O", kbCtrlO, cmEdIndentMode},       {"Ctrl-P", kbCtrlP, cmEdInsertEscape},
    {"Ctrl-R", kbCtrlR, cmEdPageUp},           {"Ctrl-S", kbCtrlS, cmEdCharLeft},
    {"Ctrl-T", kbCtrlT, cmEdDelWord},          {"Ctrl-V", kbCtrlV, cmEdInsMode},
    {"Ctrl-X", kbCtrlX, cmEdLineDown},         {"Ctrl-Y", kbCtrlY, cmEdDelLine},
    {"Ctrl-Z", kbCtrlZ, cmUndo},               {"Left", kbLeft, cmEdCharLeft},
    {"Right", kbRight, cmEdCharRight},         {"Ctrl-Left", kbCtrlLeft, cmEdWordLeft},
    {"Ctrl-Right", kbCtrlRight, cmEdWordRight}, {"Home", kbHome, cmEdLineStart},
    {"End", kbEnd, cmEdLineEnd},               {"Ctrl-Home", kbCtrlHome, cmEdPageStart},
    {"Ctrl-End", kbCtrlEnd, cmEdPageEnd},      {"Up", kbUp, cmEdLineUp},
    {"Down", kbDown, cmEdLineDown},            {"PgUp", kbPgUp, cmEdPageUp},
    {"PgDn", kbPgDn, cmEdPageDown},            {"Ctrl-PgUp", kbCtrlPgUp, cmEdTextStart},
    {"Ctrl-PgDn", kbCtrlPgDn, cmEdTextEnd},    {"Ins", kbIns, cmEdInsMode},
    {"Del", kbDel, cmEdDelChar},               {"Shift-Ins", kbShiftIns, cmPaste},
    {"Shift-Del", kbShiftDel, cmCut},          {"Ctrl-Ins", kbCtrlIns, cmCopy},
    {"Ctrl-Del", kbCtrlDel, cmClear},          {"Ctrl-Enter", kbCtrlEnter, cmEdOpenWordFile},
};

// A two-key sequence: the prefix key, the letter typed after it (given in upper case; the test
// also sends lower case and the Ctrl form), and the command expected.
struct PrefixCase {
    uint16_t Prefix;
    char Letter;
    uint16_t Command;
};

// Every letter entry of maps 1 to 3, by its prefix: 17 after Ctrl-Q, 13 after Ctrl-K and 9 after
// Ctrl-B; the digit entries of maps 1 and 2 are tested on their own.
const std::vector<PrefixCase> kPrefixKeys = {
    {kbCtrlQ, 'A', cmReplace},         {kbCtrlQ, 'C', cmEdTextEnd},        {kbCtrlQ, 'D', cmEdLineEnd},
    {kbCtrlQ, 'E', cmEdRightMargin},   {kbCtrlQ, 'F', cmFind},             {kbCtrlQ, 'H', cmEdDelStart},
    {kbCtrlQ, 'I', cmEdIndentMode},    {kbCtrlQ, 'N', cmEdCharCode},       {kbCtrlQ, 'R', cmEdTextStart},
    {kbCtrlQ, 'S', cmEdLineStart},     {kbCtrlQ, 'U', cmEdUmlautMode},     {kbCtrlQ, 'W', cmEdWrapMode},
    {kbCtrlQ, 'Y', cmEdDelEnd},        {kbCtrlQ, 'Z', cmEdCenterLine},
    {kbCtrlQ, 'B', cmEdGotoBlockStart}, {kbCtrlQ, 'K', cmEdGotoBlockEnd}, {kbCtrlQ, 'P', cmEdLastPosition},
    {kbCtrlK, 'B', cmEdStartSelect},   {kbCtrlK, 'C', cmPaste},            {kbCtrlK, 'D', cmFileSaveClose},
    {kbCtrlK, 'F', cmFileSaveAs},      {kbCtrlK, 'H', cmEdHideSelect},     {kbCtrlK, 'K', cmCopy},
    {kbCtrlK, 'P', cmEdPrintText},     {kbCtrlK, 'S', cmFileSave},         {kbCtrlK, 'X', cmFileSaveClose},
    {kbCtrlK, 'Y', cmCut},
    {kbCtrlK, 'W', cmEdWriteBlock},    {kbCtrlK, 'R', cmEdReadFile},       {kbCtrlK, 'V', cmEdMoveBlock},
    {kbCtrlB, 'C', cmEdInsertComment}, {kbCtrlB, 'F', cmEdQuoteColorMode}, {kbCtrlB, 'D', cmEdInsertDate},
    {kbCtrlB, 'I', cmEdInsertVersion}, {kbCtrlB, 'P', cmEdInsertPi},       {kbCtrlB, 'R', cmEdInsertBraces},
    {kbCtrlB, 'W', cmEdInsertRemark},  {kbCtrlB, 'Z', cmEdInsertTime},    {kbCtrlB, 'B', cmEdReflow},
};

// Scan codes of the letter keys A..Z.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Builds the key code of a typed letter: the table's entry for that letter in the high byte and
// the character itself, case kept, in the low byte. c must be a letter, because (c | 0x20) - 'a'
// folds both cases onto 0..25 (1 for 'B' or 'b') and indexes the table.
uint16_t LetterKey(char c)  // 'a' or 'A' as typed
{
    const int i = (c | 0x20) - 'a';
    return static_cast<uint16_t>((kLetterScan[i] << 8) | static_cast<uint8_t>(c));
}
// The same letter held with Ctrl: the same high byte, but the low byte is the letter's place in
// the alphabet counted from 1, so 'C' or 'c' gives 3.
uint16_t CtrlLetterKey(char c)
{
    const int i = (c | 0x20) - 'a';
    return static_cast<uint16_t>((kLetterScan[i] << 8) | (i + 1));
}

// Each test gets its own editor; the globals guard is declared first, so it is set up before the
// editor is built and torn down after the editor is destroyed.
class KeyMapTest : public ::testing::Test {
protected:
    TEditorGlobalsGuard globals;
    TTextEditor editor{TRect(0, 0, 20, 5), nullptr, nullptr, nullptr, BufferStep};

    // Sends one key event through the editor's TranslateKey and returns the event as it was left:
    // a command, a key passed on, or evNothing when the key was swallowed.
    TEvent Translate(uint16_t key, uint16_t shift = 0)
    {
        TEvent e = TEvent::Key(key, shift);
        editor.TranslateKey(e);
        return e;
    }
};

TEST_F(KeyMapTest, MapsHaveTheirSizes)
{
    // Map 1 holds the 17 Ctrl-Q letters of kPrefixKeys plus ten digits (27), map 2 the 13 Ctrl-K
    // letters plus ten digits (23), and map 3 the nine Ctrl-B letters.
    EXPECT_EQ(EditorKeyMaps[0].Count, 44);
    EXPECT_EQ(EditorKeyMaps[1].Count, 27);
    EXPECT_EQ(EditorKeyMaps[2].Count, 23);
    EXPECT_EQ(EditorKeyMaps[3].Count, 9);
}

TEST_F(KeyMapTest, EveryPlainKeyReachesItsCommand)
{
    std::set<uint16_t> reached;
    for (const KeyCase& c : kPlainKeys) {
        const TEvent e = Translate(c.Key);
        EXPECT_EQ(e.What, evCommand) << c.Name;
        EXPECT_EQ(e.Command, c.Command) << c.Name;
        EXPECT_EQ(editor.PrefixState, 0) << c.Name;
        // Counts entries, not keys: a key with a character is folded to its low byte, so Backspace
        // and Ctrl-H (and Enter and Ctrl-M) count once, while keys with a zero low byte are
        // counted by their whole code.
        reached.insert(c.Key & 0xFF ? c.Key & 0xFF : c.Key);
    }
    // 40 entries carry commands, 3 are the prefixes.
    EXPECT_EQ(reached.size(), 40u);
}

TEST_F(KeyMapTest, EveryPrefixedLetterReachesItsCommandInEachForm)
{
    for (const PrefixCase& c : kPrefixKeys) {
        const char lower = static_cast<char>(c.Letter | 0x20);
        // Each letter is sent in three forms, upper case, lower case and with Ctrl, each after a
        // fresh prefix, and every form must reach the same entry.
        for (uint16_t second : {LetterKey(c.Letter), LetterKey(lower), CtrlLetterKey(c.Letter)}) {
            TEvent p = Translate(c.Prefix);
            EXPECT_EQ(p.What, evNothing);
            EXPECT_NE(editor.PrefixState, 0);
            const TEvent e = Translate(second);
            EXPECT_EQ(e.What, evCommand) << std::hex << c.Prefix << " " << second;
            EXPECT_EQ(e.Command, c.Command) << std::hex << c.Prefix << " " << second;
            EXPECT_EQ(editor.PrefixState, 0);
        }
    }
}

TEST_F(KeyMapTest, PrefixesSelectTheirMaps)
{
    Translate(kbCtrlQ);
    EXPECT_EQ(editor.PrefixState, 1);
    Translate(kbEsc);  // any key ends the prefix
    EXPECT_EQ(editor.PrefixState, 0);
    Translate(kbCtrlK);
    EXPECT_EQ(editor.PrefixState, 2);
    // Cleared directly rather than by a key: Ctrl-B sent while Ctrl-K waits would be read as the
    // Ctrl form of Ctrl-K B and pick a command instead of a map.
    editor.PrefixState = 0;
    Translate(kbCtrlB);
    EXPECT_EQ(editor.PrefixState, 3);
}

TEST_F(KeyMapTest, DigitsAfterCtrlKAndCtrlQAreMarkers)
{
    for (int digit = 0; digit <= 9; ++digit) {
        // The digit's key code has the character in the low byte and a high byte of 0x0B for 0 and
        // digit + 1 otherwise, so 3 gives 0x0433.
        const auto key = static_cast<uint16_t>((digit == 0 ? 0x0B00 : (digit + 1) << 8) | ('0' + digit));
        for (auto [prefix, command] : {std::pair{kbCtrlK, cmEdSetMarker}, std::pair{kbCtrlQ, cmEdGotoMarker}}) {
            Translate(prefix);
            const TEvent e = Translate(key);
            EXPECT_EQ(e.What, evCommand) << digit;
            EXPECT_EQ(e.Command, command) << digit;
            // The marker number travels in InfoLong as digit + 1, so marker 0 carries 1 and 0
            // stays free for commands without a digit.
            EXPECT_EQ(e.InfoLong, digit + 1) << digit;
        }
        // Without a prefix the digit is typed; after Ctrl-B it is no key of the map.
        EXPECT_EQ(Translate(key).What, evKeyDown);
        Translate(kbCtrlB);
        EXPECT_EQ(Translate(key).What, evNothing);
    }
    // The other commands carry no digit.
    Translate(kbCtrlK);
    // Ctrl-K V is a letter entry, so its InfoLong stays 0.
    EXPECT_EQ(Translate(LetterKey('v')).InfoLong, 0);
}

TEST_F(KeyMapTest, KeysWithoutAnEntry)
{
    // After a prefix a key outside its map is swallowed, and the prefix ends.
    for (uint16_t prefix : {kbCtrlQ, kbCtrlK, kbCtrlB}) {
        // None of these keys has an entry in maps 1 to 3, so each is swallowed whatever its kind:
        // letters in both cases, a cursor key, Esc, a function key and a blank.
        for (uint16_t key : {LetterKey('g'), LetterKey('J'), kbLeft, kbEsc, kbF3, uint16_t{' '}}) {
            Translate(prefix);
            const TEvent e = Translate(key);
            EXPECT_EQ(e.What, evNothing) << std::hex << prefix << " " << key;
            EXPECT_EQ(editor.PrefixState, 0);
        }
    }
    TEvent e;
    // Without a prefix: letters, function keys and Ctrl keys without an entry.
    for (uint16_t key : {LetterKey('a'), kbF3, kbCtrlU, kbCtrlJ, kbAltX, kbTab, kbEsc}) {
        // With no prefix pending, these keys come back as key events with their code unchanged.
        e = Translate(key);
        EXPECT_EQ(e.What, evKeyDown) << std::hex << key;
        EXPECT_EQ(e.KeyCode, key) << std::hex << key;
    }
    // Other events pass untouched.
    TEvent c = TEvent::Message(evCommand, cmEdCharLeft);
    editor.TranslateKey(c);
    EXPECT_EQ(c.Command, cmEdCharLeft);
}

TEST_F(KeyMapTest, ShiftWithTheKeypadActsAsACursorKey)
{
    struct Pad {
        uint16_t Key;  // with NumLock on: the digit with the keypad's scan code
        uint16_t Command;
    };
    for (const Pad& p : {Pad{0x4737, cmEdLineStart}, Pad{0x4838, cmEdLineUp}, Pad{0x4939, cmEdPageUp},
                         Pad{0x4B34, cmEdCharLeft}, Pad{0x4D36, cmEdCharRight}, Pad{0x4F31, cmEdLineEnd},
                         Pad{0x5032, cmEdLineDown}, Pad{0x5133, cmEdPageDown}}) {
        // Sent with Shift, the keypad code becomes the cursor command given in the table; sent
        // again without Shift, it stays a key event.
        const TEvent e = Translate(p.Key, kbLeftShift);
        EXPECT_EQ(e.What, evCommand) << std::hex << p.Key;
        EXPECT_EQ(e.Command, p.Command) << std::hex << p.Key;
        EXPECT_EQ(e.ShiftState, kbLeftShift);  // the move extends the selection
        const TEvent digit = Translate(p.Key);
        EXPECT_EQ(digit.What, evKeyDown) << std::hex << p.Key;
    }
    // Grey minus and plus and the centre key lose their character with Shift too.
    for (uint16_t key : {kbGrayMinus, kbGrayPlus, uint16_t{0x4C35}}) {
        const TEvent e = Translate(key, kbRightShift);
        EXPECT_EQ(e.What, evKeyDown);
        // They stay key events, but with the character byte cleared.
        EXPECT_EQ(e.CharCode(), 0) << std::hex << key;
    }
    // Shift elsewhere keeps the character.
    const TEvent upper = Translate(LetterKey('A'), kbLeftShift);
    // Shift with a letter changes nothing: the event keeps the code it was sent with.
    EXPECT_EQ(upper.KeyCode, LetterKey('A'));
}

}  // namespace
