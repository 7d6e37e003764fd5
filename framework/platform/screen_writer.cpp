#include "framework/platform/screen_writer.h"

#include <algorithm>
#include <map>

#include "framework/platform/console_colour.h"

namespace {

// The parameters of a plain SGR sequence ("\033[34m" gives "34"), or "" when seq is not one.
std::string SgrParam(const std::string& seq)
{
    if (seq.size() < 4 || seq.compare(0, 2, "\x1b[") != 0 || seq.back() != 'm') return {};
    const std::string p = seq.substr(2, seq.size() - 3);
    if (p.find_first_not_of("0123456789;") != std::string::npos) return {};
    return p;
}

std::string Repeat(const std::string& s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// Keeps the shorter of best and candidate (the first candidate in any case).
void KeepShorter(std::string& best, bool& have, const std::string& candidate)
{
    if (!have || candidate.size() < best.size()) {
        best = candidate;
        have = true;
    }
}

// Attribute parts as the terminal shows them.
struct Look {
    int Fg = 7, Bg = 0;
    bool Bold = false, Reverse = false, Underline = false;
};

// underline: the terminal can underline (smul); only a display without colours uses it.
Look LookOf(int colors, int attr, bool underline)
{
    Look l;
    const int fg = attr & 0x0F, bg = attr >> 4;
    if (colors == 16) {
        l.Fg = AnsiColour(fg);
        l.Bg = AnsiColour(bg);
    } else if (colors == 8) {
        // Bright foregrounds are bold; bright backgrounds lose their brightness (no blink).
        l.Fg = AnsiColour(fg & 7);
        l.Bg = AnsiColour(bg & 7);
        l.Bold = (fg & 8) != 0;
    } else {
        // No colours: text areas (blue, black) stay normal, the light ones are reversed;
        // blue on black is underlined, as on the monochrome adapter.
        l.Reverse = (bg & 7) > 1;
        l.Bold = (fg & 8) != 0;
        l.Underline = underline && !l.Reverse && (fg & 7) == 1;
    }
    return l;
}

// The scroll's estimates. Bytes a scroll costs beyond its gain: setting the region, the
// moves to its edge and back.
constexpr int kScrollOverhead = 24;
// A distance is tried once this many changed rows moved by it: one row alone matches by
// chance too often (a blank row, a repeated line).
constexpr int kVotesForDistance = 2;
// Fewer rows leave no band that a region could scroll with a row to spare.
constexpr int kMinScrollHeight = 3;
// A band is scrolled only when that saves at least 1/kSavedShareDivisor of rewriting it:
// below that the rows merely look alike, and rewriting them is just as short and safer.
constexpr int kSavedShareDivisor = 2;
constexpr int kMoveCost = 6;         // a typical cursor move, for estimates
constexpr int kMaxShift = 8;         // the widest insert or delete tried for a shifted tail
constexpr size_t kMaxCachedParams = 1024;

}  // namespace

TScreenWriter::TScreenWriter(const TTerminalCaps& caps, const std::array<std::string, 256>& glyphs)
    : caps_(caps), glyphs_(glyphs)
{
    underline_ = !caps_.Smul.empty();
    for (int a = 0; a < 256; ++a) {
        const Look l = LookOf(caps_.Colors, a, underline_);
        state_[a] = l.Fg | l.Bg << 4 | (l.Bold ? 0x100 : 0) | (l.Reverse ? 0x200 : 0) | (l.Underline ? 0x400 : 0);
        // A blank shows only its background, or with no colours whether it is reversed or
        // underlined.
        blank_[a] = caps_.Colors != 0 ? l.Bg : (l.Reverse ? 1 : 0) | (l.Underline ? 2 : 0);
    }
    if (caps_.Colors != 0) {
        for (int c = 0; c < 16; ++c) {
            fgSeq_[c] = Param(TParamCap::Setaf, c);
            bgSeq_[c] = Param(TParamCap::Setab, c);
            fgParam_[c] = SgrParam(fgSeq_[c]);
            bgParam_[c] = SgrParam(bgSeq_[c]);
        }
    }
    boldParam_ = SgrParam(caps_.Bold);
    revParam_ = SgrParam(caps_.Rev);
    underlineParam_ = SgrParam(caps_.Smul);
    // After the first full reset (which also selects the normal character set) a reset
    // can be one more parameter of a combined sequence.
    if (caps_.Sgr0.find("\x1b[m") != std::string::npos || caps_.Sgr0.find("\x1b[0m") != std::string::npos)
        resetParam_ = "0";
}

bool TScreenWriter::Same(const Cell& shown, const TScreenCell& wanted) const
{
    if (!shown.Known || shown.Char != wanted.Char) return false;
    if (wanted.Char == ' ') return blank_[shown.Attr] == blank_[wanted.Attr];
    return state_[shown.Attr] == state_[wanted.Attr];
}

const std::string& TScreenWriter::CapString(TParamCap cap) const
{
    switch (cap) {
    case TParamCap::Cup: return caps_.Cup;
    case TParamCap::Hpa: return caps_.Hpa;
    case TParamCap::Vpa: return caps_.Vpa;
    case TParamCap::Cuf: return caps_.Cuf;
    case TParamCap::Cub: return caps_.Cub;
    case TParamCap::Cuu: return caps_.Cuu;
    case TParamCap::Cud: return caps_.Cud;
    case TParamCap::Ich: return caps_.Ich;
    case TParamCap::Dch: return caps_.Dch;
    case TParamCap::Csr: return caps_.Csr;
    case TParamCap::Indn: return caps_.Indn;
    case TParamCap::Rin: return caps_.Rin;
    case TParamCap::Rep: return caps_.Rep;
    case TParamCap::Setaf: return caps_.Setaf;
    case TParamCap::Setab: return caps_.Setab;
    case TParamCap::Ss: return caps_.Ss;
    }
    return caps_.Cup;  // not reached: every capability is named above
}

const std::string& TScreenWriter::Param(TParamCap cap, int p1, int p2) const
{
    // Formatting a capability costs more than the rest of a small update: the strings
    // made are kept (a few hundred at most in practice; the cache is emptied if it grows).
    const uint64_t key = static_cast<uint64_t>(cap) << 40 | (static_cast<uint64_t>(p1) & 0xFFFFF) << 20 |
                         (static_cast<uint64_t>(p2) & 0xFFFFF);
    const auto found = params_.find(key);
    if (found != params_.end()) return found->second;
    if (params_.size() >= kMaxCachedParams) params_.clear();
    return params_.emplace(key, TerminalParam(CapString(cap), p1, p2)).first->second;
}

void TScreenWriter::Forget()
{
    started_ = false;
    cx_ = cy_ = -1;
    attr_ = -1;
    regionBottom_ = kUnknownRegion;
    visible_ = -1;
    shape_ = -1;
}

void TScreenWriter::Leave(std::string& out)
{
    if (regionBottom_ != kWholeScreen && !caps_.Csr.empty() && height_ > 0) out += Param(TParamCap::Csr, 0, height_ - 1);
    regionTop_ = 0;
    regionBottom_ = kWholeScreen;
    out += caps_.Sgr0;
    attr_ = -1;
    if (visible_ == 0) out += caps_.Cnorm;
    if (shape_ == 1) out += Param(TParamCap::Ss, 0);
    visible_ = shape_ = -1;
    cx_ = cy_ = -1;
}

void TScreenWriter::Erased(Cell& c) const
{
    // With "background colour erase" cleared cells take the current colours' background.
    if (caps_.Bce && caps_.Colors != 0 && attr_ >= 0) c = Cell{' ', static_cast<uint8_t>(attr_), true};
    else c.Known = false;
}

void TScreenWriter::Render(const TScreenBuffer& screen, const TCursorState& cursor, TPoint size,
                           std::string& out)
{
    const int w = std::min(screen.Width(), size.X), h = std::min(screen.Height(), size.Y);
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        shown_.assign(static_cast<size_t>(width_) * height_, Cell{});
        shownHash_.assign(static_cast<size_t>(height_), 0);
        hashed_.assign(static_cast<size_t>(height_), 0);
        moved_.assign(static_cast<size_t>(height_), 0);
        started_ = false;
    }
    const bool visible = cursor.Visible && cursor.Where.X >= 0 && cursor.Where.Y >= 0 &&
                         cursor.Where.X < width_ && cursor.Where.Y < height_;
    target_ = visible ? cursor.Where : TPoint{-1, -1};
    mark_ = std::string::npos;
    // Rows the buffer did not change since the last update show what they should, unless
    // this update scrolls them.
    std::fill(moved_.begin(), moved_.end(), 0);
    const bool fresh = !started_;
    if (fresh) Start(screen, out);
    MarkIfAtTarget(out);
    if (!fresh) Scroll(screen, out);
    runs_.clear();
    for (int y = 0; y < height_; ++y) {
        if (!fresh && !moved_[static_cast<size_t>(y)] && !screen.RowChanged(y)) continue;
        ShiftRow(screen, y, out);
        CollectRuns(screen, y, runs_);
    }
    DrawRuns(screen, runs_, out);
    PlaceCursor(cursor, out);
}

