#include "framework/platform/input_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/core/commands.h"
#include "framework/core/keys.h"

namespace {

#define ESC "\x1b"

std::vector<TEvent> DecodeAll(const std::string& bytes, bool timeout = true)
{
    TInputDecoder d;
    std::deque<TEvent> out;
    d.Feed(bytes, out);
    if (timeout) d.Timeout(out);
    return {out.begin(), out.end()};
}

std::string Hex(const std::string& s)
{
    std::string r;
    char buf[8];
    for (unsigned char c : s) {
        snprintf(buf, sizeof buf, "%02X ", c);
        r += buf;
    }
    return r;
}

struct KeyCase {
    std::string bytes;
    uint16_t code;
    uint16_t shift;
    bool needsTimeout = false;  // only the escape delay tells it from a longer sequence
};

constexpr uint16_t S = kbLeftShift, C = kbCtrlShift, A = kbAltShift;

const std::vector<KeyCase> kKeyCases = {
    // Function keys, plain: the SS3 forms, the CSI ~ forms, the old ESC [11~ forms, Linux.
    {ESC "OP", kbF1, 0}, {ESC "OQ", kbF2, 0}, {ESC "OR", kbF3, 0}, {ESC "OS", kbF4, 0},
    {ESC "[15~", kbF5, 0}, {ESC "[17~", kbF6, 0}, {ESC "[18~", kbF7, 0}, {ESC "[19~", kbF8, 0},
    {ESC "[20~", kbF9, 0}, {ESC "[21~", kbF10, 0}, {ESC "[23~", kbF11, 0}, {ESC "[24~", kbF12, 0},
    {ESC "[11~", kbF1, 0}, {ESC "[12~", kbF2, 0}, {ESC "[13~", kbF3, 0}, {ESC "[14~", kbF4, 0},
    {ESC "[[A", kbF1, 0}, {ESC "[[E", kbF5, 0},
    // The VT220's F13..F20: Shift-F3..Shift-F10 of the Linux console and rxvt, also with
    // rxvt's Ctrl form.
    {ESC "[25~", kbShiftF3, S}, {ESC "[26~", kbShiftF4, S}, {ESC "[28~", kbShiftF5, S},
    {ESC "[29~", kbShiftF6, S}, {ESC "[31~", kbShiftF7, S}, {ESC "[32~", kbShiftF8, S},
    {ESC "[33~", kbShiftF9, S}, {ESC "[34~", kbShiftF10, S}, {ESC "[34^", kbCtrlF10, C | S},
    {ESC "[23$", kbShiftF11, S}, {ESC "[24@", kbCtrlF12, C | S},
    // Function keys with Shift, Ctrl, Alt (xterm and tmux forms, and the old ESC O 2 P).
    {ESC "[1;2P", kbShiftF1, S}, {ESC "[1;2R", kbShiftF3, S}, {ESC "O2P", kbShiftF1, S},
    {ESC "[15;2~", kbShiftF5, S}, {ESC "[24;2~", kbShiftF12, S},
    {ESC "[1;5R", kbCtrlF3, C}, {ESC "[1;5S", kbCtrlF4, C}, {ESC "[21;5~", kbCtrlF10, C},
    {ESC "[24;5~", kbCtrlF12, C}, {ESC "O5Q", kbCtrlF2, C},
    {ESC "[1;3P", kbAltF1, A}, {ESC "[1;3S", kbAltF4, A}, {ESC "[15;3~", kbAltF5, A},
    {ESC "[21;3~", kbAltF10, A}, {ESC "[11;3~", kbAltF1, A}, {ESC "[23;3~", kbAltF11, A},
    {ESC "[1;6S", kbCtrlF4, C | S}, {ESC "[1;9P", kbAltF1, A},  // Ctrl wins; Meta is Alt
    {ESC ESC "OP", kbAltF1, A},
    // Cursor block, plain, in both forms and the Home/End variants.
    {ESC "[A", kbUp, 0}, {ESC "[B", kbDown, 0}, {ESC "[C", kbRight, 0}, {ESC "[D", kbLeft, 0},
    {ESC "[H", kbHome, 0}, {ESC "[F", kbEnd, 0}, {ESC "[E", kbCenter, 0}, {ESC "[G", kbCenter, 0},
    {ESC "OE", kbCenter, 0}, {ESC "[1;5E", kbCtrlCenter, C},
    {ESC "OA", kbUp, 0}, {ESC "OB", kbDown, 0}, {ESC "OC", kbRight, 0}, {ESC "OD", kbLeft, 0},
    {ESC "OH", kbHome, 0}, {ESC "OF", kbEnd, 0},
    {ESC "[1~", kbHome, 0}, {ESC "[4~", kbEnd, 0}, {ESC "[7~", kbHome, 0}, {ESC "[8~", kbEnd, 0},
    {ESC "[2~", kbIns, 0}, {ESC "[3~", kbDel, 0}, {ESC "[5~", kbPgUp, 0}, {ESC "[6~", kbPgDn, 0},
    // Shift keeps the plain code, except Ins and Del.
    {ESC "[1;2D", kbLeft, S}, {ESC "[1;2C", kbRight, S}, {ESC "[1;2A", kbUp, S},
    {ESC "[1;2B", kbDown, S}, {ESC "[1;2H", kbHome, S}, {ESC "[1;2F", kbEnd, S},
    {ESC "[5;2~", kbPgUp, S}, {ESC "[6;2~", kbPgDn, S}, {ESC "O2D", kbLeft, S},
    {ESC "[2;2~", kbShiftIns, S}, {ESC "[3;2~", kbShiftDel, S},
    {ESC "[a", kbUp, S}, {ESC "[2$", kbShiftIns, S},  // rxvt
    // Ctrl.
    {ESC "[1;5D", kbCtrlLeft, C}, {ESC "[1;5C", kbCtrlRight, C}, {ESC "[1;5A", kbCtrlUp, C},
    {ESC "[1;5B", kbCtrlDown, C}, {ESC "[1;5H", kbCtrlHome, C}, {ESC "[1;5F", kbCtrlEnd, C},
    {ESC "[5;5~", kbCtrlPgUp, C}, {ESC "[6;5~", kbCtrlPgDn, C}, {ESC "[2;5~", kbCtrlIns, C},
    {ESC "[3;5~", kbCtrlDel, C}, {ESC "[7;5~", kbCtrlHome, C}, {ESC "O5D", kbCtrlLeft, C},
    {ESC "Od", kbCtrlLeft, C}, {ESC "[3^", kbCtrlDel, C},  // rxvt
    {ESC "[1;6D", kbCtrlLeft, C | S},
    // Alt: the BIOS codes of the enhanced keyboard.
    {ESC "[1;3A", kbAltUp, A}, {ESC "[1;3D", kbAltLeft, A}, {ESC "[1;3H", kbAltHome, A},
    {ESC "[3;3~", kbAltDel, A}, {ESC ESC "[A", kbAltUp, A},
    // Tab family.
    {"\t", kbTab, 0}, {ESC "[Z", kbShiftTab, S}, {ESC "\t", kbShiftTab, S}, {ESC "[9;5u", kbCtrlTab, C},
    {ESC "[27;5;9~", kbCtrlTab, C},
    // Enter family.
    {"\r", kbEnter, 0}, {ESC "[13;5u", kbCtrlEnter, C}, {ESC "[27;5;13~", kbCtrlEnter, C},
    {ESC "[13;2u", kbEnter, S}, {ESC "[13;3u", kbAltEnter, A}, {ESC "\r", kbAltEnter, A},
    // Backspace, Esc.
    {"\x7f", kbBack, 0}, {"\x08", kbBack, 0}, {ESC "\x7f", kbAltBack, A},
    {ESC, kbEsc, 0, true}, {ESC "[27u", kbEsc, 0},
    // Alt with letters (either case), digits and the rest.
    {ESC "x", kbAltX, A}, {ESC "X", kbAltX, A}, {ESC "a", kbAltA, A}, {ESC "Z", kbAltZ, A},
    {ESC "1", kbAlt1, A}, {ESC "9", kbAlt9, A}, {ESC "0", kbAlt0, A}, {ESC "!", kbAlt1, A},
    {ESC " ", kbAltSpace, A}, {ESC "-", kbAltMinus, A}, {ESC "=", kbAltEqual, A},
    {ESC ",", 0x3300, A}, {ESC "[", 0x1A00, A, true}, {ESC "O", kbAltO, A, true},
    {ESC "\xc3\xa4", 0x0084, A}, {ESC "[27;3;120~", kbAltX, A}, {ESC "[120;3u", kbAltX, A},
    // Ctrl with letters: BIOS codes with the letter's scan code.
    {"\x01", kbCtrlA, C}, {"\x02", kbCtrlB, C}, {"\x03", kbCtrlC, C}, {"\x0a", kbCtrlJ, C},
    {"\x0b", kbCtrlK, C}, {"\x0e", kbCtrlN, C}, {"\x11", kbCtrlQ, C}, {"\x13", kbCtrlS, C},
    {"\x14", 0x1414, C}, {"\x19", kbCtrlY, C}, {"\x1a", kbCtrlZ, C},
    {ESC "[97;5u", kbCtrlA, C}, {ESC "[27;5;104~", kbCtrlH, C},
    // Printable ASCII: US-layout scan codes.
    {"a", 0x1E61, 0}, {"A", 0x1E41, 0}, {"z", 0x2C7A, 0}, {"Q", 0x1051, 0}, {"1", 0x0231, 0},
    {"0", 0x0B30, 0}, {" ", 0x3920, 0}, {"-", 0x0C2D, 0}, {"=", 0x0D3D, 0}, {"!", 0x0221, 0},
    {")", 0x0B29, 0}, {"[", 0x1A5B, 0}, {"}", 0x1B7D, 0}, {";", 0x273B, 0}, {"\"", 0x2822, 0},
    {"`", 0x2960, 0}, {"~", 0x297E, 0}, {"\\", 0x2B5C, 0}, {"|", 0x2B7C, 0}, {"<", 0x333C, 0},
    {".", 0x342E, 0}, {"/", 0x352F, 0}, {"?", 0x353F, 0},
    // UTF-8 becomes code page 850 characters without a scan code.
    {"\xc3\xa4", 0x0084, 0}, {"\xc3\xb6", 0x0094, 0}, {"\xc3\xbc", 0x0081, 0},
    {"\xc3\x84", 0x008E, 0}, {"\xc3\x96", 0x0099, 0}, {"\xc3\x9c", 0x009A, 0},
    {"\xc3\x9f", 0x00E1, 0}, {"\xe2\x94\x80", 0x00C4, 0}, {"\xc2\xa0", 0x00FF, 0},
    // The numeric keypad in application mode.
    {ESC "Ok", kbGrayPlus, 0}, {ESC "Om", kbGrayMinus, 0}, {ESC "OM", kbEnter, 0},
    {ESC "Ow", 0x4737, 0},
};

TEST(InputDecoder, KeyTable)
{
    for (const KeyCase& k : kKeyCases) {
        SCOPED_TRACE(Hex(k.bytes));
        TInputDecoder d;
        std::deque<TEvent> out;
        d.Feed(k.bytes, out);
        EXPECT_EQ(d.HasPending(), k.needsTimeout);
        d.Timeout(out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].What, evKeyDown);
        EXPECT_EQ(out[0].KeyCode, k.code) << std::hex << out[0].KeyCode;
        EXPECT_EQ(out[0].ShiftState, k.shift);
        EXPECT_FALSE(d.HasPending());
    }
}

