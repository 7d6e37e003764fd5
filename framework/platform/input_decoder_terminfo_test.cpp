// The decoder against the key strings of the common terminal types, read from the terminfo
// database: every key a terminal's entry names must decode to that key. What a string
// should give is taken from xterm's form of the same key (ESC [ 1 ; 5 D for Ctrl-Left),
// which the decoder's table test pins to the classic codes; so a new terminal type, or a
// new key in an entry, is covered by adding nothing but its name.
#include "framework/platform/input_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/keys.h"

// ncurses last: its macros must not reach the headers above.
#include <curses.h>
#include <term.h>

namespace {

const char* const kTerminalTypes[] = {"xterm", "xterm-256color", "tmux-256color", "screen-256color",
                                      "linux", "rxvt", "rxvt-unicode", "alacritty", "kitty",
                                      "st-256color", "konsole", "gnome-256color", "vt220", "putty"};

// A key as xterm sends it: the key, its xterm modifier parameter (1 none, + 1 Shift,
// + 2 Alt, + 4 Ctrl), and whether it is a place on the numeric keypad.
struct Key {
    std::string Name;  // "Left", "F5", "BackTab" ...
    int Modifier = 1;
    bool ScanOnly = false;
};

// xterm's bytes for a key.
std::string XtermBytes(const Key& k)
{
    static const std::map<std::string, char> kLetters = {{"Up", 'A'},   {"Down", 'B'}, {"Right", 'C'},
                                                         {"Left", 'D'}, {"Home", 'H'}, {"End", 'F'},
                                                         {"Center", 'E'}, {"F1", 'P'}, {"F2", 'Q'},
                                                         {"F3", 'R'},   {"F4", 'S'}};
    static const std::map<std::string, int> kNumbers = {
        {"Ins", 2},   {"Del", 3},   {"PgUp", 5},  {"PgDn", 6},  {"F5", 15},  {"F6", 17},
        {"F7", 18},   {"F8", 19},   {"F9", 20},   {"F10", 21},  {"F11", 23}, {"F12", 24}};
    if (k.Name == "BackTab") return "\x1b[Z";
    if (k.Name == "Backspace") return "\x7f";
    if (k.Name == "Enter") return "\r";
    const std::string mod = k.Modifier > 1 ? ";" + std::to_string(k.Modifier) : "";
    if (auto l = kLetters.find(k.Name); l != kLetters.end())
        return k.Modifier > 1 ? "\x1b[1" + mod + l->second : std::string("\x1b[") + l->second;
    return "\x1b[" + std::to_string(kNumbers.at(k.Name)) + mod + "~";
}

// The terminfo capabilities of keys: the standard ones, the shifted ones, and the
// extended names of the modified keys (kLFT5: Ctrl-Left), all but the function keys.
std::vector<std::pair<std::string, Key>> KeyCapabilities()
{
    std::vector<std::pair<std::string, Key>> caps = {
        {"kcuu1", {"Up"}},     {"kcud1", {"Down"}},   {"kcuf1", {"Right"}},  {"kcub1", {"Left"}},
        {"khome", {"Home"}},   {"kend", {"End"}},     {"kich1", {"Ins"}},    {"kdch1", {"Del"}},
        {"kpp", {"PgUp"}},     {"knp", {"PgDn"}},     {"kbeg", {"Center"}},  {"kcbt", {"BackTab"}},
        {"kbs", {"Backspace"}}, {"kent", {"Enter"}},
        {"ka1", {"Home", 1, true}}, {"ka3", {"PgUp", 1, true}}, {"kb2", {"Center", 1, true}},
        {"kc1", {"End", 1, true}},  {"kc3", {"PgDn", 1, true}},
        {"kri", {"Up", 2}},    {"kind", {"Down", 2}},
    };
    const std::pair<const char*, const char*> modified[] = {
        {"UP", "Up"},   {"DN", "Down"}, {"RIT", "Right"}, {"LFT", "Left"}, {"HOM", "Home"}, {"END", "End"},
        {"IC", "Ins"},  {"DC", "Del"},  {"PRV", "PgUp"},  {"NXT", "PgDn"}, {"BEG", "Center"}};
    for (const auto& [cap, key] : modified) {
        caps.push_back({std::string("k") + cap, {key, 2}});
        for (int m = 3; m <= 8; ++m) caps.push_back({std::string("k") + cap + std::to_string(m), {key, m}});
    }
    return caps;
}

// The key of function key capability kfN. Most entries number PC style, twelve keys per
// modifier (kf13-kf24 Shift, kf25-kf36 Ctrl, kf37-kf48 Ctrl-Shift, kf49-kf60 Alt,
// kf61-kf63 Alt-Shift). Entries whose kf13 is the VT220's F13 (ESC [ 25 ~) number the
// VT220's keys, 22 per block (the second block with Ctrl): F1-F12, then F13-F22, which a
// PC keyboard gives with Shift-F3 .. Shift-F12.
Key FunctionKey(int n, bool vt220)
{
    if (vt220) {
        const int block = (n - 1) / 22, i = (n - 1) % 22 + 1;
        const int ctrl = block == 1 ? 4 : 0;
        if (block > 1) return {};
        if (i <= 12) return {"F" + std::to_string(i), 1 + ctrl};
        return {"F" + std::to_string(i - 10), 1 + 1 + ctrl};
    }
    static const int kModifiers[] = {1, 2, 5, 6, 3, 4};
    const int block = (n - 1) / 12;
    if (block > 5) return {};
    return {"F" + std::to_string((n - 1) % 12 + 1), kModifiers[block]};
}

std::string Hex(const std::string& s)
{
    std::string r;
    char buf[8];
    for (unsigned char c : s) {
        snprintf(buf, sizeof buf, c >= 0x21 && c < 0x7F ? "%c" : "\\x%02X", c);
        r += buf;
    }
    return r;
}

std::string Shown(const std::vector<TEvent>& events)
{
    std::string s;
    char buf[32];
    for (const TEvent& e : events) {
        snprintf(buf, sizeof buf, "%s%04X/%X", s.empty() ? "" : " ", e.KeyCode, e.ShiftState);
        s += buf;
    }
    return s.empty() ? "nothing" : s;
}

std::vector<TEvent> Decode(const std::string& bytes)
{
    TInputDecoder d;
    std::deque<TEvent> out;
    d.Feed(bytes, out);
    d.Timeout(out);
    return {out.begin(), out.end()};
}

// What a decoded key must equal: its code and shift.
struct Outcome {
    uint16_t Code;
    uint16_t Shift;
    bool ScanOnly;
    bool operator<(const Outcome& o) const
    {
        return std::tie(Code, Shift, ScanOnly) < std::tie(o.Code, o.Shift, o.ScanOnly);
    }
    // The keypad's capabilities name places that entries lay out differently (vt100 and
    // putty count the keypad's lower rows as its corners); in application mode the keys
    // send their digits, so any key of the keypad will do for them.
    bool Matches(const TEvent& e) const
    {
        if (e.What != evKeyDown || e.ShiftState != Shift) return false;
        if (ScanOnly) return e.ScanCode() >= (kbHome >> 8) && e.ScanCode() <= (kbDel >> 8);
        return e.KeyCode == Code;
    }
};

struct KeyString {
    std::string Terminal, Capability, Bytes;
};

TEST(InputDecoderTerminfo, EveryKeyStringOfTheCommonTerminalsDecodes)
{
    std::vector<KeyString> strings;
    std::map<std::string, std::set<Outcome>> meanings;  // by bytes, over all entries
    const auto caps = KeyCapabilities();
    for (const char* type : kTerminalTypes) {
        int found = 0;
        if (setupterm(type, -1, &found) != OK) {
            ADD_FAILURE() << "no terminfo entry for " << type << ": install ncurses-term (scripts/setup.sh does)";
            continue;
        }
        auto string = [](const std::string& cap) {
            const char* s = tigetstr(cap.c_str());
            return s == nullptr || s == reinterpret_cast<char*>(-1) ? std::string() : std::string(s);
        };
        std::vector<std::pair<std::string, Key>> keys = caps;
        const bool vt220 = string("kf13") == "\x1b[25~";
        for (int n = 1; n <= 63; ++n) keys.push_back({"kf" + std::to_string(n), FunctionKey(n, vt220)});
        size_t count = 0;
        for (const auto& [cap, key] : keys) {
            const std::string bytes = string(cap);
            if (bytes.empty() || key.Name.empty()) continue;
            const std::vector<TEvent> xterm = Decode(XtermBytes(key));
            ASSERT_EQ(xterm.size(), 1u) << "xterm's form of " << cap;
            meanings[bytes].insert({xterm[0].KeyCode, xterm[0].ShiftState, key.ScanOnly});
            strings.push_back({type, cap, bytes});
            ++count;
        }
        // A type whose entry yields few keys would make the test pass on nothing.
        EXPECT_GE(count, 20u) << type;
        del_curterm(cur_term);
    }

    size_t right = 0;
    std::vector<std::string> wrong;
    for (const KeyString& k : strings) {
        // Where entries give the same bytes different meanings (putty's keypad, a Shift-F1
        // that is F11 elsewhere), any of them will do.
        const std::set<Outcome>& allowed = meanings[k.Bytes];
        const std::vector<TEvent> got = Decode(k.Bytes);
        bool ok = got.size() == 1;
        if (ok) {
            ok = false;
            for (const Outcome& o : allowed) ok = ok || o.Matches(got[0]);
        }
        if (ok) {
            ++right;
            continue;
        }
        std::string want;
        for (const Outcome& o : allowed) {
            char buf[32];
            snprintf(buf, sizeof buf, "%s%04X/%X", want.empty() ? "" : " or ", o.Code, o.Shift);
            want += buf;
        }
        wrong.push_back(k.Terminal + " " + k.Capability + " " + Hex(k.Bytes) + ": " + Shown(got) + ", want " + want);
    }
    std::string report;
    for (const std::string& w : wrong) report += "\n  " + w;
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << strings.size() << " key strings wrong:" << report;
    EXPECT_GT(right, 500u);
}

}  // namespace
