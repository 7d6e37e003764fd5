#include "dialogs/tracking_scroll_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "framework/views/window.h"

namespace {

// A window that records every value its bar announces while it changes.
class ObservedWindow : public TWindow {
public:
    using TWindow::TWindow;
    std::vector<int> seen;
    void HandleEvent(TEvent& event) override
    {
        if (event.What == evBroadcast && event.Command == cmScrollBarChanged)
            seen.push_back(static_cast<TScrollBar*>(event.InfoPtr)->Value);
        TWindow::HandleEvent(event);
    }
};

class TrackingScrollBarTest : public ::testing::Test {
protected:
    TTestScreen screen;
    std::unique_ptr<TApplication> app = std::make_unique<TApplication>();
    ObservedWindow* window = nullptr;
    TTrackingScrollBar* bar = nullptr;

    // A vertical bar of `length` cells at window column 30, rows 1.., range 0..max.
    void MakeBar(int length, int max)
    {
        window = new ObservedWindow(TRect(0, 0, 40, length + 2), "T", 0);
        TProgram::DeskTop->Insert(window);
        bar = new TTrackingScrollBar(TRect(30, 1, 31, 1 + length));
        window->Insert(bar);
        bar->SetParams(0, 0, max, 1, 1);
        window->seen.clear();
    }
    TPoint BarCell(int i) const { return bar->MakeGlobal({0, i}); }
};

TEST_F(TrackingScrollBarTest, DraggingTheThumbMovesTheValueLive)
{
    MakeBar(12, 100);  // positions 1..10 along the bar
    ASSERT_EQ(bar->GetPos(), 1);
    screen.Backend.PushMouse(evMouseDown, BarCell(1));
    screen.Backend.PushMouse(evMouseMove, BarCell(4), mbLeftButton);
    screen.Backend.PushMouse(evMouseMove, BarCell(10), mbLeftButton);
    screen.Backend.PushMouse(evMouseUp, BarCell(10));
    Pump(*app);
    // ((I-1) * 100 + 4) / 9: I=4 gives 33, I=10 gives 100, each announced at once.
    EXPECT_EQ(window->seen, (std::vector<int>{33, 100}));
    EXPECT_EQ(bar->Value, 100);
}

TEST_F(TrackingScrollBarTest, DraggedOutOfTheBarTheValueComesBack)
{
    MakeBar(12, 100);
    bar->SetValue(50);
    window->seen.clear();
    const int thumb = bar->GetPos();
    screen.Backend.PushMouse(evMouseDown, BarCell(thumb));
    screen.Backend.PushMouse(evMouseMove, BarCell(9), mbLeftButton);
    TPoint away = BarCell(9);
    away.X += 2;  // two cells beside the bar: outside the grown extent
    screen.Backend.PushMouse(evMouseMove, away, mbLeftButton);
    TPoint near = BarCell(3);
    near.X += 1;  // one cell beside it still counts
    screen.Backend.PushMouse(evMouseMove, near, mbLeftButton);
    screen.Backend.PushMouse(evMouseUp, near);
    Pump(*app);
    // The press itself already sets the value of the thumb's cell by the formula (56).
    EXPECT_EQ(window->seen, (std::vector<int>{56, 89, 50, 22}));
}

TEST_F(TrackingScrollBarTest, ThreeCellBarAndClicksBesideTheThumb)
{
    MakeBar(3, 10);
    screen.Backend.PushMouse(evMouseDown, BarCell(1));
    screen.Backend.PushMouse(evMouseMove, BarCell(2), mbLeftButton);
    screen.Backend.PushMouse(evMouseUp, BarCell(2));
    Pump(*app);
    EXPECT_EQ(bar->Value, 0);
    EXPECT_TRUE(window->seen.empty());

    // A click on an arrow is the framework's: one step.
    MakeBar(12, 100);
    screen.Backend.PushMouse(evMouseDown, BarCell(11));
    screen.Backend.PushMouse(evMouseUp, BarCell(11));
    Pump(*app);
    EXPECT_EQ(bar->Value, 1);
}

}  // namespace