// Every sequence fed a byte at a time gives the same key; sequences that need no delay
// also stay exact between two plain keys (nothing before or after is eaten).
TEST(InputDecoder, KeyTableSplitAndSurrounded)
{
    for (const KeyCase& k : kKeyCases) {
        SCOPED_TRACE(Hex(k.bytes));
        TInputDecoder d;
        std::deque<TEvent> out;
        for (char c : k.bytes) d.Feed(std::string(1, c), out);
        d.Timeout(out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].KeyCode, k.code);
        EXPECT_EQ(out[0].ShiftState, k.shift);
        if (k.needsTimeout) continue;

        out.clear();
        d.Feed("q" + k.bytes + "q", out);
        EXPECT_FALSE(d.HasPending());
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[0].KeyCode, 0x1071);
        EXPECT_EQ(out[1].KeyCode, k.code);
        EXPECT_EQ(out[2].KeyCode, 0x1071);
    }
}

TEST(InputDecoder, CtrlSpaceIsByteZero)
{
    const auto ev = DecodeAll(std::string(1, '\0'));
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].KeyCode, 0x0300);
    EXPECT_EQ(ev[0].ShiftState, kbCtrlShift);
}

TEST(InputDecoder, LoneEscWaitsForTheDelay)
{
    TInputDecoder d;
    std::deque<TEvent> out;
    d.Feed(ESC, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(d.HasPending());
    // A byte arriving before the delay makes it Alt.
    d.Feed("x", out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].KeyCode, kbAltX);

    out.clear();
    d.Feed(ESC ESC, out);
    EXPECT_TRUE(out.empty());
    d.Timeout(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].KeyCode, kbEsc);
    EXPECT_EQ(out[1].KeyCode, kbEsc);
    EXPECT_FALSE(d.HasPending());

    // Esc pressed and then a key after the delay.
    out.clear();
    d.Feed(ESC, out);
    d.Timeout(out);
    d.Feed("x", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].KeyCode, kbEsc);
    EXPECT_EQ(out[1].KeyCode, 0x2D78);
}

