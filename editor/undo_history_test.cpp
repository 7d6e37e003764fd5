// The undo history on its own: steps and groups, the ids of the saved state, and the
// memory limit that drops the oldest steps first.
#include "editor/undo_history.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint64_t kOverhead = TUndoHistory::ChangeOverhead;

std::string SavedOf(const TUndoHistory::TStep& step, size_t change)
{
    return std::string(step.Saved(step.Changes.at(change)));
}

TEST(UndoHistory, GroupsNestIntoOneStepAndEmptyGroupsMakeNone)
{
    TUndoHistory h;
    h.Add(0, 1, "");
    h.BeginGroup();
    h.BeginGroup();
    h.EndGroup();
    EXPECT_EQ(h.UndoSteps(), 1u);  // nothing changed in the group yet
    h.Add(5, 0, "abc");
    h.BeginGroup();
    h.Add(2, 3, "x");
    h.EndGroup();
    EXPECT_TRUE(h.InGroup());
    h.Add(7, 0, "d");
    h.EndGroup();
    EXPECT_FALSE(h.InGroup());
    h.EndGroup();  // one too many: ignored
    ASSERT_EQ(h.UndoSteps(), 2u);
    const TUndoHistory::TStep group = h.TakeUndo();
    ASSERT_EQ(group.Changes.size(), 3u);
    EXPECT_EQ(SavedOf(group, 0), "abc");
    EXPECT_EQ(group.Changes[1].Pos, 2u);
    EXPECT_EQ(group.Changes[1].Length, 3u);
    EXPECT_EQ(SavedOf(group, 1), "x");
    EXPECT_EQ(SavedOf(group, 2), "d");
    EXPECT_EQ(h.UndoSteps(), 1u);
    EXPECT_EQ(h.Used(), kOverhead);
}

// Deletions at one place one after another in a group come back as one change; a group
// can go on with the newest step.
TEST(UndoHistory, DeletionsAtOnePlaceJoinAndAStepCanGoOn)
{
    TUndoHistory h;
    h.BeginGroup();
    h.Add(3, 0, "line 1\r\n");
    h.EndGroup();
    h.BeginGroup(true);
    h.Add(3, 0, "line 2\r\n");
    h.Add(4, 0, "x");  // elsewhere: a change of its own
    h.EndGroup();
    ASSERT_EQ(h.UndoSteps(), 1u);
    const TUndoHistory::TStep step = h.TakeUndo();
    ASSERT_EQ(step.Changes.size(), 2u);
    EXPECT_EQ(SavedOf(step, 0), "line 1\r\nline 2\r\n");
    EXPECT_EQ(SavedOf(step, 1), "x");
}

TEST(UndoHistory, TheSavedStateIsFoundAgainByUndoAndRedo)
{
    TUndoHistory h;
    EXPECT_TRUE(h.AtSaved());  // a new history starts at the saved state
    h.Add(0, 1, "");
    EXPECT_FALSE(h.AtSaved());
    h.MarkSaved();
    h.Add(1, 1, "");
    EXPECT_FALSE(h.AtSaved());
    TUndoHistory::TStep undone = h.TakeUndo();
    EXPECT_TRUE(h.AtSaved());
    h.PushRedo(std::move(undone));
    EXPECT_TRUE(h.CanRedo());
    h.PushUndo(h.TakeRedo());
    EXPECT_FALSE(h.AtSaved());
    // Saved in the middle of a group: the state holds until the group changes more.
    h.BeginGroup();
    h.Add(2, 1, "");
    h.MarkSaved();
    EXPECT_TRUE(h.AtSaved());
    h.Add(3, 1, "");
    EXPECT_FALSE(h.AtSaved());
    h.EndGroup();
    h.ForgetSaved();
    h.Clear();
    EXPECT_FALSE(h.AtSaved());
    EXPECT_FALSE(h.CanUndo());
}

TEST(UndoHistory, TheLimitDropsTheOldestStepsFirstThenTheFarthestRedo)
{
    TUndoHistory h;
    h.Limit = 3 * (10 + kOverhead);
    for (char c : std::string("abcd")) h.Add(0, 0, std::string(10, c));
    EXPECT_EQ(h.UndoSteps(), 3u);  // "a" went
    EXPECT_EQ(h.Used(), h.Limit);
    EXPECT_TRUE(h.Fits(10));        // a step of its own always gets room by dropping
    EXPECT_FALSE(h.Fits(h.Limit));  // but not one larger than the limit
    EXPECT_EQ(SavedOf(h.TakeUndo(), 0), std::string(10, 'd'));
    // The undone step's redo form holds 20 bytes: the oldest undo step makes room.
    TUndoHistory::TStep redo;
    redo.Changes.push_back({0, 0, 0, 20});
    redo.Bytes = std::string(20, 'R');
    h.PushRedo(std::move(redo));
    EXPECT_EQ(h.UndoSteps(), 1u);
    EXPECT_EQ(h.RedoSteps(), 1u);
    EXPECT_LE(h.Used(), h.Limit);
    // A redo step larger than the limit cannot be kept, nor can the ones after it.
    TUndoHistory::TStep huge;
    huge.Changes.push_back({0, 0, 0, h.Limit});
    huge.Bytes = std::string(h.Limit, 'H');
    h.PushRedo(std::move(huge));
    EXPECT_EQ(h.RedoSteps(), 0u);
    EXPECT_EQ(h.UndoSteps(), 1u);
    // A new change drops the redo steps.
    h.PushRedo(h.TakeUndo());
    h.Add(0, 1, "");
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.Used(), kOverhead);
}

}  // namespace