void TScreenWriter::Start(const TScreenBuffer& screen, std::string& out)
{
    out += caps_.Sgr0;
    attr_ = -1;
    if (regionBottom_ != kWholeScreen && !caps_.Csr.empty()) out += Param(TParamCap::Csr, 0, height_ - 1);
    regionTop_ = 0;
    regionBottom_ = kWholeScreen;
    // Clear in the colours most blanks have, so that they need not be sent.
    if (caps_.Bce && caps_.Colors != 0) {
        const int best = MostCommonBlankAttr(screen, 0, height_ - 1);
        if (best >= 0) SetAttr(static_cast<uint8_t>(best), out);
    }
    out += caps_.Clear;
    cx_ = cy_ = 0;
    for (Cell& c : shown_) Erased(c);
    std::fill(hashed_.begin(), hashed_.end(), 0);
    started_ = true;
}

// cost[y][k]: the bytes that make shown row y + k show the screen's row y (k = 0: no
// scroll), for the distances voted for; erased[y]: the same for a cleared row.
struct TScreenWriter::TScrollCosts {
    int Height = 0;
    std::vector<int> Cost, Erased;

    int At(int y, int r) const { return Cost[static_cast<size_t>(y) * (2 * Height) + (r - y + Height)]; }
};

// Finds the band of rows whose content moved up or down as a whole (a scrolled view) and
// scrolls it on the terminal when that saves more than the scrolling costs.
void TScreenWriter::Scroll(const TScreenBuffer& screen, std::string& out)
{
    if (caps_.Csr.empty() || (caps_.Ind.empty() && caps_.Indn.empty()) || (caps_.Ri.empty() && caps_.Rin.empty()))
        return;
    if (height_ < kMinScrollHeight) return;
    std::vector<char> changed;
    if (ChangedRows(screen, changed) < kVotesForDistance) return;
    const std::vector<int> distances = VotedDistances(screen, changed);
    if (distances.empty()) return;
    const TScrollBand band = BestBand(RowCosts(screen, changed, distances), distances);
    if (band.K != 0) ScrollBand(screen, band, out);
}

