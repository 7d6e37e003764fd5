/*
 * Checks THelpTopic's wrapping, the order of paragraphs in its lines, where cross references land
 * after wrapping, and which references AddCrossRef refuses. Lines reads a topic as a viewer does,
 * asking NumLines and GetLine at one width. The table-driven cases label each input with
 * SCOPED_TRACE so that a failure shows which one it was.
 */
#include "framework/help/help_topic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const THelpTopic& t, int width)
{
    std::vector<std::string> out;
    for (int i = 0; i < t.NumLines(width); ++i) out.push_back(t.GetLine(i, width));
    return out;
}

struct WrapCase {
    const char* text;
    int width;
    std::vector<std::string> lines;
};

TEST(HelpTopic, WrapsAtBlanksAndCutsLongWords)
{
    // Width 6 cuts "Donaudampfschiff" into 6-byte pieces until the blank at byte 16 fits: "hiff"
    // starts at byte 12 and ends before that blank.
    const WrapCase cases[] = {
        {"Ein kurzer Satz", 20, {"Ein kurzer Satz"}},
        {"Ein kurzer Satz", 15, {"Ein kurzer Satz"}},
        {"Ein kurzer Satz", 10, {"Ein kurzer", "Satz"}},  // the blank right after the line is the break
        {"Ein kurzer Satz", 9, {"Ein", "kurzer", "Satz"}},
        {"aaa   bbb", 4, {"aaa", "bbb"}},                 // blanks at a break vanish
        {"aaa bbb   ", 4, {"aaa", "bbb"}},                // trailing blanks make no extra line
        {"Donaudampfschiff f\x84hrt", 6, {"Donaud", "ampfsc", "hiff", "f\x84hrt"}},
        {"", 10, {""}},
        {"x", 0, {"x"}},  // a width below 1 counts as 1
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at width " + std::to_string(c.width));
        THelpTopic t;
        t.AddParagraph(c.text, true);
        EXPECT_EQ(Lines(t, c.width), c.lines);
    }
}

TEST(HelpTopic, FixedParagraphsStayOneLineAndParagraphsFollowEachOther)
{
    THelpTopic t;
    t.AddParagraph("Erster Absatz mit Text", true);
    t.AddParagraph("", false);
    t.AddParagraph("  Strg-KB    Blockbeginn markieren", false);
    t.AddParagraph("Zweiter Absatz", true);
    // At width 14 only the wrapping paragraphs break; the wider fixed paragraph stays whole, and
    // the empty fixed paragraph gives one empty line.
    EXPECT_EQ(Lines(t, 14), (std::vector<std::string>{"Erster Absatz", "mit Text", "",
                                                      "  Strg-KB    Blockbeginn markieren", "Zweiter Absatz"}));
    EXPECT_EQ(Lines(t, 80).size(), 4u);
    EXPECT_EQ(t.GetLine(4, 80), "");  // outside the topic
    EXPECT_EQ(t.GetLine(-1, 80), "");
}

struct RefCase {
    int width;
    std::vector<std::string> lines;
    TPoint loc;
    int length;
};

