/*
 * Checks the screen writer by feeding its output to a small terminal emulator: after each Render,
 * every cell of the emulator must match the buffer and the cursor must stand where asked.
 * MiniTerminal interprets the sequences the writer may send, including cursor moves, erases,
 * insert and delete, scroll region, scrolling, repeat and colours. It models how xterm, tmux and
 * GNU screen differ in pending wraps and erase colour. Rig holds a writer, a buffer and an
 * emulator; its Show renders, marks the buffer shown, feeds the bytes, checks the result and
 * returns the byte count. Further tests bound the bytes of a typed character and a scroll, and
 * check combined colours, the monochrome looks and an unchanged screen.
 */
#include "framework/platform/screen_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "framework/core/cp850.h"
#include "framework/testing/sample_desktop.h"

namespace {

// The capabilities of xterm-256color, and of tmux-256color (no erase in the background
// colour, no repeat, a reverse index for the cursor up).
TTerminalCaps XtermCaps()
{
    // Strings in terminfo's parameter syntax: %i makes the row and column 1-based, and Rep prints
    // the character and then asks for count - 1 more.
    TTerminalCaps c;
    c.Cup = "\x1b[%i%p1%d;%p2%dH";
    c.Hpa = "\x1b[%i%p1%dG";
    c.Vpa = "\x1b[%i%p1%dd";
    c.Cuf = "\x1b[%p1%dC";
    c.Cub = "\x1b[%p1%dD";
    c.Cuu = "\x1b[%p1%dA";
    c.Cud = "\x1b[%p1%dB";
    c.Cuf1 = "\x1b[C";
    c.Cub1 = "\b";
    c.Cuu1 = "\x1b[A";
    c.Cud1 = "\n";
    c.Cr = "\r";
    c.Home = "\x1b[H";
    c.Sc = "\x1b" "7";
    c.Rc = "\x1b" "8";
    c.Clear = "\x1b[H\x1b[2J";
    c.El = "\x1b[K";
    c.Ich = "\x1b[%p1%d@";
    c.Dch = "\x1b[%p1%dP";
    c.Dch1 = "\x1b[P";
    c.Csr = "\x1b[%i%p1%d;%p2%dr";
    c.Ind = "\n";
    c.Indn = "\x1b[%p1%dS";
    c.Ri = "\x1bM";
    c.Rin = "\x1b[%p1%dT";
    c.Rep = "%p1%c\x1b[%p2%{1}%-%db";
    c.Sgr0 = "\x1b(B\x1b[m";
    // Colours 0..7 give "3n", 8..15 give "9(n-8)", and the rest give 38;5;n; for example, 11
    // becomes "\x1b[93m".
    c.Setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    c.Setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    c.Bold = "\x1b[1m";
    c.Rev = "\x1b[7m";
    c.Civis = "\x1b[?25l";
    c.Cnorm = "\x1b[?12l\x1b[?25h";
    // Bce decides the emulator's erase colour: Rig passes !caps.Bce as its tmux flag.
    c.Bce = c.Am = c.Xenl = true;
    c.Colors = 16;
    return c;
}

TTerminalCaps TmuxCaps()
{
    TTerminalCaps c = XtermCaps();
    c.Bce = false;
    c.Rep.clear();
    c.Cuu1 = "\x1bM";
    c.Clear = "\x1b[H\x1b[J";
    // The trailing shift-in byte is skipped by Feed, which ignores controls below 0x20 other than
    // CR, LF, BS and ESC.
    c.Sgr0 = "\x1b[m\x0f";
    return c;
}

std::array<std::string, 256> Glyphs()
{
    std::array<std::string, 256> g;
    // Each code page 850 byte's glyph as UTF-8; Feed decodes sequences of at most three bytes back
    // into one glyph.
    for (int b = 0; b < 256; ++b) AppendUtf8(g[static_cast<size_t>(b)], Cp850Glyph(static_cast<uint8_t>(b)));
    return g;
}

// A small terminal that understands what the writer may send, as xterm (or tmux) does:
// enough to tell whether the screen ends up as the buffer says.
class MiniTerminal {
public:
    struct Cell {
        char32_t Glyph = ' ';
        // The same colours an SGR reset gives in Sgr.
        int Fg = 7, Bg = 0;
    };
    // tmux: no erase in the background colour, a repeat only of plain characters, a line
    // position (VPA) that keeps a pending wrap and a line feed that ends it at column 0.
    // screen (GNU screen): after the last column the cursor stays past the edge through
    // moves up and down and line feeds, so that the next character wraps.
    MiniTerminal(int w, int h, bool tmux, bool screen = false)
        : w_(w), h_(h), bottom_(h - 1), tmux_(tmux), screen_(screen), cells_(static_cast<size_t>(w) * h)
    {
    }
    const Cell& At(int x, int y) const { return cells_[static_cast<size_t>(y) * w_ + x]; }
    int X() const { return x_; }
    int Y() const { return y_; }