TEST(InputDecoder, SeveralKeysInOneRead)
{
    const auto ev = DecodeAll("ab" ESC "[A\r" ESC "OP\xc3\xa4" ESC "[1;5D");
    const std::vector<uint16_t> want = {0x1E61, 0x3062, kbUp, kbEnter, kbF1, 0x0084, kbCtrlLeft};
    ASSERT_EQ(ev.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(ev[i].KeyCode, want[i]) << i;
}

TEST(InputDecoder, Utf8SplitAcrossFeedsAndInvalidBytes)
{
    constexpr uint16_t kRefused = 0xFFFF;  // the broadcast cmCharRefused
    TInputDecoder d;
    std::deque<TEvent> out;
    d.Feed("\xe2", out);
    d.Feed("\x94", out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(d.HasPending());
    d.Feed("\x82", out);  // │
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].KeyCode, 0x00B3);

    struct Case {
        std::string bytes;
        std::vector<uint16_t> want;
    };
    const std::vector<Case> cases = {
        {"\xe2\x82\xac", {0x00D5}},             // the euro sign: byte 0xD5
        {"\xe3\x81\x82", {kRefused}},            // a kana: refused, never dropped silently
        {"\xf0\x9f\x98\x80", {kRefused}},        // an emoji
        {"\xe2\x98\xbc", {kRefused}},            // the sun glyph would be the control byte 0x0F
        // Typographic characters in their plain form.
        {"\xe2\x80\x93\xe2\x80\x94", {KeyEventForChar('-').KeyCode, KeyEventForChar('-').KeyCode}},
        {"\xe2\x80\x9e\xe2\x80\x9c\xe2\x80\x9d", {KeyEventForChar('"').KeyCode, KeyEventForChar('"').KeyCode,
                                           KeyEventForChar('"').KeyCode}},
        {"\xe2\x80\x9a\xe2\x80\x98\xe2\x80\x99", {KeyEventForChar('\'').KeyCode, KeyEventForChar('\'').KeyCode,
                                           KeyEventForChar('\'').KeyCode}},
        {"\xe2\x80\xa6", {KeyEventForChar('.').KeyCode, KeyEventForChar('.').KeyCode, KeyEventForChar('.').KeyCode}},
        {"\xff\x80x", {0x2D78}},                // stray bytes are dropped
        {"\xc3(", {0x0A28}},                    // a broken start: the next byte still counts
        {"\xc0\xaf", {}},                       // overlong
        {"\xed\xa0\x80", {}},                   // a surrogate
        {"\xe2\x94", {}},                       // truncated at the delay
        {"\xc3\xa4\xc3\xb6", {0x0084, 0x0094}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.bytes));
        const auto ev = DecodeAll(c.bytes);
        ASSERT_EQ(ev.size(), c.want.size());
        for (size_t i = 0; i < ev.size(); ++i) {
            const bool refused = ev[i].What == evBroadcast && ev[i].Command == cmCharRefused;
            EXPECT_EQ(refused ? kRefused : ev[i].KeyCode, c.want[i]);
        }
    }
}

