/*
 * Tests for the headless backend. Each test drives it the way the program would: it pushes input
 * or pauses, collects events through Wait, flushes a TScreenBuffer and reads the shown cells back
 * with Text and Cell. The tests cover only-changed-cell flushing, suspend and resume, resizes
 * reported by the next Wait, the fake clock and its local time, the OnIdle hook, and the abort on
 * a starved queue.
 */
#include "framework/platform/headless_backend.h"

#include <gtest/gtest.h>

#include "framework/core/keys.h"

namespace {

// Casting each char to uint8_t keeps bytes above 0x7F, such as 0x84, as byte values in the cell.
void Put(TScreenBuffer& s, int x, int y, const std::string& text, uint8_t attr = 0x1F)
{
    for (size_t i = 0; i < text.size(); ++i)
        s.At(x + static_cast<int>(i), y) = {static_cast<uint8_t>(text[i]), attr};
}

// Wraps Wait with a fresh deque, copies the events into a vector and hands back the resize flag
// only when asked.
std::vector<TEvent> Take(THeadlessBackend& b, int timeoutMs, bool* resizedOut = nullptr)
{
    std::deque<TEvent> out;
    bool resized = false;
    b.Wait(timeoutMs, out, resized);
    if (resizedOut) *resizedOut = resized;
    return {out.begin(), out.end()};
}

TEST(HeadlessBackend, FlushShowsOnlyChangedCellsAndAllAfterResume)
{
    THeadlessBackend b(20, 3);
    EXPECT_EQ(b.ScreenSize(), (TPoint{20, 3}));
    TScreenBuffer s;
    s.Resize(20, 3);
    Put(s, 2, 1, "Datei \x84");
    b.Flush(s, TCursorState{{4, 1}, true, true});
    // The seven bytes start at column 2 and fill columns 2 to 8, so the 20-wide row is 2 spaces,
    // the text and 11 spaces.
    EXPECT_EQ(b.Text(1), std::string("  Datei \x84") + std::string(11, ' '));
    EXPECT_EQ(b.Cell(8, 1).Char, 0x84);
    EXPECT_EQ(b.Cell(8, 1).Attr, 0x1F);
    // A cell that Put never touched is expected to arrive with attribute 0x07.
    EXPECT_EQ(b.Cell(0, 0).Attr, 0x07);
    EXPECT_EQ(b.Cursor().Where, (TPoint{4, 1}));
    EXPECT_TRUE(b.Cursor().Visible);
    EXPECT_TRUE(b.Cursor().Block);
    EXPECT_FALSE(s.AnyChanged());

    // A cell the buffer does not report changed is not sent, as on a terminal.
    s.At(0, 0).Char = 'X';
    // MarkShown clears the change marks, so the 'X' at (0,0) never goes out and only 'Y' is seen:
    // " Y".
    s.MarkShown();
    s.At(1, 0).Char = 'Y';
    b.Flush(s, TCursorState{});
    EXPECT_EQ(b.Text(0).substr(0, 2), " Y");
    EXPECT_FALSE(b.Cursor().Visible);

    // While suspended nothing is shown; after Resume every cell is sent again.
    b.Suspend();
    // The repeated Suspend is counted once, so SuspendCount stays 1.
    b.Suspend();
    EXPECT_TRUE(b.Suspended());
    s.At(2, 0).Char = 'Z';
    b.Flush(s, TCursorState{});
    EXPECT_EQ(b.Text(0).substr(0, 3), " Y ");
    b.Resume();
    b.Flush(s, TCursorState{});
    EXPECT_EQ(b.Text(0).substr(0, 3), "XYZ");
    // Four flushes are counted, including the one made while suspended.
    EXPECT_EQ(b.FlushCount(), 4);
    EXPECT_EQ(b.SuspendCount(), 1);
    EXPECT_EQ(b.ResumeCount(), 1);

    // Outside the screen: blank cells and empty rows.
    EXPECT_EQ(b.Cell(20, 0).Char, ' ');
    EXPECT_EQ(b.Cell(-1, 0).Char, ' ');
    EXPECT_EQ(b.Text(3), "");
}

TEST(HeadlessBackend, SetSizeIsReportedOnceByTheNextWait)
{
    THeadlessBackend b;
    EXPECT_EQ(b.ScreenSize(), (TPoint{80, 25}));
    bool resized = true;
    b.PushKey(kbF1);
    // The queued key lets Wait return at once and confirms that no resize is pending.
    Take(b, 0, &resized);
    EXPECT_FALSE(resized);

    b.SetSize(100, 30);
    EXPECT_EQ(b.ScreenSize(), (TPoint{100, 30}));
    std::deque<TEvent> out;
    // With nothing queued, the pending resize alone makes the unlimited wait return true.
    EXPECT_TRUE(b.Wait(-1, out, resized));
    EXPECT_TRUE(resized);
    EXPECT_TRUE(out.empty());
    b.PushKey(kbF1);
    Take(b, 0, &resized);
    EXPECT_FALSE(resized);

    // A buffer larger than the screen is cut to it.
    b.SetSize(4, 1);
    TScreenBuffer s;
    s.Resize(10, 2);
    Put(s, 0, 0, "abcdefgh");
    b.Flush(s, TCursorState{});
    // The 10x2 buffer is cut to the 4x1 screen, so only "abcd" shows.
    EXPECT_EQ(b.Text(0), "abcd");
}

TEST(HeadlessBackend, QueuedInputArrivesInOrder)
{
    THeadlessBackend b;
    b.PushKey(kbF3);
    b.PushText("a\x84\r\x14");
    b.PushMouse(evMouseDown, {3, 4}, mbRightButton, kbLeftShift);
    TEvent cmd = TEvent::Message(evCommand, 123);
    b.PushEvent(cmd);
    // The four text bytes give four events: 1 + 4 + 1 + 1 = 7.
    EXPECT_EQ(b.QueuedEvents(), 7u);

    const auto ev = Take(b, -1);
    ASSERT_EQ(ev.size(), 7u);
    EXPECT_EQ(ev[0].KeyCode, kbF3);
    // A key code holds the scan code in its high byte and the character in its low byte: 'a' is
    // scan 0x1E, and Ctrl-T (0x14) is 0x1414 with Ctrl set.
    EXPECT_EQ(ev[1].KeyCode, 0x1E61);
    EXPECT_EQ(ev[2].KeyCode, 0x0084);
    EXPECT_EQ(ev[3].KeyCode, kbEnter);
    EXPECT_EQ(ev[4].KeyCode, 0x1414);
    EXPECT_EQ(ev[4].ShiftState, kbCtrlShift);
    EXPECT_EQ(ev[5].What, evMouseDown);
    EXPECT_EQ(ev[5].Where, (TPoint{3, 4}));
    EXPECT_EQ(ev[5].Buttons, mbRightButton);
    EXPECT_EQ(ev[5].ShiftState, kbLeftShift);
    EXPECT_EQ(ev[6].What, evCommand);
    EXPECT_EQ(ev[6].Command, 123);
    EXPECT_EQ(b.QueuedEvents(), 0u);
}

TEST(HeadlessBackend, ClockMovesOnlyWhenWaitingIdleOrTold)
{
    THeadlessBackend b;
    const uint64_t t0 = b.NowMs();
    b.PushKey(kbF1);
    Take(b, 500);  // an event: no waiting
    EXPECT_EQ(b.NowMs(), t0);
    Take(b, 500);  // idle: the whole timeout passes
    EXPECT_EQ(b.NowMs(), t0 + 500);
    // Waits with timeout 0 or -1 on an empty queue leave the clock where it is.
    Take(b, 0);
    Take(b, -1);
    EXPECT_EQ(b.NowMs(), t0 + 500);
    b.AdvanceMs(25);
    EXPECT_EQ(b.NowMs(), t0 + 525);
}

TEST(HeadlessBackend, PausesSeparateEventsInFakeTime)
{
    THeadlessBackend b;
    const uint64_t t0 = b.NowMs();
    b.PushMouse(evMouseDown, {1, 1});
    b.PushMouse(evMouseUp, {1, 1}, 0);
    b.PushDelay(300);
    b.PushMouse(evMouseDown, {1, 1});
    EXPECT_EQ(b.QueuedEvents(), 3u);

    // A wait stops at a pause, so only the two events before it come back.
    auto ev = Take(b, 100);
    ASSERT_EQ(ev.size(), 2u);  // the events before the pause
    EXPECT_EQ(b.NowMs(), t0);
    EXPECT_TRUE(Take(b, 100).empty());  // a third of the pause
    EXPECT_EQ(b.NowMs(), t0 + 100);
    EXPECT_TRUE(Take(b, 150).empty());
    EXPECT_EQ(b.NowMs(), t0 + 250);
    // Only the 50 ms left of the pause pass, so the clock ends at t0 + 300, not t0 + 350.
    ev = Take(b, 100);  // the rest of the pause, then the event
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].What, evMouseDown);
    EXPECT_EQ(b.NowMs(), t0 + 300);

    b.PushDelay(1000);
    b.PushKey(kbEnter);
    ev = Take(b, -1);  // an unlimited wait sits out the whole pause
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(b.NowMs(), t0 + 1300);
}