    // An ESC hands the rest to Escape, which returns the index after the sequence. For other
    // bytes, a lead byte of 0xE0 or more takes two continuation bytes and one of 0xC0 or more
    // takes one; for example, C3 A9 gives 0x03 << 6 | 0x29 = U+00E9.
    void Feed(const std::string& bytes)
    {
        for (size_t i = 0; i < bytes.size();) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b) {
                i = Escape(bytes, i + 1);
            } else if (b == '\r') {
                x_ = 0, pending_ = false, ++i;
            } else if (b == '\n') {
                LineFeed(), ++i;
            } else if (b == '\b') {
                x_ = std::max(0, x_ - 1), pending_ = false, ++i;
            } else if (b < 0x20) {
                ++i;  // shift in and the like
            } else {
                char32_t c = b;
                int more = b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
                c = more == 2 ? b & 0x0F : more == 1 ? b & 0x1F : b;
                ++i;
                for (; more > 0 && i < bytes.size(); --more, ++i) c = c << 6 | (bytes[i] & 0x3F);
                Print(c);
            }
        }
    }

private:
    Cell& Ref(int x, int y) { return cells_[static_cast<size_t>(y) * w_ + x]; }
    // tmux erases in background 0, while xterm erases in the current background.
    Cell Blank() const { return Cell{' ', 7, tmux_ ? 0 : bg_}; }

    // Printing in the last column leaves the cursor there with a pending wrap; the next printed
    // character first goes to column 0 of the next line, scrolling at the region bottom.
    void Print(char32_t c)
    {
        if (pending_) {
            x_ = 0;
            pending_ = false;
            LineFeed();
        }
        Ref(x_, y_) = Cell{c, fg_, bg_};
        last_ = c;
        if (x_ == w_ - 1) pending_ = true;
        else ++x_;
    }
    // A pending wrap survives a line feed only on GNU screen; tmux ends it at column 0, and xterm
    // drops it and keeps the column.
    void LineFeed()
    {
        const bool keep = pending_ && screen_;
        if (pending_ && tmux_ && !screen_) x_ = 0;
        pending_ = keep;
        // At the region's bottom the region scrolls. Below it, the cursor moves down but never
        // past the last row.
        if (y_ == bottom_) ScrollUp(1);
        else if (y_ < h_ - 1) ++y_;
    }
    void ScrollUp(int n)
    {
        for (int k = 0; k < n; ++k) {
            for (int y = top_; y < bottom_; ++y)
                for (int x = 0; x < w_; ++x) Ref(x, y) = At(x, y + 1);
            for (int x = 0; x < w_; ++x) Ref(x, bottom_) = Blank();
        }
    }
    void ScrollDown(int n)
    {
        for (int k = 0; k < n; ++k) {
            for (int y = bottom_; y > top_; --y)
                for (int x = 0; x < w_; ++x) Ref(x, y) = At(x, y - 1);
            for (int x = 0; x < w_; ++x) Ref(x, top_) = Blank();
        }
    }
    // Only the reset and the normal and bright foreground and background colours are tracked;
    // bold, reverse and underline are ignored, so ExpectShows compares colours alone.
    void Sgr(const std::vector<int>& p)
    {
        if (p.empty()) fg_ = 7, bg_ = 0;
        for (int v : p) {
            if (v == 0) fg_ = 7, bg_ = 0;
            else if (v >= 30 && v <= 37) fg_ = v - 30;
            else if (v >= 90 && v <= 97) fg_ = v - 90 + 8;
            else if (v >= 40 && v <= 47) bg_ = v - 40;
            else if (v >= 100 && v <= 107) bg_ = v - 100 + 8;
        }
    }
    // i points just past the ESC. ESC 7 and ESC 8 save and restore position and colours, ESC M is
    // a reverse index, and ESC ( skips its charset byte. A CSI with a ? or > prefix is consumed
    // but ignored, like the cursor visibility sequences.
    size_t Escape(const std::string& s, size_t i)
    {
        if (i >= s.size()) return i;
        const char c = s[i];
        if (c == '7') {
            saved_ = {x_, y_, fg_, bg_};
            return i + 1;
        }
        if (c == '8') {
            x_ = saved_[0], y_ = saved_[1], fg_ = saved_[2], bg_ = saved_[3];
            pending_ = false;
            return i + 1;
        }
        if (c == 'M') {
            pending_ = false;
            if (y_ == top_) ScrollDown(1);
            else if (y_ > 0) --y_;
            return i + 1;
        }
        if (c == '(') return i + 2;
        if (c != '[') return i + 1;
        ++i;
        std::string prefix;
        while (i < s.size() && (s[i] == '?' || s[i] == '>')) prefix += s[i++];
        std::vector<int> p;
        std::string num;
        while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) {
            if (s[i] == ';') {
                p.push_back(num.empty() ? 0 : std::stoi(num));
                num.clear();
            } else {
                num += s[i];
            }
            ++i;
        }
        if (!num.empty()) p.push_back(std::stoi(num));
        while (i < s.size() && s[i] == ' ') ++i;  // intermediate (cursor shape)
        if (i >= s.size()) return i;
        const char f = s[i];
        if (!prefix.empty()) return i + 1;
        // A missing or zero parameter counts as 1, so "\x1b[C" moves one column and "\x1b[H" goes
        // to 0,0.
        const int p1 = p.empty() || p[0] == 0 ? 1 : p[0];
        const int p2 = p.size() < 2 || p[1] == 0 ? 1 : p[1];
        // Most sequences end a pending wrap. VPA keeps it on tmux and screen, and cursor up and
        // down keep it on screen only; these are the cases the writer must survive.
        const bool wasPending = pending_;
        pending_ = false;
        switch (f) {
        case 'H': y_ = std::min(p1, h_) - 1, x_ = std::min(p2, w_) - 1; break;
        case 'G': x_ = std::min(p1, w_) - 1; break;
        case 'd': y_ = std::min(p1, h_) - 1; pending_ = wasPending && (tmux_ || screen_); break;
        case 'C': x_ = std::min(w_ - 1, x_ + p1); break;
        case 'D': x_ = std::max(0, x_ - p1); break;
        // A cursor starting at or below the region top stops at the top; the mirrored rule holds
        // for moving down to the region bottom.
        case 'A': y_ = std::max(y_ >= top_ ? top_ : 0, y_ - p1); pending_ = wasPending && screen_; break;
        case 'B': y_ = std::min(y_ <= bottom_ ? bottom_ : h_ - 1, y_ + p1); pending_ = wasPending && screen_; break;
        case 'K': for (int x = x_; x < w_; ++x) Ref(x, y_) = Blank(); break;
        case 'J':
            // Clears the whole screen whatever the parameter; both Clear strings home the cursor
            // first.
            for (auto& cell : cells_) cell = Blank();
            break;
        case '@':
            // The tail shifts right by p1, cells pushed past the edge are lost and blanks fill the
            // gap; 'P' does the reverse.
            for (int x = w_ - 1; x >= x_; --x) Ref(x, y_) = x - p1 >= x_ ? At(x - p1, y_) : Blank();
            break;
        case 'P':
            for (int x = x_; x < w_; ++x) Ref(x, y_) = x + p1 < w_ ? At(x + p1, y_) : Blank();
            break;
        case 'r':
            // Without parameters the region is the whole screen; setting a region homes the
            // cursor.
            top_ = p.empty() ? 0 : p1 - 1;
            bottom_ = p.size() < 2 ? h_ - 1 : p2 - 1;
            x_ = y_ = 0;
            break;
        case 'S': ScrollUp(p1); break;
        case 'T': ScrollDown(p1); break;
        case 'b':
            // tmux repeats only ASCII, so a repeated non-ASCII glyph leaves cells stale and fails
            // the check.
            if (last_ < 0x80 || !tmux_)
                for (int k = 0; k < p1; ++k) Print(last_);
            break;
        case 'm': Sgr(p); break;
        default: break;
        }
        return i + 1;
    }

    int w_, h_;
    int x_ = 0, y_ = 0, top_ = 0, bottom_;
    bool pending_ = false;
    bool tmux_;
    bool screen_;
    int fg_ = 7, bg_ = 0;
    char32_t last_ = ' ';
    std::array<int, 4> saved_ = {0, 0, 7, 0};
    std::vector<Cell> cells_;
};