int TScreenWriter::ChangedRows(const TScreenBuffer& screen, std::vector<char>& changed) const
{
    changed.assign(static_cast<size_t>(height_), 0);
    int count = 0;
    for (int y = 0; y < height_; ++y) {
        if (!screen.RowChanged(y)) continue;
        for (int x = 0; x < width_; ++x)
            if (!Same(shown_[static_cast<size_t>(y) * width_ + x], screen.At(x, y))) {
                changed[static_cast<size_t>(y)] = 1;
                ++count;
                break;
            }
    }
    return count;
}

std::vector<int> TScreenWriter::VotedDistances(const TScreenBuffer& screen, const std::vector<char>& changed)
{
    const int h = height_;
    // Worth a closer look only when changed rows show exactly what another row showed
    // before: hashes of the shown rows (kept until a row changes) and of the changed ones.
    std::vector<uint64_t> wantedHash(static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        if (!hashed_[static_cast<size_t>(y)]) {
            shownHash_[static_cast<size_t>(y)] = RowHash(nullptr, y);
            hashed_[static_cast<size_t>(y)] = 1;
        }
        if (changed[static_cast<size_t>(y)]) wantedHash[static_cast<size_t>(y)] = RowHash(&screen, y);
    }
    // The distances by which changed rows moved as they are, each once enough rows agree.
    std::vector<int> votes(static_cast<size_t>(2 * h), 0), distances;
    for (int y = 0; y < h; ++y) {
        const uint64_t wanted = wantedHash[static_cast<size_t>(y)];
        if (!changed[static_cast<size_t>(y)] || wanted == 0) continue;
        for (int r = 0; r < h; ++r)
            if (r != y && shownHash_[static_cast<size_t>(r)] == wanted &&
                ++votes[static_cast<size_t>(r - y + h)] == kVotesForDistance)
                distances.push_back(r - y);
    }
    return distances;
}

TScreenWriter::TScrollCosts TScreenWriter::RowCosts(const TScreenBuffer& screen, const std::vector<char>& changed,
                                                    std::vector<int> distances)
{
    const int h = height_;
    TScrollCosts costs;
    costs.Height = h;
    costs.Cost.assign(static_cast<size_t>(h) * (2 * h), 0);
    costs.Erased.assign(static_cast<size_t>(h), 0);
    std::vector<Cell> blank(static_cast<size_t>(width_));
    for (Cell& c : blank) Erased(c);
    distances.push_back(0);  // the rows as they are
    for (int y = 0; y < h; ++y) {
        costs.Erased[static_cast<size_t>(y)] = RowCost(blank.data(), screen, y);
        for (int k : distances)
            if (y + k >= 0 && y + k < h && (k == 0 || changed[static_cast<size_t>(y)]))
                costs.Cost[static_cast<size_t>(y) * (2 * h) + (k + h)] = RowCost(&Shown(0, y + k), screen, y);
    }
    return costs;
}