// "Datei öffnen" is one reference; breaks avoid its inner blank while it fits on a line.
TEST(HelpTopic, CrossRefPositionFollowsTheWrapping)
{
    // The literal is split after "\x94" because the 'f' that follows is a hex digit and would
    // otherwise join the escape; the reference's text stays 12 bytes.
    const std::string text = "Siehe auch Datei \x94" "ffnen und mehr";
    // Width 20 shows the rule at work: without the reference the first line would be "Siehe auch
    // Datei" (16 bytes), but the blank at byte 16 lies inside the reference, so the break falls
    // back to byte 10.
    const RefCase cases[] = {
        {80, {text}, {11, 0}, 12},
        {20, {"Siehe auch", "Datei \x94" "ffnen und", "mehr"}, {0, 1}, 12},
        {14, {"Siehe auch", "Datei \x94" "ffnen", "und mehr"}, {0, 1}, 12},
        // Wider than the line: then it is broken like any text, and only its first part
        // counts for the highlight.
        {8, {"Siehe", "auch", "Datei", "\x94" "ffnen", "und mehr"}, {0, 2}, 5},
        {4, {"Sieh", "e", "auch", "Date", "i", "\x94" "ffn", "en", "und", "mehr"}, {0, 3}, 4},
    };
    for (const RefCase& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        THelpTopic t;
        t.AddParagraph(text, true);
        // Bytes 11 to 22 are the reference text; 27 is the target context checked below.
        ASSERT_TRUE(t.AddCrossRef({0, 11, 12, 27}));
        // GetCrossRef lays out at the topic's own width, so that width is set to the case's width
        // as well.
        t.SetWidth(c.width);
        EXPECT_EQ(Lines(t, c.width), c.lines);
        TPoint loc;
        int length = -1;
        uint16_t ref = 0;
        t.GetCrossRef(0, loc, length, ref);
        EXPECT_EQ(loc, c.loc);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(ref, 27);
    }
}

TEST(HelpTopic, CrossRefsInLaterParagraphsAndOutOfRange)
{
    THelpTopic t;
    t.AddParagraph("Oben", true);
    t.AddParagraph("", false);
    t.AddParagraph("  Umsch-F1   Index", false);
    t.AddParagraph("Mehr dazu unter Tastatur und Maus.", true);
    // Paragraph 2 is fixed, so its reference keeps column 13 of its single line.
    ASSERT_TRUE(t.AddCrossRef({2, 13, 5, 1}));
    ASSERT_TRUE(t.AddCrossRef({3, 16, 8, 7}));
    ASSERT_TRUE(t.AddCrossRef({3, 29, 4, 8}));
    t.SetWidth(20);
    EXPECT_EQ(Lines(t, 20), (std::vector<std::string>{"Oben", "", "  Umsch-F1   Index", "Mehr dazu unter",
                                                      "Tastatur und Maus."}));
    const struct {
        TPoint loc;
        int length;
        uint16_t ref;
    } expected[] = {{{13, 2}, 5, 1}, {{0, 4}, 8, 7}, {{13, 4}, 4, 8}};
    ASSERT_EQ(t.GetNumCrossRefs(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TPoint loc;
        int length;
        uint16_t ref;
        t.GetCrossRef(i, loc, length, ref);
        EXPECT_EQ(loc, expected[i].loc);
        EXPECT_EQ(length, expected[i].length);
        EXPECT_EQ(ref, expected[i].ref);
    }
    // Nonzero starting values show that an index past the end resets all three outputs.
    TPoint loc{5, 5};
    int length = 9;
    uint16_t ref = 9;
    t.GetCrossRef(3, loc, length, ref);
    EXPECT_EQ(loc, (TPoint{0, 0}));
    EXPECT_EQ(length, 0);
    EXPECT_EQ(ref, 0);
}

TEST(HelpTopic, RefusesCrossRefsOutsideTheTextOrOutOfOrder)
{
    const struct {
        const char* why;
        THelpCrossRef ref;
    } bad[] = {
        {"no such paragraph", {2, 0, 1, 1}},
        {"negative paragraph", {-1, 0, 1, 1}},
        {"negative offset", {0, -1, 2, 1}},
        {"empty", {1, 0, 0, 1}},
        {"past the end", {1, 3, 3, 1}},  // paragraph 1 is "fuenf"
        {"overlaps the previous one", {1, 1, 1, 1}},
        {"before the previous one", {0, 0, 1, 1}},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.why);
        THelpTopic t;
        t.AddParagraph("eins zwei", true);
        t.AddParagraph("fuenf", true);
        // Each case starts from a topic that already holds a reference to bytes 0-1 of "fuenf", so
        // the order and overlap checks have a previous reference to compare with.
        ASSERT_TRUE(t.AddCrossRef({1, 0, 2, 1}));
        EXPECT_FALSE(t.AddCrossRef(b.ref));
        EXPECT_EQ(t.GetNumCrossRefs(), 1);
    }
}

}  // namespace