// Swaps the PC colour bits (blue 1, red 4) into ANSI order (red 1, blue 4) and keeps the intensity
// bit; for example, PC 14 becomes 8|2|1 = 11.
int Ansi(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8); }

// Every cell of the buffer as the terminal shows it (a blank only by its background),
// and the cursor where the buffer says.
void ExpectShows(const MiniTerminal& t, const TScreenBuffer& s, const TCursorState& cursor, const std::string& step)
{
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const TScreenCell& c = s.At(x, y);
            const MiniTerminal::Cell& shown = t.At(x, y);
            const char32_t glyph = Cp850Glyph(c.Char);
            // A blank's foreground is not visible, so only its glyph and background count.
            const bool ok = shown.Glyph == glyph && shown.Bg == Ansi(c.Attr >> 4) &&
                            (glyph == ' ' || shown.Fg == Ansi(c.Attr & 15));
            // A fatal assert ends the check at the first wrong cell.
            ASSERT_TRUE(ok) << step << ": cell " << x << "," << y << " shows U+" << std::hex
                            << static_cast<int>(shown.Glyph) << " fg " << shown.Fg << " bg " << shown.Bg
                            << ", wanted U+" << static_cast<int>(glyph) << " attr " << static_cast<int>(c.Attr);
        }
    // The position of a hidden cursor is not checked.
    if (cursor.Visible) {
        EXPECT_EQ(t.X(), cursor.Where.X) << step;
        EXPECT_EQ(t.Y(), cursor.Where.Y) << step;
    }
}