struct MouseCase {
    std::string bytes;
    uint16_t what;
    uint8_t buttons;
    TPoint where;
    uint16_t shift;
};

TEST(InputDecoder, MouseReports)
{
    const std::vector<MouseCase> cases = {
        {ESC "[<0;1;1M", evMouseDown, mbLeftButton, {0, 0}, 0},
        {ESC "[<0;80;25M", evMouseDown, mbLeftButton, {79, 24}, 0},
        {ESC "[<2;3;4M", evMouseDown, mbRightButton, {2, 3}, 0},
        {ESC "[<1;3;4M", evMouseDown, mbMiddleButton, {2, 3}, 0},
        {ESC "[<0;10;5m", evMouseUp, 0, {9, 4}, 0},
        {ESC "[<32;5;6M", evMouseMove, mbLeftButton, {4, 5}, 0},
        {ESC "[<35;5;6M", evMouseMove, 0, {4, 5}, 0},
        {ESC "[<4;1;1M", evMouseDown, mbLeftButton, {0, 0}, kbLeftShift},
        {ESC "[<8;1;1M", evMouseDown, mbLeftButton, {0, 0}, kbAltShift},
        {ESC "[<16;1;1M", evMouseDown, mbLeftButton, {0, 0}, kbCtrlShift},
        {ESC "[<20;1;1M", evMouseDown, mbLeftButton, {0, 0}, kbCtrlShift | kbLeftShift},
        {ESC "[<300;500;300M", evMouseMove, mbLeftButton, {499, 299}, kbLeftShift | kbAltShift},
        {ESC "[M !!", evMouseDown, mbLeftButton, {0, 0}, 0},  // the old form
        {ESC "[M#+&", evMouseUp, 0, {10, 5}, 0},
    };
    for (const MouseCase& m : cases) {
        SCOPED_TRACE(Hex(m.bytes));
        const auto ev = DecodeAll(m.bytes, false);
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].What, m.what);
        EXPECT_EQ(ev[0].Buttons, m.buttons);
        EXPECT_EQ(ev[0].Where, m.where);
        EXPECT_EQ(ev[0].ShiftState, m.shift);
        EXPECT_FALSE(ev[0].Double);
    }
    // Broken reports give nothing.
    for (const std::string bad : {ESC "[<0;1M", ESC "[<0;1;1;1M", ESC "[<0;1;1X", ESC "[<0:1;1;1M"}) {
        SCOPED_TRACE(Hex(bad));
        EXPECT_TRUE(DecodeAll(bad).empty());
    }
}

