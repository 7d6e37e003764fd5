// The output twin of the decoder's terminfo test: the screen writer's capabilities, read
// from the terminfo entries of the common terminal types and of old ones whose strings
// carry padding ("$<5>": vt100, vt102, wy50), are sent without it. Sent as it stands,
// padding shows on the screen as text.
#include "framework/platform/screen_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "framework/core/cp850.h"
#include "framework/platform/terminal_caps.h"

// ncurses last: its macros must not reach the headers above.
#include <curses.h>
#include <term.h>

namespace {

const char* const kTerminalTypes[] = {"xterm", "xterm-256color", "tmux-256color", "screen-256color",
                                      "linux", "rxvt", "rxvt-unicode", "alacritty", "kitty",
                                      "st-256color", "konsole", "gnome-256color", "vt220", "putty",
                                      "vt100", "vt102", "wy50"};

// Every string of the capabilities, by name.
std::vector<std::pair<const char*, const std::string*>> Strings(const TTerminalCaps& c)
{
    return {{"cup", &c.Cup},     {"hpa", &c.Hpa},     {"vpa", &c.Vpa},     {"cuf", &c.Cuf},   {"cub", &c.Cub},
            {"cuu", &c.Cuu},     {"cud", &c.Cud},     {"cuf1", &c.Cuf1},   {"cub1", &c.Cub1}, {"cuu1", &c.Cuu1},
            {"cud1", &c.Cud1},   {"cr", &c.Cr},       {"home", &c.Home},   {"sc", &c.Sc},     {"rc", &c.Rc},
            {"clear", &c.Clear}, {"el", &c.El},       {"ich", &c.Ich},     {"ich1", &c.Ich1}, {"dch", &c.Dch},
            {"dch1", &c.Dch1},   {"csr", &c.Csr},     {"ind", &c.Ind},     {"indn", &c.Indn}, {"ri", &c.Ri},
            {"rin", &c.Rin},     {"rep", &c.Rep},     {"sgr0", &c.Sgr0},   {"setaf", &c.Setaf},
            {"setab", &c.Setab}, {"bold", &c.Bold},   {"rev", &c.Rev},     {"smul", &c.Smul},
            {"civis", &c.Civis}, {"cnorm", &c.Cnorm}, {"smcup", &c.Smcup}, {"rmcup", &c.Rmcup},
            {"smkx", &c.Smkx},   {"rmkx", &c.Rmkx},   {"Ss", &c.Ss},       {"BE", &c.Be},     {"BD", &c.Bd}};
}

std::array<std::string, 256> Glyphs()
{
    std::array<std::string, 256> g;
    for (int b = 0; b < 256; ++b) AppendUtf8(g[static_cast<size_t>(b)], Cp850Glyph(static_cast<uint8_t>(b)));
    return g;
}

TEST(TerminalCaps, PaddingIsRemovedAndNothingElse)
{
    const struct {
        const char* In;
        const char* Out;
    } cases[] = {
        {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
        {"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[%i%p1%d;%p2%dH"},
        {"$<2*/>\x1b[K$<3.5>x", "\x1b[Kx"},
        {"$5 and $<> and $<x> stay", "$5 and $<> and $<x> stay"},
        {"\x1b[m$<2", "\x1b[m$<2"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutPadding(c.In), c.Out) << c.In;
}

// What the writer sends for a run of screens on each terminal type: a first screen, text
// and colours changing everywhere, a scrolled band, a cleared screen at a new size.
TEST(ScreenWriterTerminfo, NothingSentCarriesPadding)
{
    int padded = 0;  // entries whose strings had padding before it was removed
    for (const char* type : kTerminalTypes) {
        SCOPED_TRACE(type);
        {
            // The entry as terminfo has it, to know that the test saw padding at all.
            int found = 0;
            if (setupterm(type, -1, &found) == OK) {
                for (const char* cap : {"cup", "clear", "el", "csr", "sgr0", "rev", "bold", "ri", "ind", "smso"}) {
                    const char* s = tigetstr(cap);
                    if (s != nullptr && s != reinterpret_cast<char*>(-1) && std::string(s).find("$<") != std::string::npos) {
                        ++padded;
                        break;
                    }
                }
                del_curterm(cur_term);
                cur_term = nullptr;
            }
        }
        TTerminalCaps caps;
        std::string error;
        if (!LoadTerminalCaps(type, caps, error)) {
            ADD_FAILURE() << "no terminfo entry for " << type << ": " << error;
            continue;
        }
        for (const auto& [name, value] : Strings(caps))
            EXPECT_EQ(value->find("$<"), std::string::npos) << name << " " << *value;
        EXPECT_EQ(TerminalParam(caps.Cup, 3, 4).find("$<"), std::string::npos);
        EXPECT_EQ(TerminalParam(caps.Csr, 0, 23).find("$<"), std::string::npos);
        TScreenWriter writer(caps, Glyphs());
        TScreenBuffer screen;
        screen.Resize(80, 24);
        std::mt19937 rng(7);
        std::string out;
        TCursorState cursor{{1, 1}, true, true};
        for (int step = 0; step < 60; ++step) {
            if (step == 40) screen.Resize(60, 20);
            for (int i = 0; i < 40; ++i)
                screen.At(static_cast<int>(rng() % screen.Width()), static_cast<int>(rng() % screen.Height())) =
                    {static_cast<uint8_t>(0x20 + rng() % 0xE0), static_cast<uint8_t>(rng() % 256)};
            if (step % 7 == 3) {  // a band scrolled up by one row
                for (int y = 2; y < screen.Height() - 3; ++y)
                    for (int x = 0; x < screen.Width(); ++x) screen.At(x, y) = screen.At(x, y + 1);
            }
            cursor.Where = {static_cast<int>(rng() % screen.Width()), static_cast<int>(rng() % screen.Height())};
            cursor.Visible = step % 5 != 0;
            writer.Render(screen, cursor, {screen.Width(), screen.Height()}, out);
            screen.MarkShown();
        }
        writer.Leave(out);
        EXPECT_GT(out.size(), 1000u);
        // Padding as terminfo writes it; a "$<" alone may be a cursor position sent as
        // characters (wy50).
        std::smatch found;
        EXPECT_FALSE(std::regex_search(out, found, std::regex(R"(\$<[0-9]+(\.[0-9])?[*/]*>)"))) << found.str();
    }
    UnloadTerminalCaps();
    // vt100, vt102 and wy50 pad; without them the test would prove nothing.
    EXPECT_GE(padded, 3);
}

}  // namespace
