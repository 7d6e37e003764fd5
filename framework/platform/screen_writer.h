#pragma once
// Turns the screen buffer into the fewest bytes that make a terminal show it. It keeps a
// model of what the terminal shows (cells, colours, cursor, scroll region) and sends only
// the difference, choosing per change among the terminal's own capabilities: combined
// colour parameters and no reset between updates, the shortest cursor move (or rewriting
// the cells in between), repeats of one character, erasing a blank line end, inserting or
// deleting characters for a shifted line tail, and scrolling a band of rows where that
// costs less than rewriting it.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/backend.h"
#include "framework/platform/terminal_caps.h"

class TScreenWriter {
public:
    // glyphs: what each code page 850 byte is sent as (UTF-8 or a plain stand-in).
    TScreenWriter(const TTerminalCaps& caps, const std::array<std::string, 256>& glyphs);

    // Appends to out what makes a terminal of the given size show screen (as much of it as
    // fits) and the cursor. The first call, and the first after Forget or after a change of
    // size, clears the terminal first.
    void Render(const TScreenBuffer& screen, const TCursorState& cursor, TPoint size, std::string& out);
    // The terminal's content and modes are unknown (a shell ran, the size changed).
    void Forget();
    // What puts back the terminal's own state that Render changes (scroll region, colours,
    // a hidden cursor); the model then no longer trusts these.
    void Leave(std::string& out);

private:
    struct Cell {
        uint8_t Char = ' ';
        uint8_t Attr = 0;
        bool Known = false;
    };

    bool Same(const Cell& shown, const TScreenCell& wanted) const;
    int GlyphCost(const TScreenCell& c) const { return static_cast<int>(glyphs_[c.Char].size()); }
    Cell& Shown(int x, int y) { return shown_[static_cast<size_t>(y) * width_ + x]; }

    void Start(const TScreenBuffer& screen, std::string& out);
    void Scroll(const TScreenBuffer& screen, std::string& out);
    // The steps of Scroll: the rows that show something else now (their count), the
    // distances enough of them moved by, the costs of each row at each distance, the band
    // that gains most, and the scroll itself.
    struct TScrollCosts;
    struct TScrollBand {
        int K = 0;  // new rows A..B show the shown rows A + K..B + K; 0: no scroll
        int A = 0, B = 0;
    };
    int ChangedRows(const TScreenBuffer& screen, std::vector<char>& changed) const;
    std::vector<int> VotedDistances(const TScreenBuffer& screen, const std::vector<char>& changed);
    TScrollCosts RowCosts(const TScreenBuffer& screen, const std::vector<char>& changed, std::vector<int> distances);
    TScrollBand BestBand(const TScrollCosts& costs, const std::vector<int>& distances) const;
    void ScrollBand(const TScreenBuffer& screen, const TScrollBand& band, std::string& out);
    // The colours most blanks of rows from..to have; -1 when they hold no blank.
    int MostCommonBlankAttr(const TScreenBuffer& screen, int from, int to) const;
    void ShiftRow(const TScreenBuffer& screen, int y, std::string& out);
    std::string ShiftSequence(int k) const;  // insert (k > 0) or delete k characters
    // A stretch of one row to send in one colour; Erase: the blank rest of the row, erased.
    struct TRun {
        int Y, X0, X1;
        uint8_t Attr;
        bool Erase;
    };
    void CollectRuns(const TScreenBuffer& screen, int y, std::vector<TRun>& runs) const;
    int StepCost(const TRun& run) const;
    void DrawRuns(const TScreenBuffer& screen, const std::vector<TRun>& runs, std::string& out);
    void DrawRun(const TScreenBuffer& screen, const TRun& run, std::string& out);
    void PlaceCursor(const TCursorState& cursor, std::string& out);
    void MarkIfAtTarget(const std::string& out);

    // Writing one cell or a run of equal cells at the cursor.
    void Put(const TScreenCell& c, int count, std::string& out);
    // Row cost estimate (bytes) of making shown row `row` look like the screen's row y.
    int RowCost(const Cell* row, const TScreenBuffer& screen, int y) const;
    // A hash of the look of the screen's row y, or (screen nullptr) of the shown row y.
    uint64_t RowHash(const TScreenBuffer* screen, int y);
    // The parameterised capabilities the writer formats, the keys of its cache.
    enum class TParamCap : uint8_t { Cup, Hpa, Vpa, Cuf, Cub, Cuu, Cud, Ich, Dch, Csr, Indn, Rin, Rep, Setaf, Setab, Ss };
    const std::string& CapString(TParamCap cap) const;
    // A capability of caps_ with its parameters filled in.
    const std::string& Param(TParamCap cap, int p1, int p2 = 0) const;

    void MoveTo(int x, int y, std::string& out);
    std::string HorizontalMove(int from, int to) const;
    std::string VerticalMove(int from, int to) const;
    void SetAttr(uint8_t attr, std::string& out);
    void SetRegion(int top, int bottom, std::string& out);
    void Erased(Cell& c) const;

    const TTerminalCaps caps_;
    const std::array<std::string, 256> glyphs_;
    // Per attribute: the terminal's state (colours, bold, reverse) and what a blank shows.
    int state_[256] = {};
    int blank_[256] = {};
    // SGR pieces: the parameter ("34") where the capability is a plain SGR, else empty and
    // the whole string is sent alone.
    std::string fgParam_[16], bgParam_[16], fgSeq_[16], bgSeq_[16];
    std::string boldParam_, revParam_, underlineParam_, resetParam_;
    bool underline_ = false;  // the terminal underlines (smul), for a display without colours

    mutable std::unordered_map<uint64_t, std::string> params_;
    std::vector<TRun> runs_;  // kept to reuse its memory
    int width_ = 0;
    int height_ = 0;
    bool started_ = false;
    std::vector<Cell> shown_;
    std::vector<uint64_t> shownHash_;  // RowHash of each shown row, where hashed_ says so
    std::vector<char> hashed_;
    std::vector<char> moved_;  // rows this update scrolled
    int cx_ = -1, cy_ = -1;   // the cursor; -1: unknown
    int attr_ = -1;           // the current attribute; -1: unknown or the terminal's default
    // The scroll region's bottom when the region is the whole screen, and when the
    // terminal's region is not known (after Forget: a shell may have set one).
    static constexpr int kWholeScreen = -1;
    static constexpr int kUnknownRegion = -2;
    int regionTop_ = 0, regionBottom_ = kWholeScreen;  // the scroll region
    int visible_ = -1;        // cursor shown: -1 unknown
    TPoint target_;           // where the cursor goes at the end of this update; -1: hidden
    size_t mark_ = std::string::npos;  // where in the output the cursor last stood there
    int markAttr_ = -1;       // ... and the colours then
    int shape_ = -1;          // 1 block, 0 normal, -1 the terminal's default
};