TScreenWriter::TScrollBand TScreenWriter::BestBand(const TScrollCosts& costs, const std::vector<int>& distances) const
{
    const int h = height_;
    const auto at = [&costs](int y, int r) { return costs.At(y, r); };
    int bestNet = 0;
    TScrollBand best;
    for (int k : distances) {
        if (std::abs(k) > h - 2) continue;
        const int lo = std::max(0, -k), hi = std::min(h - 1, h - 1 - k);
        // The band [start, y] of most gain (new row y shows shown row y + k).
        int sum = 0, start = lo;
        for (int y = lo; y <= hi; ++y) {
            if (sum <= 0) {
                sum = 0;
                start = y;
            }
            sum += at(y, y) - at(y, y + k);
            if (sum <= bestNet) continue;
            // The rows the scroll clears lose what they showed.
            int lost = 0;
            if (k > 0)
                for (int r = y + 1; r <= y + k; ++r) lost += costs.Erased[static_cast<size_t>(r)] - at(r, r);
            else
                for (int r = start + k; r < start; ++r) lost += costs.Erased[static_cast<size_t>(r)] - at(r, r);
            const int net = sum - lost - kScrollOverhead;
            // Only a band that truly moved: scrolling must save a good share of it.
            int band = 0;
            for (int r = start; r <= y; ++r) band += at(r, r);
            if (net > bestNet && kSavedShareDivisor * net >= band) {
                bestNet = net;
                best = TScrollBand{k, start, y};
            }
        }
    }
    return best;
}

int TScreenWriter::MostCommonBlankAttr(const TScreenBuffer& screen, int from, int to) const
{
    std::map<int, int> count;
    int best = -1, most = 0;
    for (int y = from; y <= to; ++y)
        for (int x = 0; x < width_; ++x) {
            const TScreenCell& c = screen.At(x, y);
            if (c.Char == ' ' && ++count[c.Attr] > most) most = count[best = c.Attr];
        }
    return best;
}

void TScreenWriter::ScrollBand(const TScreenBuffer& screen, const TScrollBand& band, std::string& out)
{
    const int w = width_;
    const int n = std::abs(band.K);
    const int top = band.K > 0 ? band.A : band.A - n;
    const int bottom = band.K > 0 ? band.B + n : band.B;
    SetRegion(top, bottom, out);
    // The cleared rows take the current colours: pick those most of their blanks have.
    if (caps_.Bce && caps_.Colors != 0) {
        const int from = band.K > 0 ? bottom - n + 1 : top, to = band.K > 0 ? bottom : top + n - 1;
        const int best = MostCommonBlankAttr(screen, from, to);
        if (best >= 0 && (attr_ < 0 || blank_[attr_] != blank_[best])) SetAttr(static_cast<uint8_t>(best), out);
    }
    const int column = cx_ >= 0 ? cx_ : 0;
    std::fill(hashed_.begin() + top, hashed_.begin() + bottom + 1, 0);
    std::fill(moved_.begin() + top, moved_.begin() + bottom + 1, 1);
    if (band.K > 0) {
        MoveTo(column, bottom, out);
        const std::string many = Param(TParamCap::Indn, n), single = Repeat(caps_.Ind, n);
        out += many.empty() || (!caps_.Ind.empty() && single.size() <= many.size()) ? single : many;
        for (int y = top; y <= bottom - n; ++y)
            std::copy_n(&Shown(0, y + n), w, &Shown(0, y));
        for (int y = bottom - n + 1; y <= bottom; ++y)
            for (int x = 0; x < w; ++x) Erased(Shown(x, y));
    } else {
        MoveTo(column, top, out);
        const std::string many = Param(TParamCap::Rin, n), single = Repeat(caps_.Ri, n);
        out += many.empty() || (!caps_.Ri.empty() && single.size() <= many.size()) ? single : many;
        for (int y = bottom; y >= top + n; --y)
            std::copy_n(&Shown(0, y - n), w, &Shown(0, y));
        for (int y = top; y < top + n; ++y)
            for (int x = 0; x < w; ++x) Erased(Shown(x, y));
    }
}