struct Rig {
    // GNU screen is emulated with both its own flag and tmux's (it has no Bce either); LineFeed
    // tells them apart.
    explicit Rig(const TTerminalCaps& caps, int w = 80, int h = 25, bool gnuScreen = false)
        : writer(caps, Glyphs()), term(w, h, !caps.Bce, gnuScreen)
    {
        screen.Resize(w, h);
    }
    size_t Show(const std::string& step)
    {
        std::string out;
        writer.Render(screen, cursor, {screen.Width(), screen.Height()}, out);
        screen.MarkShown();
        term.Feed(out);
        ExpectShows(term, screen, cursor, step);
        return out.size();
    }
    TScreenWriter writer;
    MiniTerminal term;
    TScreenBuffer screen;
    TCursorState cursor{{5, 5}, true, false};
};

// xterm, tmux, and GNU screen (whose capabilities are tmux's, for the writer).
enum class Terminal { Xterm, Tmux, GnuScreen };

class ScreenWriterTerminals : public ::testing::TestWithParam<Terminal> {
protected:
    // GNU screen gets tmux's capabilities; only the emulator differs.
    TTerminalCaps Caps() const { return GetParam() == Terminal::Xterm ? XtermCaps() : TmuxCaps(); }
    bool GnuScreen() const { return GetParam() == Terminal::GnuScreen; }
};

