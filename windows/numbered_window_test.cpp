/*
 * Tests edit-window numbering against the shared UsedWindowNumbers mask. Each test opens windows
 * on a fresh application's desktop through Open, which takes its number from GetFreeWindowNumber,
 * then checks which numbers are handed out, freed and refused. TearDown expects the mask to be
 * empty once the application is reset.
 */
#include "windows/numbered_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"

namespace {

class NumberedWindowTest : public ::testing::Test {
protected:
    TTestScreen screen;
    std::unique_ptr<TApplication> app = std::make_unique<TApplication>();

    TNumberedWindow* Open()
    {
        auto* w = new TNumberedWindow(TRect(0, 0, 30, 10), "W", GetFreeWindowNumber());
        TProgram::DeskTop->Insert(w);
        return w;
    }
    void TearDown() override
    {
        // The check follows the reset, so any number still claimed at that point fails the test.
        app.reset();
        EXPECT_EQ(UsedWindowNumbers, 0) << "every number is given back";
    }
};

TEST_F(NumberedWindowTest, LowestFreeNumberFirstAndReused)
{
    std::vector<TNumberedWindow*> w;
    for (int i = 0; i < 3; ++i) w.push_back(Open());
    EXPECT_EQ(w[0]->Number, 1);
    EXPECT_EQ(w[1]->Number, 2);
    EXPECT_EQ(w[2]->Number, 3);
    Destroy(w[1]);
    // Number 2 is free again and is lower than the never-used 4, so it is handed out first.
    EXPECT_EQ(GetFreeWindowNumber(), 2);
    EXPECT_EQ(Open()->Number, 2);
    EXPECT_EQ(Open()->Number, 4);
}

TEST_F(NumberedWindowTest, TenthWindowHasNoNumberAndTakenNumbersBecomeZero)
{
    std::vector<TNumberedWindow*> w;
    for (int i = 0; i < 9; ++i) w.push_back(Open());
    EXPECT_EQ(GetFreeWindowNumber(), 0);
    TNumberedWindow* tenth = Open();
    EXPECT_EQ(tenth->Number, 0);
    // The frame shows no digit for it.
    const std::string top = ScreenRow(1);
    EXPECT_EQ(top.find_first_of("0123456789"), std::string::npos) << top;

    // Asking for a number that is in use gives none; numbers outside 1..9 are kept.
    auto* dup = new TNumberedWindow(TRect(0, 0, 20, 8), "D", 3);
    // 3 is already held by w[2], so the constructor gives no number.
    EXPECT_EQ(dup->Number, 0);
    auto* odd = new TNumberedWindow(TRect(0, 0, 20, 8), "O", 12);
    EXPECT_EQ(odd->Number, 12);
    Destroy(dup);
    Destroy(odd);
    EXPECT_EQ(GetFreeWindowNumber(), 0);  // destroying them freed nothing
    Destroy(tenth);
    // w[4] is the fifth window opened and holds number 5, so 5 becomes the only free number.
    Destroy(w[4]);
    EXPECT_EQ(GetFreeWindowNumber(), 5);
}

TEST_F(NumberedWindowTest, AnswersTheWindowListQuery)
{
    TNumberedWindow* w = Open();
    auto* plain = new TWindow(TRect(5, 5, 30, 12), "Plain", 0);
    TProgram::DeskTop->Insert(plain);
    // The numbered window answers the query with itself; a plain TWindow leaves it unanswered.
    EXPECT_EQ(Message(w, evBroadcast, cmWindowListQuery, nullptr), w);
    EXPECT_EQ(Message(plain, evBroadcast, cmWindowListQuery, nullptr), nullptr);
}

}  // namespace
