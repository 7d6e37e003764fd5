/*
 * Keeps a topic's paragraphs and cross references and lays them out into lines at a width, caching
 * the last layout in the mutable lines_, firstLine_ and layoutWidth_. Layout rebuilds that cache
 * through WrapParagraph only when the width changes. NumLines, GetLine and GetCrossRef all read
 * through it, and GetCrossRef uses the width set by SetWidth.
 */
#include "framework/help/help_topic.h"

#include <algorithm>

void THelpTopic::AddParagraph(std::string text, bool wrap)
{
    paragraphs_.push_back({std::move(text), wrap});
    // layoutWidth_ 0 never matches a width clamped to 1, so the next Layout rebuilds.
    layoutWidth_ = 0;
}

bool THelpTopic::AddCrossRef(const THelpCrossRef& ref)
{
    if (ref.Paragraph < 0 || ref.Paragraph >= static_cast<int>(paragraphs_.size())) return false;
    const int textLen = static_cast<int>(paragraphs_[ref.Paragraph].Text.size());
    // Comparing Offset with textLen - Length avoids computing Offset + Length, which could
    // overflow; text of 5 bytes with Offset 3 and Length 3 gives 3 > 2, so it is refused.
    if (ref.Offset < 0 || ref.Length < 1 || ref.Offset > textLen - ref.Length) return false;
    if (!crossRefs_.empty()) {
        const THelpCrossRef& last = crossRefs_.back();
        if (ref.Paragraph < last.Paragraph) return false;
        // A reference starting exactly at the previous one's end is accepted; one starting inside
        // it is refused.
        if (ref.Paragraph == last.Paragraph && ref.Offset < last.Offset + last.Length) return false;
    }
    crossRefs_.push_back(ref);
    return true;
}

void THelpTopic::SetWidth(int width)
{
    width_ = std::max(width, 1);
}

void THelpTopic::WrapParagraph(int p, int width) const
{
    const std::string& text = paragraphs_[p].Text;
    const int n = static_cast<int>(text.size());

    // Blanks inside a reference are no good place for a break.
    std::vector<bool> inRef(static_cast<size_t>(n), false);
    for (const THelpCrossRef& r : crossRefs_) {
        if (r.Paragraph != p) continue;
        // Only inner bytes are marked, so a blank right before or right after a reference can
        // still take the break.
        for (int i = r.Offset + 1; i < r.Offset + r.Length; ++i) inRef[static_cast<size_t>(i)] = true;
    }
    // Candidates run down from from + width, so a blank just past a full line counts: "Ein kurzer
    // Satz" at width 10 breaks at byte 10 and gives "Ein kurzer".
    auto findBreak = [&](int from, bool allowInRef) {
        // The last blank at which a line starting at from can end, or -1.
        for (int b = from + width; b > from; --b)
            if (text[b] == ' ' && (allowInRef || !inRef[static_cast<size_t>(b)])) return b;
        return -1;
    };

    int pos = 0;
    for (;;) {
        if (n - pos <= width) {
            lines_.push_back({p, pos, n - pos});
            return;
        }
        int end;
        int b = findBreak(pos, false);
        // A reference wider than the line has no allowed blank, so its inner blanks are tried
        // next.
        if (b < 0) b = findBreak(pos, true);
        if (b >= 0) {
            // Blanks before the break are trimmed off the line's end: "aaa   bbb" at width 4 gives
            // "aaa" and then "bbb".
            end = b;
            while (end > pos && text[end - 1] == ' ') --end;
            if (end == pos) end = b;  // a run of leading blanks wider than the line
        } else {
            end = pos + width;  // a word wider than the line is cut
        }
        lines_.push_back({p, pos, end - pos});
        // Blanks at the break belong to no line; when only blanks remain, as in "aaa bbb   ", no
        // empty line follows.
        pos = end;
        while (pos < n && text[pos] == ' ') ++pos;
        if (pos == n) return;
    }
}

const std::vector<THelpTopic::TLine>& THelpTopic::Layout(int width) const
{
    width = std::max(width, 1);
    if (layoutWidth_ == width) return lines_;
    lines_.clear();
    firstLine_.clear();
    for (int p = 0; p < static_cast<int>(paragraphs_.size()); ++p) {
        firstLine_.push_back(static_cast<int>(lines_.size()));
        if (paragraphs_[p].Wrap)
            WrapParagraph(p, width);
        else
            lines_.push_back({p, 0, static_cast<int>(paragraphs_[p].Text.size())});
    }
    layoutWidth_ = width;
    return lines_;
}

int THelpTopic::NumLines(int width) const
{
    return static_cast<int>(Layout(width).size());
}

std::string THelpTopic::GetLine(int lineNo, int width) const
{
    const auto& lines = Layout(width);
    if (lineNo < 0 || lineNo >= static_cast<int>(lines.size())) return {};
    const TLine& l = lines[static_cast<size_t>(lineNo)];
    return paragraphs_[l.Paragraph].Text.substr(static_cast<size_t>(l.Start), static_cast<size_t>(l.Length));
}

void THelpTopic::GetCrossRef(int i, TPoint& loc, int& length, uint16_t& ref) const
{
    loc = {0, 0};
    length = 0;
    ref = 0;
    if (i < 0 || i >= GetNumCrossRefs()) return;
    const THelpCrossRef& r = crossRefs_[static_cast<size_t>(i)];
    const auto& lines = Layout(width_);
    const int first = firstLine_[r.Paragraph];
    const int last = r.Paragraph + 1 < static_cast<int>(firstLine_.size()) ? firstLine_[r.Paragraph + 1]
                                                                          : static_cast<int>(lines.size());
    // The line holding the reference's first byte; a start among the blanks dropped at a
    // break counts as the start of the next line.
    int line = first;
    while (line + 1 < last && lines[static_cast<size_t>(line + 1)].Start <= r.Offset) ++line;
    const TLine& l = lines[static_cast<size_t>(line)];
    int column = r.Offset - l.Start;
    int len = r.Length;
    // A start among the dropped blanks moves to column 0 of the next line, and len loses the bytes
    // up to that line's Start.
    if (column >= l.Length && line + 1 < last) {
        const TLine& next = lines[static_cast<size_t>(line + 1)];
        len -= next.Start - r.Offset;
        ++line;
        column = 0;
    }
    const TLine& at = lines[static_cast<size_t>(line)];
    column = std::min(column, at.Length);
    len = std::max(0, std::min(len, at.Length - column));
    loc = {column, line};
    length = len;
    ref = r.Ref;
}