TEST(HeadlessBackend, OnIdlePushesWhenTheQueueRunsDry)
{
    THeadlessBackend b;
    int calls = 0;
    // The hook runs only when the queue is empty; the third call pushes nothing, so that wait
    // returns empty.
    b.OnIdle = [&](THeadlessBackend& backend) {
        if (++calls <= 2) backend.PushKey(kbF10);
    };
    b.PushKey(kbF1);
    EXPECT_EQ(Take(b, -1)[0].KeyCode, kbF1);
    EXPECT_EQ(calls, 0);  // not asked while something was queued
    EXPECT_EQ(Take(b, -1)[0].KeyCode, kbF10);
    EXPECT_EQ(Take(b, -1)[0].KeyCode, kbF10);
    EXPECT_TRUE(Take(b, -1).empty());
    EXPECT_EQ(calls, 3);
}

TEST(HeadlessBackend, LocalTimeFollowsTheFakeClock)
{
    THeadlessBackend b;
    TLocalTime t;
    t.Year = 1999;
    t.Month = 12;
    t.Day = 31;
    t.DayOfWeek = 5;
    t.Hour = 23;
    t.Minute = 59;
    t.Second = 58;
    t.Hundredths = 50;
    b.SetTime(t);
    TLocalTime now = b.LocalTime();
    EXPECT_EQ(now.Year, 1999);
    EXPECT_EQ(now.Second, 58);
    EXPECT_EQ(now.Hundredths, 50);
    EXPECT_EQ(now.DayOfWeek, 5);

    // 23:59:58.50 plus 2000 ms rolls over to 00:00:00.50 on 2000-01-01, and day of week 5 becomes
    // 6.
    b.AdvanceMs(2000);
    now = b.LocalTime();
    EXPECT_EQ(now.Year, 2000);
    EXPECT_EQ(now.Month, 1);
    EXPECT_EQ(now.Day, 1);
    EXPECT_EQ(now.DayOfWeek, 6);  // a Saturday
    EXPECT_EQ(now.Hour, 0);
    EXPECT_EQ(now.Minute, 0);
    EXPECT_EQ(now.Second, 0);
    EXPECT_EQ(now.Hundredths, 50);

    // 59 days after January 1 is 31 January days plus 28, which lands on February 29; (6 + 59) mod
    // 7 gives day of week 2.
    b.AdvanceMs(59ULL * 24 * 3600 * 1000);  // past the leap day
    now = b.LocalTime();
    EXPECT_EQ(now.Month, 2);
    EXPECT_EQ(now.Day, 29);
    EXPECT_EQ(now.DayOfWeek, 2);
}