uint64_t TScreenWriter::RowHash(const TScreenBuffer* screen, int y)
{
    // What the row looks like (a blank by its background only); 0 for a shown row with
    // cells not known.
    uint64_t hash = 1469598103934665603ull;
    for (int x = 0; x < width_; ++x) {
        uint8_t ch, attr;
        if (screen != nullptr) {
            ch = screen->At(x, y).Char;
            attr = screen->At(x, y).Attr;
        } else {
            const Cell& c = Shown(x, y);
            if (!c.Known) return 0;
            ch = c.Char;
            attr = c.Attr;
        }
        const int look = ch == ' ' ? 0x10000 | blank_[attr] : state_[attr];
        hash = (hash ^ (static_cast<uint64_t>(ch) << 32 | static_cast<uint64_t>(look))) * 1099511628211ull;
    }
    return hash == 0 ? 1 : hash;
}

int TScreenWriter::RowCost(const Cell* row, const TScreenBuffer& screen, int y) const
{
    // The glyphs to send, a move before each run, a colour change where the colours do.
    constexpr int kColourCost = 5;
    int cost = 0, gap = kMoveCost, look = -1;
    for (int x = 0; x < width_; ++x) {
        const TScreenCell& c = screen.At(x, y);
        if (Same(row[x], c)) {
            ++gap;
            continue;
        }
        cost += GlyphCost(c) + (gap > 3 ? kMoveCost : gap);
        if (state_[c.Attr] != look) cost += kColourCost;
        look = state_[c.Attr];
        gap = 0;
    }
    return cost;
}

namespace {

// Inserting (k > 0) or deleting (k < 0) characters at column At, as the terminal does it:
// the rest of the line moves, cells come in blank (not known) at the gap or at the end.
struct TShift {
    int At = 0;
    int K = 0;
};

template <typename TCell>
void ApplyShift(TCell* row, int w, TShift s)
{
    const int k = std::abs(s.K);
    if (s.K > 0) {
        std::copy_backward(row + s.At, row + w - k, row + w);
        for (int x = s.At; x < s.At + k; ++x) row[x].Known = false;
    } else {
        std::copy(row + s.At + k, row + w, row + s.At);
        for (int x = w - k; x < w; ++x) row[x].Known = false;
    }
}

}  // namespace

std::string TScreenWriter::ShiftSequence(int k) const
{
    const TParamCap many = k > 0 ? TParamCap::Ich : TParamCap::Dch;
    const std::string& one = k > 0 ? caps_.Ich1 : caps_.Dch1;
    const int n = std::abs(k);
    if (n == 1 && !one.empty()) return one;
    return CapString(many).empty() ? Repeat(one, n) : Param(many, n);
}

// A line whose middle moved right or left (a character typed or deleted before it) is
// shifted on the terminal by inserting or deleting characters, when that is cheaper than
// sending it again. Where the line's end did not move (a frame, a scroll bar), the shift
// is bounded: the same number of cells is first deleted (or afterwards inserted) just
// before that end, so that it stays where it is.
void TScreenWriter::ShiftRow(const TScreenBuffer& screen, int y, std::string& out)
{
    const bool canInsert = !caps_.Ich.empty() || !caps_.Ich1.empty();
    const bool canDelete = !caps_.Dch.empty() || !caps_.Dch1.empty();
    if (!canInsert || !canDelete) return;
    const int w = width_;
    int first = 0;
    while (first < w && Same(Shown(first, y), screen.At(first, y))) ++first;
    if (first >= w - 1) return;
    int last = w - 1;
    while (last > first && Same(Shown(last, y), screen.At(last, y))) --last;
    std::vector<Cell> row(&Shown(0, y), &Shown(0, y) + w);
    const int plain = RowCost(row.data(), screen, y);
    if (plain < 2 * kMoveCost) return;

    // Plans: insert at first, delete at first, and both bounded before the unmoved end.
    struct TPlan {
        TShift Steps[2];
        int Count = 0;
    };
    int best = plain;
    TPlan bestPlan;
    std::vector<Cell> sim(row.size());
    for (int k = 1; k <= kMaxShift && first + k < w; ++k) {
        // Plausible only where the cells after the gap are the ones before it.
        const bool inserted = Same(row[static_cast<size_t>(first)], screen.At(first + k, y));
        const bool deleted = Same(row[static_cast<size_t>(first + k)], screen.At(first, y));
        const bool bounded = last < w - 1 && last + 1 - k > first;
        const TPlan plans[4] = {
            {{{first, k}}, inserted ? 1 : 0},
            {{{first, -k}}, deleted ? 1 : 0},
            {{{last + 1 - k, -k}, {first, k}}, inserted && bounded ? 2 : 0},
            {{{first, -k}, {last + 1 - k, k}}, deleted && bounded ? 2 : 0},
        };
        for (const TPlan& plan : plans) {
            if (plan.Count == 0) continue;
            sim = row;
            int cost = 0;
            for (int i = 0; i < plan.Count; ++i) {
                ApplyShift(sim.data(), w, plan.Steps[i]);
                cost += static_cast<int>(ShiftSequence(plan.Steps[i].K).size()) + kMoveCost;
            }
            cost += RowCost(sim.data(), screen, y) - kMoveCost;
            if (cost < best) {
                best = cost;
                bestPlan = plan;
            }
        }
    }
    for (int i = 0; i < bestPlan.Count; ++i) {
        const TShift& shift = bestPlan.Steps[i];
        MoveTo(shift.At, y, out);
        out += ShiftSequence(shift.K);
        ApplyShift(&Shown(0, y), w, shift);
        hashed_[static_cast<size_t>(y)] = 0;
    }
}