TEST(InputDecoder, WheelReports)
{
    struct Case {
        std::string bytes;
        uint8_t wheel;
        TPoint where;
        uint16_t shift;
    };
    const std::vector<Case> cases = {
        {ESC "[<64;10;5M", mwUp, {9, 4}, 0},
        {ESC "[<65;10;5M", mwDown, {9, 4}, 0},
        {ESC "[<68;1;1M", mwUp, {0, 0}, kbLeftShift},
        {ESC "[<81;80;25M", mwDown, {79, 24}, kbCtrlShift},
        {ESC "[M`!!", mwUp, {0, 0}, 0},  // the old form: 32 + 64
        {ESC "[Ma+&", mwDown, {10, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.bytes));
        const auto ev = DecodeAll(c.bytes, false);
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].What, evMouseWheel);
        EXPECT_EQ(ev[0].Wheel, c.wheel);
        EXPECT_EQ(ev[0].Where, c.where);
        EXPECT_EQ(ev[0].ShiftState, c.shift);
    }
    // The sideways notches, a release or a motion with a wheel bit, and the extra buttons
    // give nothing, and leave the buttons held as they were.
    for (const std::string dropped : {ESC "[<66;1;1M", ESC "[<67;1;1M", ESC "[<64;1;1m", ESC "[<96;1;1M",
                                      ESC "[<128;1;1M", ESC "[<129;1;1M"}) {
        SCOPED_TRACE(Hex(dropped));
        const auto ev = DecodeAll(ESC "[<0;1;1M" + dropped + ESC "[<32;2;1M");
        ASSERT_EQ(ev.size(), 2u);
        EXPECT_EQ(ev[1].What, evMouseMove);
        EXPECT_EQ(ev[1].Buttons, mbLeftButton);
    }
}

