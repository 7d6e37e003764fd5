#pragma once
// One help topic: its paragraphs and its cross references, and the layout of the text at
// a given width. All text is code page 850.
//
// A wrapping paragraph is broken into lines at blanks so that no line is wider than the
// width; a word wider than the width is cut. Breaks avoid the blanks inside a cross
// reference, so a reference stays on one line when it fits on one. A fixed paragraph is
// always exactly one line, as wide as its text (the viewer clips or scrolls it). Lines are
// numbered from 0 over the whole topic.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/geometry.h"

struct THelpParagraph {
    std::string Text;
    bool Wrap = true;
    friend bool operator==(const THelpParagraph&, const THelpParagraph&) = default;
};

// A reference to another topic: Length bytes of paragraph Paragraph's text from Offset on
// are the text shown, Ref the help context it leads to.
struct THelpCrossRef {
    int Paragraph = 0;
    int Offset = 0;
    int Length = 0;
    uint16_t Ref = 0;
    friend bool operator==(const THelpCrossRef&, const THelpCrossRef&) = default;
};

class THelpTopic {
public:
    void AddParagraph(std::string text, bool wrap);
    // References must lie inside an existing paragraph, have a length of at least 1 and
    // follow each other in text order without overlapping; one that does not is refused
    // (false) and not added.
    bool AddCrossRef(const THelpCrossRef& ref);

    const std::vector<THelpParagraph>& Paragraphs() const { return paragraphs_; }
    const std::vector<THelpCrossRef>& CrossRefs() const { return crossRefs_; }

    // A topic read from a damaged help file: what could be read, followed by a note.
    bool IsDamaged() const { return damaged_; }
    void MarkDamaged() { damaged_ = true; }

    // The width GetCrossRef lays the text out for; values below 1 count as 1.
    void SetWidth(int width);
    int GetWidth() const { return width_; }

    int NumLines(int width) const;
    // Line lineNo (from 0) at that width, without the blanks at a wrap point; empty for
    // a line number outside the topic.
    std::string GetLine(int lineNo, int width) const;

    int GetNumCrossRefs() const { return static_cast<int>(crossRefs_.size()); }
    // Where reference i starts in the text laid out at GetWidth(): loc.X the column, loc.Y
    // the line. length is the part of it on that line. An i outside the list gives
    // (0,0), length 0 and ref 0.
    void GetCrossRef(int i, TPoint& loc, int& length, uint16_t& ref) const;

    friend bool operator==(const THelpTopic& a, const THelpTopic& b)
    {
        return a.paragraphs_ == b.paragraphs_ && a.crossRefs_ == b.crossRefs_ &&
               a.damaged_ == b.damaged_;
    }

private:
    struct TLine {
        int Paragraph;
        int Start;
        int Length;
    };
    const std::vector<TLine>& Layout(int width) const;
    void WrapParagraph(int p, int width) const;

    std::vector<THelpParagraph> paragraphs_;
    std::vector<THelpCrossRef> crossRefs_;
    bool damaged_ = false;
    int width_ = 80;

    // The layout of the last width asked for.
    mutable std::vector<TLine> lines_;
    mutable std::vector<int> firstLine_;  // first line of each paragraph
    mutable int layoutWidth_ = 0;         // 0: no layout yet
};