// The cells of row y to send, as runs of one colour: changed cells, and between them
// unchanged ones cheaper to send again than to move over.
void TScreenWriter::CollectRuns(const TScreenBuffer& screen, int y, std::vector<TRun>& runs) const
{
    const int w = width_;
    // Writing the bottom right cell would scroll a terminal that wraps at once.
    const int end = (y == height_ - 1 && caps_.Am && !caps_.Xenl) ? w - 1 : w;
    const auto changed = [&](int x) { return !Same(shown_[static_cast<size_t>(y) * w + x], screen.At(x, y)); };
    int x = 0;
    while (x < end) {
        if (!changed(x)) {
            ++x;
            continue;
        }
        const TScreenCell& c = screen.At(x, y);
        // A blank rest of the line in one colour: erase it.
        if (c.Char == ' ' && !caps_.El.empty() && caps_.Bce && caps_.Colors != 0 && end == w) {
            int t = x + 1;
            while (t < w && screen.At(t, y).Char == ' ' && blank_[screen.At(t, y).Attr] == blank_[c.Attr]) ++t;
            if (t == w && w - x > 1) {
                runs.push_back({y, x, w, c.Attr, true});
                return;
            }
        }
        const auto fits = [&](int i) {
            const TScreenCell& g = screen.At(i, y);
            return g.Char == ' ' ? blank_[g.Attr] == blank_[c.Attr] : state_[g.Attr] == state_[c.Attr];
        };
        int x1 = x + 1;
        for (;;) {
            if (x1 < end && changed(x1) && fits(x1)) {
                ++x1;
                continue;
            }
            int gap = x1, bytes = 0;
            while (gap < end && !changed(gap) && fits(gap) && bytes <= 4) bytes += GlyphCost(screen.At(gap++, y));
            if (gap > x1 && gap < end && bytes <= 4 && changed(gap) && fits(gap)) {
                x1 = gap;
                continue;
            }
            break;
        }
        runs.push_back({y, x, x1, c.Attr, false});
        x = x1;
    }
}

// What reaching (x, y) and taking the colours of attr would cost, roughly, from here.
int TScreenWriter::StepCost(const TRun& run) const
{
    int move = 8;
    if (cx_ >= 0 && cy_ >= 0) {
        const int dx = run.X0 - cx_, dy = run.Y - cy_;
        if (dy == 0) move = dx == 0 ? 0 : dx > 0 ? 4 : std::min(-dx, 4);
        else if (dy == 1) move = run.X0 == 0 ? 2 : dx == 0 ? 1 : 6;
        else if (dy == -1 && dx == 0) move = 3;
    }
    int colour = 8;
    if (attr_ >= 0) {
        const bool blank = run.Erase;
        if (blank ? blank_[attr_] == blank_[run.Attr] : state_[attr_] == state_[run.Attr]) colour = 0;
        else if (caps_.Colors != 0 && ((state_[attr_] ^ state_[run.Attr]) & 0x0F) == 0) colour = 5;
        else if (caps_.Colors != 0 && ((state_[attr_] ^ state_[run.Attr]) & 0xF0) == 0) colour = 5;
    }
    return move + colour;
}

// Sends the runs in the order that costs least in moves and colour changes, starting with
// the nearest in reading order (a greedy choice: each time the cheapest next run).
void TScreenWriter::DrawRuns(const TScreenBuffer& screen, const std::vector<TRun>& runs, std::string& out)
{
    std::vector<char> done(runs.size(), 0);
    size_t first = 0;
    for (size_t left = runs.size(); left > 0; --left) {
        while (done[first]) ++first;
        size_t best = first;
        int bestCost = StepCost(runs[first]);
        for (size_t i = first + 1; i < runs.size() && bestCost > 0; ++i) {
            if (done[i]) continue;
            const int cost = StepCost(runs[i]);
            if (cost < bestCost) {
                bestCost = cost;
                best = i;
            }
        }
        done[best] = 1;
        DrawRun(screen, runs[best], out);
    }
}