// Random edits of every kind the writer optimises: typed and deleted characters in a
// framed line, scrolled bands, boxes with shadows, single cells, colour changes.
TEST_P(ScreenWriterTerminals, RandomEditsLeaveNoStaleCell)
{
    Rig rig(Caps(), 80, 25, GnuScreen());
    TScreenBuffer& s = rig.screen;
    PaintSampleDesktop(s, 0);
    rig.Show("start");
    std::mt19937 rng(18);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int step = 0; step < 400; ++step) {
        const int kind = pick(0, 6);
        // Rows 2..height-4 are inside the sample desktop's frame.
        const int y = pick(2, s.Height() - 4);
        if (kind == 0 || kind == 1) {  // a character typed (or deleted) inside the frame
            const int x = pick(1, s.Width() - 3);
            if (kind == 0) {
                // Columns x..width-3 move one to the right, and the frame at width-1 stays;
                // deleting shifts left and fills width-2 with a blank.
                for (int i = s.Width() - 2; i > x; --i) s.At(i, y) = s.At(i - 1, y);
                s.At(x, y) = {static_cast<uint8_t>(pick('a', 'z')), 0x1E};
            } else {
                for (int i = x; i < s.Width() - 2; ++i) s.At(i, y) = s.At(i + 1, y);
                s.At(s.Width() - 2, y) = {' ', 0x1E};
            }
        } else if (kind == 2) {  // the window's text scrolls by a few lines
            PaintSampleDesktop(s, pick(0, 40));
        } else if (kind == 3) {  // a box with a shadow
            const int bx = pick(0, 50), by = pick(1, 14), bw = pick(4, 28), bh = pick(3, 9);
            for (int yy = by; yy < by + bh && yy < s.Height(); ++yy)
                for (int xx = bx; xx < bx + bw && xx < s.Width(); ++xx)
                    s.At(xx, yy) = {static_cast<uint8_t>(yy == by || yy == by + bh - 1 ? 0xCD : ' '), 0x7F};
            // The shadow changes only the attribute of two columns to the right and the row below,
            // keeping the characters.
            for (int yy = by + 1; yy <= by + bh && yy < s.Height(); ++yy)
                for (int xx = bx + bw; xx < bx + bw + 2 && xx < s.Width(); ++xx) s.At(xx, yy).Attr = 0x08;
        } else if (kind == 4) {  // single cells anywhere, the corners too
            for (int i = pick(1, 4); i > 0; --i) {
                // Half of these cells go in the last column, where printing leaves a pending wrap.
                const int x = pick(0, 1) ? s.Width() - 1 : pick(0, s.Width() - 1);
                s.At(x, pick(0, s.Height() - 1)) = {static_cast<uint8_t>(pick(0x20, 0xFF)),
                                                     static_cast<uint8_t>(pick(0, 255))};
            }
        } else if (kind == 5) {  // a blank line end in a new colour
            const int x = pick(0, s.Width() - 1);
            const uint8_t attr = static_cast<uint8_t>(pick(0, 255));
            for (int i = x; i < s.Width(); ++i) s.At(i, y) = {' ', attr};
        } else {  // the cursor moves, sometimes out of sight
            // Only kind 6 changes visibility: five picks in six leave the cursor shown.
            rig.cursor.Visible = pick(0, 5) != 0;
        }
        rig.cursor.Where = {pick(0, s.Width() - 1), pick(0, s.Height() - 1)};
        rig.Show("step " + std::to_string(step) + " kind " + std::to_string(kind));
        // Stops at the first mismatch so that one stale cell does not repeat through later steps.
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(XtermTmuxScreen, ScreenWriterTerminals,
                         ::testing::Values(Terminal::Xterm, Terminal::Tmux, Terminal::GnuScreen));

// The scroll bar's column: a glyph in the last column of each row, one below the other.
// Moving down from the last column would leave GNU screen's cursor past the edge.
TEST(ScreenWriter, AColumnAtTheRightEdgeStaysInItsColumnOnGnuScreen)
{
    Rig rig(TmuxCaps(), 40, 12, true);
    rig.cursor.Visible = false;
    rig.Show("blank");
    // A column of glyphs in the last column; each print there leaves a pending wrap that GNU
    // screen keeps through a move down.
    for (int y = 1; y < 11; ++y) rig.screen.At(39, y) = {static_cast<uint8_t>(y == 1 ? 0x1E : 0xB2), 0x31};
    rig.Show("scroll bar");
}

TEST(ScreenWriter, TypedCharacterInAFramedLineIsInsertedNotRewritten)
{
    Rig rig(XtermCaps());
    TScreenBuffer& s = rig.screen;
    PaintSampleDesktop(s, 0);
    rig.cursor.Where = {10, 6};
    rig.Show("start");
    // The row's tail shifts right by one from column 10, and the frame cell at column 78 is pushed
    // out.
    for (int i = s.Width() - 2; i > 10; --i) s.At(i, 6) = s.At(i - 1, 6);
    s.At(10, 6) = {'q', 0x1E};
    rig.cursor.Where = {11, 6};
    const size_t bytes = rig.Show("typed");
    // Insert, the character, the frame cell pushed out, the cursor: far below the tail.
    EXPECT_LE(bytes, 30u);
}

TEST(ScreenWriter, ScrolledTextIsScrolledNotRepainted)
{
    Rig rig(XtermCaps());
    TScreenBuffer& s = rig.screen;
    PaintSampleDesktop(s, 0);
    rig.Show("start");
    PaintSampleDesktop(s, 1);
    const size_t down = rig.Show("one line down");
    // One scrolled line fits in 140 bytes.
    EXPECT_LT(down, 140u);
    PaintSampleDesktop(s, 0);
    EXPECT_LT(rig.Show("one line up"), 140u);
}

TEST(ScreenWriter, ColoursAreCombinedAndNeverResetBetweenUpdates)
{
    Rig rig(XtermCaps(), 20, 3);
    rig.cursor.Visible = false;
    rig.Show("blank");
    // Attribute 0x1E: foreground 14 gives ANSI 11 ("93"), and background 1 gives ANSI 4 ("44"),
    // expected as one combined sequence.
    PutText(rig.screen, 0, 1, "ab", 0x1E);
    std::string out;
    rig.writer.Render(rig.screen, rig.cursor, {20, 3}, out);
    rig.screen.MarkShown();
    EXPECT_NE(out.find("\x1b[93;44m"), std::string::npos) << out;
    PutText(rig.screen, 5, 1, "c", 0x1E);
    out.clear();
    rig.writer.Render(rig.screen, rig.cursor, {20, 3}, out);
    EXPECT_EQ(out.find("\x1b[m"), std::string::npos) << out;
    // The same attribute as the last update needs no SGR at all, so no 'm' byte appears anywhere
    // in the output.
    EXPECT_EQ(out.find("m"), std::string::npos) << "no colour change needed: " << out;
}

// The bold, underline and reverse states of xterm's SGR sequences at each printed
// capital letter of out, in the letters' order (the writer chooses its own).
std::string MonochromeLooks(const std::string& out)
{
    // Letters are sorted after tracking, so the order in which the writer draws them does not
    // matter.
    bool bold = false, underline = false, reverse = false;
    std::vector<std::string> looks;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
            size_t end = i + 2;
            while (end < out.size() && (std::isdigit(static_cast<unsigned char>(out[end])) || out[end] == ';')) ++end;
            if (end < out.size() && out[end] == 'm') {
                std::string params = out.substr(i + 2, end - i - 2);
                if (params.empty()) params = "0";
                size_t start = 0;
                while (start <= params.size()) {
                    const size_t semi = params.find(';', start);
                    const std::string p = params.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
                    // An empty parameter or 0 resets all three states.
                    if (p.empty() || p == "0") bold = underline = reverse = false;
                    else if (p == "1") bold = true;
                    else if (p == "4") underline = true;
                    else if (p == "7") reverse = true;
                    if (semi == std::string::npos) break;
                    start = semi + 1;
                }
            }
            // Jumps to the final byte, which the loop's ++i then passes, so a letter that ends a
            // CSI is never counted as text.
            i = end;
            continue;
        }
        if (out[i] >= 'A' && out[i] <= 'Z')
            looks.push_back(std::string(1, out[i]) + (bold ? "b" : "") + (underline ? "u" : "") + (reverse ? "r" : ""));
    }
    std::sort(looks.begin(), looks.end());
    std::string all;
    for (const std::string& l : looks) all += l + " ";
    return all;
}