TEST(HeadlessBackendDeathTest, StarvedQueueAbortsLoudly)
{
    // An unlimited wait on an empty queue, repeated one past the limit, must abort with this
    // message.
    EXPECT_DEATH(
        {
            THeadlessBackend b;
            std::deque<TEvent> out;
            bool resized = false;
            for (int i = 0; i < THeadlessBackend::kStarvationLimit + 1; ++i) b.Wait(-1, out, resized);
        },
        "headless event queue starved");

    // A push in between starts the count anew.
    THeadlessBackend b;
    std::deque<TEvent> out;
    bool resized = false;
    // Waits with a timeout are counted as idle waits too.
    for (int i = 0; i < THeadlessBackend::kStarvationLimit - 1; ++i) b.Wait(10, out, resized);
    EXPECT_EQ(b.IdleWaits(), THeadlessBackend::kStarvationLimit - 1);
    b.PushKey(kbEsc);
    EXPECT_EQ(b.IdleWaits(), 0);
    // The first wait takes the Esc and the rest run idle; out is never cleared, so it holds
    // exactly that one event.
    for (int i = 0; i < THeadlessBackend::kStarvationLimit - 1; ++i) b.Wait(10, out, resized);
    EXPECT_EQ(out.size(), 1u);
}

}  // namespace