void TScreenWriter::DrawRun(const TScreenBuffer& screen, const TRun& run, std::string& out)
{
    const int y = run.Y;
    // Reach the run: by a move, or by sending again the few unchanged cells before it.
    bool rewrite = cy_ == y && cx_ >= 0 && cx_ < run.X0 && attr_ >= 0;
    std::string between;
    for (int i = cx_; rewrite && i < run.X0; ++i) {
        const TScreenCell& g = screen.At(i, y);
        rewrite = Same(Shown(i, y), g) &&
                  (g.Char == ' ' ? blank_[g.Attr] == blank_[attr_] : state_[g.Attr] == state_[attr_]);
        between += glyphs_[g.Char];
    }
    if (rewrite && between.size() < HorizontalMove(cx_, run.X0).size()) {
        out += between;
        cx_ = run.X0;
    } else {
        MoveTo(run.X0, y, out);
    }
    if (run.Erase) {
        if (attr_ < 0 || blank_[attr_] != blank_[run.Attr]) SetAttr(run.Attr, out);
        out += caps_.El;
        for (int i = run.X0; i < width_; ++i) Erased(Shown(i, y));
        hashed_[static_cast<size_t>(y)] = 0;
        return;
    }
    for (int x = run.X0; x < run.X1;) {
        const TScreenCell& c = screen.At(x, y);
        int n = 1;
        while (x + n < run.X1 && screen.At(x + n, y) == c) ++n;
        Put(c, n, out);
        x += n;
    }
}

void TScreenWriter::Put(const TScreenCell& c, int count, std::string& out)
{
    uint8_t attr = c.Attr;
    if (c.Char == ' ' && attr_ >= 0 && blank_[attr_] == blank_[c.Attr]) attr = static_cast<uint8_t>(attr_);
    else SetAttr(c.Attr, out);
    const std::string& glyph = glyphs_[c.Char];
    std::string repeated;
    if (count > 1 && glyph.size() == 1 && !caps_.Rep.empty())
        repeated = Param(TParamCap::Rep, static_cast<unsigned char>(glyph[0]), count);
    if (!repeated.empty() && repeated.size() < glyph.size() * static_cast<size_t>(count)) out += repeated;
    else out += Repeat(glyph, count);
    for (int i = 0; i < count; ++i) Shown(cx_ + i, cy_) = Cell{c.Char, attr, true};
    hashed_[static_cast<size_t>(cy_)] = 0;
    cx_ += count;
    MarkIfAtTarget(out);
    // After a cell in the last column terminals disagree on where the cursor is: waiting
    // to wrap at the margin, on the next row, or (GNU screen) past the edge, where a move
    // down keeps it out there and the next glyph wraps. Unknown, so the next move is
    // absolute.
    if (cx_ >= width_) cx_ = cy_ = -1;
}

std::string TScreenWriter::HorizontalMove(int from, int to) const
{
    if (from == to) return {};
    std::string best;
    bool have = false;
    if (!caps_.Hpa.empty()) KeepShorter(best, have, Param(TParamCap::Hpa, to));
    const int n = std::abs(to - from);
    const std::string& one = to > from ? caps_.Cuf1 : caps_.Cub1;
    const TParamCap many = to > from ? TParamCap::Cuf : TParamCap::Cub;
    if (!CapString(many).empty()) KeepShorter(best, have, Param(many, n));
    if (!one.empty() && n <= 8) KeepShorter(best, have, Repeat(one, n));
    if (!caps_.Cr.empty() && to < from) {
        if (to == 0) KeepShorter(best, have, caps_.Cr);
        else if (to > 0) KeepShorter(best, have, caps_.Cr + HorizontalMove(0, to));
    }
    return have ? best : Param(TParamCap::Cup, cy_, to);
}

std::string TScreenWriter::VerticalMove(int from, int to) const
{
    if (from == to) return {};
    std::string best;
    bool have = false;
    if (!caps_.Vpa.empty()) KeepShorter(best, have, Param(TParamCap::Vpa, to));
    // Relative moves stop at the margins of a scroll region, and a line feed (or a reverse
    // index) at a margin scrolls: only where the way does not cross one.
    const int top = regionTop_, bottom = regionBottom_ < 0 ? height_ - 1 : regionBottom_;
    const bool crosses = to > from ? from <= bottom && to > bottom : from >= top && to < top;
    if (!crosses && regionBottom_ != kUnknownRegion) {
        const int n = std::abs(to - from);
        const std::string& one = to > from ? caps_.Cud1 : caps_.Cuu1;
        const TParamCap many = to > from ? TParamCap::Cud : TParamCap::Cuu;
        if (!CapString(many).empty()) KeepShorter(best, have, Param(many, n));
        if (!one.empty() && n <= 4) KeepShorter(best, have, Repeat(one, n));
    }
    return have ? best : std::string();
}