// Buttons tells which buttons are held after the event, as the classic mouse state did.
TEST(InputDecoder, MouseButtonsHeld)
{
    const auto ev = DecodeAll(ESC "[<0;1;1M" ESC "[<32;2;1M" ESC "[<2;2;1M" ESC "[<2;2;1m" ESC
                              "[<0;3;1m" ESC "[<0;3;1M");
    ASSERT_EQ(ev.size(), 6u);
    const std::vector<std::pair<uint16_t, uint8_t>> want = {
        {evMouseDown, mbLeftButton},
        {evMouseMove, mbLeftButton},
        {evMouseDown, mbLeftButton | mbRightButton},
        {evMouseUp, mbLeftButton},
        {evMouseUp, 0},
        {evMouseDown, mbLeftButton},
    };
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(ev[i].What, want[i].first) << i;
        EXPECT_EQ(ev[i].Buttons, want[i].second) << i;
    }

    TInputDecoder d;
    std::deque<TEvent> out;
    d.Feed(ESC "[<0;1;1M", out);
    d.Reset();
    d.Feed(ESC "[<2;1;1M", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].Buttons, mbRightButton);
}

TEST(InputDecoder, MalformedAndUnknownSequencesAreDroppedNotTheKeysAfterThem)
{
    struct Case {
        std::string bytes;
        std::vector<uint16_t> want;
    };
    const std::vector<Case> cases = {
        {ESC "[99~x", {0x2D78}},                      // unknown number
        {ESC "[?1;2cx", {0x2D78}},                    // a device attributes answer
        {ESC "[201~x", {0x2D78}},                     // a paste's end without its start
        {ESC "[12\rx", {kbEnter, 0x2D78}},            // broken by a control byte
        {ESC "[1;5" ESC "[A", {kbUp}},                // broken by the next sequence
        {ESC "[\r", {0x1A00, kbEnter}},               // Alt-[ then Enter
        {ESC "O\r", {kbAltO, kbEnter}},               // Alt-O then Enter
        {ESC "Oz", {kbAltO, 0x2C7A}},                 // no key sends ESC O z: Alt-O, z
        {ESC "[1;5", {}},                             // truncated: gone after the delay
        {ESC "[<0;12", {}},
        {ESC "[M ", {}},
        {ESC "[1;2x" "y", {0x1579}},                  // unknown final
        {ESC "[1 q" "y", {0x1579}},                   // an intermediate byte
        {ESC "[[\x01", {kbCtrlA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.bytes));
        const auto ev = DecodeAll(c.bytes);
        ASSERT_EQ(ev.size(), c.want.size());
        for (size_t i = 0; i < ev.size(); ++i) EXPECT_EQ(ev[i].KeyCode, c.want[i]) << i;
    }
}