// Without colours the four looks of the monochrome palette differ: normal, bright
// (bold), underlined (blue on black, as on the monochrome adapter), reverse.
TEST(ScreenWriter, MonochromeShowsNormalBrightUnderlinedAndReverse)
{
    TTerminalCaps caps = XtermCaps();
    // Without colours or Bce, the emulator behaves as tmux here.
    caps.Colors = 0;
    caps.Bce = false;
    caps.Smul = "\x1b[4m";
    Rig rig(caps, 20, 3);
    rig.cursor.Visible = false;
    std::string out;
    rig.writer.Render(rig.screen, rig.cursor, {20, 3}, out);
    rig.screen.MarkShown();
    // 0x07 normal, 0x0F bright, 0x01 blue on black, 0x70 reverse; the expected looks, sorted, are
    // "Hb Ir N N Uu ".
    PutText(rig.screen, 0, 1, "N", 0x07);
    PutText(rig.screen, 2, 1, "H", 0x0F);
    PutText(rig.screen, 4, 1, "U", 0x01);
    PutText(rig.screen, 6, 1, "I", 0x70);
    PutText(rig.screen, 8, 1, "N", 0x07);
    out.clear();
    rig.writer.Render(rig.screen, rig.cursor, {20, 3}, out);
    EXPECT_EQ(MonochromeLooks(out), "Hb Ir N N Uu ") << out;
    // A terminal that cannot underline shows it as normal text.
    caps.Smul.clear();
    Rig plain(caps, 20, 3);
    plain.cursor.Visible = false;
    out.clear();
    plain.writer.Render(plain.screen, plain.cursor, {20, 3}, out);
    plain.screen.MarkShown();
    PutText(plain.screen, 4, 1, "U", 0x01);
    out.clear();
    plain.writer.Render(plain.screen, plain.cursor, {20, 3}, out);
    EXPECT_EQ(MonochromeLooks(out), "U ") << out;
}

TEST(ScreenWriter, NothingChangedSendsNothing)
{
    Rig rig(XtermCaps());
    PaintSampleDesktop(rig.screen, 0);
    rig.Show("start");
    // With the same buffer and cursor, the second render sends zero bytes.
    EXPECT_EQ(rig.Show("again"), 0u);
}

}  // namespace