void TScreenWriter::MoveTo(int x, int y, std::string& out)
{
    if (x == cx_ && y == cy_) return;
    std::string best = Param(TParamCap::Cup, y, x);
    bool have = true;
    if (x == 0 && y == 0 && !caps_.Home.empty()) KeepShorter(best, have, caps_.Home);
    if (cx_ >= 0 && cy_ >= 0) {
        if (cy_ == y) KeepShorter(best, have, HorizontalMove(cx_, x));
        const std::string v = VerticalMove(cy_, y);
        if (cy_ != y && !v.empty()) KeepShorter(best, have, v + HorizontalMove(cx_, x));
        if (!caps_.Cr.empty() && (cy_ == y || !v.empty()) && x < cx_)
            KeepShorter(best, have, caps_.Cr + v + HorizontalMove(0, x));
    }
    out += best;
    cx_ = x;
    cy_ = y;
}

void TScreenWriter::SetAttr(uint8_t attr, std::string& out)
{
    if (attr_ >= 0 && state_[attr_] == state_[attr]) {
        attr_ = attr;
        return;
    }
    const Look now = LookOf(caps_.Colors, attr, underline_);
    const Look was = LookOf(caps_.Colors, attr_ < 0 ? 0 : attr_, underline_);
    const bool reset = attr_ < 0 || (was.Bold && !now.Bold) || (was.Reverse && !now.Reverse) ||
                       (was.Underline && !now.Underline);
    std::vector<std::pair<std::string, std::string>> parts;  // parameter, whole sequence
    if (reset) parts.emplace_back(resetParam_, caps_.Sgr0);
    if (caps_.Colors != 0) {
        if (reset || was.Fg != now.Fg) parts.emplace_back(fgParam_[now.Fg], fgSeq_[now.Fg]);
        if (reset || was.Bg != now.Bg) parts.emplace_back(bgParam_[now.Bg], bgSeq_[now.Bg]);
    }
    if (now.Bold && (reset || !was.Bold)) parts.emplace_back(boldParam_, caps_.Bold);
    if (now.Reverse && (reset || !was.Reverse)) parts.emplace_back(revParam_, caps_.Rev);
    if (now.Underline && (reset || !was.Underline)) parts.emplace_back(underlineParam_, caps_.Smul);
    const bool combined =
        std::all_of(parts.begin(), parts.end(), [](const auto& p) { return !p.first.empty(); });
    if (combined && !parts.empty()) {
        out += "\x1b[";
        for (size_t i = 0; i < parts.size(); ++i) out += (i ? ";" : "") + parts[i].first;
        out += 'm';
    } else {
        for (const auto& p : parts) out += p.second;
    }
    attr_ = attr;
}

void TScreenWriter::SetRegion(int top, int bottom, std::string& out)
{
    const bool whole = top == 0 && bottom == height_ - 1;
    if (whole ? regionBottom_ == kWholeScreen : (regionTop_ == top && regionBottom_ == bottom)) return;
    out += Param(TParamCap::Csr, top, bottom);
    regionTop_ = top;
    regionBottom_ = whole ? kWholeScreen : bottom;
    cx_ = cy_ = -1;  // setting a region homes the cursor on most terminals
}

void TScreenWriter::MarkIfAtTarget(const std::string& out)
{
    if (cx_ == target_.X && cy_ == target_.Y && attr_ >= 0) {
        mark_ = out.size();
        markAttr_ = attr_;
    }
}

void TScreenWriter::PlaceCursor(const TCursorState& cursor, std::string& out)
{
    const bool visible = target_.X >= 0;
    if (visible && (cx_ != target_.X || cy_ != target_.Y)) {
        // Where the cursor passed its place on the way, saving it there and restoring it
        // now may be shorter than a move (the colours come back with it).
        std::string move;
        MoveTo(target_.X, target_.Y, move);
        if (mark_ != std::string::npos && !caps_.Sc.empty() && !caps_.Rc.empty() &&
            caps_.Sc.size() + caps_.Rc.size() < move.size()) {
            out.insert(mark_, caps_.Sc);
            out += caps_.Rc;
            attr_ = markAttr_;
        } else {
            out += move;
        }
    }
    if ((visible ? 1 : 0) != visible_) {
        out += visible ? caps_.Cnorm : caps_.Civis;
        visible_ = visible ? 1 : 0;
    }
    if (visible && !caps_.Ss.empty() && (cursor.Block ? 1 : 0) != shape_) {
        out += Param(TParamCap::Ss, cursor.Block ? 2 : 0);
        shape_ = cursor.Block ? 1 : 0;
    }
}