// Events in short: the paste marks as [start] and [end], key events by their key codes
// (a pasted character's is its byte, without a scan code).
std::string Describe(const std::vector<TEvent>& events)
{
    std::string s;
    char buf[16];
    for (const TEvent& e : events) {
        if (e.What == evCommand && e.Command == cmPasteStart) {
            s += "[start]";
        } else if (e.What == evCommand && e.Command == cmPasteEnd) {
            s += "[end]";
        } else if (e.What == evKeyDown) {
            snprintf(buf, sizeof buf, "%04X ", e.KeyCode);
            s += buf;
        } else if (e.What == evBroadcast && e.Command == cmCharRefused) {
            snprintf(buf, sizeof buf, "[U+%04X]", static_cast<unsigned>(e.InfoLong));
            s += buf;
        } else {
            s += "? ";
        }
    }
    return s;
}

TEST(InputDecoder, BracketedPaste)
{
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        const char* events;
    };
    const std::vector<Case> cases = {
        {ESC "[200~ab" ESC "[201~x", "[start]0061 0062 [end]2D78 "},
        // Line ends, TABs and other control bytes are characters, never keys.
        {ESC "[200~\r\n\t\x01\x7f" ESC "[201~", "[start]000D 000A 0009 0001 007F [end]"},
        // Nothing inside is a key: sequences and a lone ESC come as their bytes.
        {ESC "[200~" ESC "[A" ESC "OP" ESC ESC "[200~" ESC "[201~", "[start]001B 005B 0041 001B 004F 0050 001B 001B 005B 0032 0030 0030 007E [end]"},
        // UTF-8 as code page 850; what it lacks (the sun's glyph, an emoji) refused, NUL dropped,
        // a typographic character in its plain form.
        {ESC "[200~\xc3\xa4\xe2\x98\xbc\x00\xf0\x9f\x98\x80\xc3\x9f\xe2\x80\xa6" ESC "[201~"s,
         "[start]0084 [U+263C][U+1F600]00E1 002E 002E 002E [end]"},
        {ESC "[200~" ESC "[201~", "[start][end]"},
        // After the end, keys are keys again.
        {ESC "[200~a" ESC "[201~" ESC "[A", "[start]0061 [end]4800 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.bytes));
        EXPECT_EQ(Describe(DecodeAll(c.bytes, false)), c.events);
    }
}

// The terminal's reads cut a paste anywhere: in its marks, in a UTF-8 character, between
// CR and LF. Every cut, and a byte at a time, gives the same events as one read.
TEST(InputDecoder, PasteSplitAcrossReads)
{
    const std::string paste = ESC "[200~z\xc3\xbc\r\n" ESC "x" ESC "[201~k";
    const std::string whole = Describe(DecodeAll(paste, false));
    ASSERT_EQ(whole, "[start]007A 0081 000D 000A 001B 0078 [end]256B ");
    for (size_t cut = 1; cut < paste.size(); ++cut) {
        SCOPED_TRACE(cut);
        TInputDecoder d;
        std::deque<TEvent> out;
        d.Feed(paste.substr(0, cut), out);
        d.Feed(paste.substr(cut), out);
        EXPECT_EQ(Describe({out.begin(), out.end()}), whole);
    }
    TInputDecoder d;
    std::deque<TEvent> out;
    for (char c : paste) d.Feed(std::string(1, c), out);
    EXPECT_EQ(Describe({out.begin(), out.end()}), whole);
}

// The start of an end mark at the end of a read waits for the rest; a paste that stalls
// for the paste delay (its end mark lost) ends there, with what it had.
TEST(InputDecoder, PasteWaitsForItsEndAndEndsWhenItStalls)
{
    TInputDecoder d;
    std::deque<TEvent> out;
    EXPECT_EQ(d.TimeoutMs(), TInputDecoder::kEscapeDelayMs);
    d.Feed(ESC "[200~ab" ESC "[20", out);
    EXPECT_EQ(Describe({out.begin(), out.end()}), "[start]0061 0062 ");
    EXPECT_TRUE(d.HasPending());
    EXPECT_EQ(d.TimeoutMs(), TInputDecoder::kPasteQuietMs);

    d.Feed("0", out);  // not the end mark after all: its bytes are pasted
    EXPECT_EQ(Describe({out.begin(), out.end()}), "[start]0061 0062 001B 005B 0032 0030 0030 ");
    EXPECT_TRUE(d.HasPending());  // the paste is still open

    d.Feed(ESC "[2", out);
    out.clear();
    d.Timeout(out);
    EXPECT_EQ(Describe({out.begin(), out.end()}), "001B 005B 0032 [end]");
    EXPECT_FALSE(d.HasPending());
    EXPECT_EQ(d.TimeoutMs(), TInputDecoder::kEscapeDelayMs);
    out.clear();
    d.Feed("x", out);
    EXPECT_EQ(Describe({out.begin(), out.end()}), "2D78 ");
}

