// How a place in the text moves when text before, at, over or after it is replaced.
#include "editor/text_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ReplaceCase {
    std::string Name;
    uint32_t Place;
    uint32_t At, Removed, Inserted;
    uint32_t Marker;      // where a marker (and the block's end, the last jump) ends
    uint32_t BlockStart;  // where the block's start ends
};

TEST(TextMarks, PlacesMoveWithTheText)
{
    const std::vector<ReplaceCase> cases = {
        {"insertion after it", 5, 7, 0, 3, 5, 5},
        {"insertion before it", 5, 2, 0, 3, 8, 8},
        {"insertion exactly at it", 5, 5, 0, 3, 5, 8},
        {"deletion before it", 5, 1, 2, 0, 3, 3},
        {"deletion ending at it", 5, 3, 2, 0, 3, 3},
        {"deletion starting at it", 5, 5, 2, 0, 5, 5},
        {"its text deleted", 5, 3, 4, 0, 3, 3},
        {"its text replaced", 5, 3, 4, 6, 3, 3},
        {"text before it replaced by more", 5, 1, 2, 6, 9, 9},
    };
    for (const ReplaceCase& c : cases) {
        TTextMarks marks;
        marks.Set(4, c.Place);
        marks.Set(TTextMarks::LastJump, c.Place);
        marks.SetBlock(c.Place, c.Place + 10);
        const uint32_t end = c.Place + 10;
        marks.Replaced(c.At, c.Removed, c.Inserted);
        EXPECT_EQ(marks.Get(4), c.Marker) << c.Name;
        EXPECT_EQ(marks.Get(TTextMarks::LastJump), c.Marker) << c.Name;
        ASSERT_TRUE(marks.Block()) << c.Name;
        EXPECT_EQ(marks.Block()->first, c.BlockStart) << c.Name;
        EXPECT_EQ(marks.Block()->second, end - c.Removed + c.Inserted) << c.Name;
    }
}

TEST(TextMarks, UnsetPlacesAndAVanishedBlock)
{
    TTextMarks marks;
    EXPECT_FALSE(marks.Get(0));
    EXPECT_FALSE(marks.Get(TTextMarks::Count));
    marks.Replaced(0, 0, 5);
    EXPECT_FALSE(marks.Get(0));  // an unset place stays unset
    marks.Set(-1, 3);             // out of range: ignored
    marks.Set(9, 3);
    marks.Clear(9);
    EXPECT_FALSE(marks.Get(9));

    marks.SetBlock(4, 8);
    marks.Replaced(2, 10, 1);  // the block's text deleted: no block any more
    EXPECT_FALSE(marks.Block());
    marks.SetBlock(4, 8);
    marks.ClearBlock();
    EXPECT_FALSE(marks.Block());
}

}  // namespace