TEST(InputDecoder, OverlongSequenceIsBounded)
{
    TInputDecoder d;
    std::deque<TEvent> out;
    d.Feed(ESC "[", out);
    for (int i = 0; i < 200; ++i) {
        d.Feed("1", out);
        ASSERT_LE(d.PendingSize(), TInputDecoder::kMaxSequence);
    }
    out.clear();
    d.Feed("~x", out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back().KeyCode, 0x2D78);
    EXPECT_FALSE(d.HasPending());
}

// Random bytes, with the bytes of sequences made likely, in random pieces: nothing crashes,
// the pending part stays bounded, the delay always clears it, and every event is sane.
TEST(InputDecoder, RandomBytesFuzz)
{
    std::mt19937 rng(12345);
    const std::string alphabet = ESC ESC ESC "[[[OOO<<;;;;0123456789~MmuZ$^@ABCDHPQRS\x7f\r\t\x01"
                                 "\xc3\xa4\xe2\x94\x80\xf0\x9f\x98\x80\xff";
    for (int round = 0; round < 5000; ++round) {
        TInputDecoder d;
        std::deque<TEvent> out;
        const int len = std::uniform_int_distribution<int>(0, 80)(rng);
        std::string buf;
        for (int i = 0; i < len; ++i) {
            if (rng() % 40 == 0) buf += rng() % 2 == 0 ? ESC "[200~" : ESC "[201~";
            else if (rng() % 4 == 0) buf += static_cast<char>(rng() & 0xFF);
            else buf += alphabet[rng() % alphabet.size()];
        }
        size_t pos = 0;
        while (pos < buf.size()) {
            const size_t piece = std::min<size_t>(buf.size() - pos, 1 + rng() % 12);
            d.Feed(reinterpret_cast<const uint8_t*>(buf.data() + pos), piece, out);
            pos += piece;
            ASSERT_LE(d.PendingSize(), TInputDecoder::kMaxSequence) << Hex(buf);
            if (rng() % 8 == 0) d.Timeout(out);
        }
        d.Timeout(out);
        ASSERT_FALSE(d.HasPending()) << Hex(buf);
        ASSERT_LE(out.size(), buf.size());
        int openPastes = 0;
        for (const TEvent& e : out) {
            if (e.What == evKeyDown) {
                EXPECT_NE(e.KeyCode, 0);
            } else if (e.What == evCommand) {
                // The marks come in pairs, never nested.
                ASSERT_TRUE(e.Command == cmPasteStart || e.Command == cmPasteEnd) << Hex(buf);
                openPastes += e.Command == cmPasteStart ? 1 : -1;
                ASSERT_TRUE(openPastes == 0 || openPastes == 1) << Hex(buf);
            } else if (e.What == evBroadcast) {
                EXPECT_EQ(e.Command, cmCharRefused);
                EXPECT_GE(e.InfoLong, 0x80);
            } else {
                ASSERT_TRUE(e.What == evMouseDown || e.What == evMouseUp || e.What == evMouseMove ||
                            e.What == evMouseWheel)
                    << Hex(buf);
                EXPECT_GE(e.Where.X, 0);
                EXPECT_GE(e.Where.Y, 0);
                EXPECT_FALSE(e.Double);
            }
        }
        EXPECT_EQ(openPastes, 0) << Hex(buf);
    }
}

}  // namespace
