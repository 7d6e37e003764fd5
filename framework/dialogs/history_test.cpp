// The history lists, and screen tests of the history button with its drop-down window.
#include "framework/dialogs/history.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/event_queue.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/history_list.h"
#include "framework/dialogs/history_viewer.h"
#include "framework/dialogs/history_window.h"
#include "framework/dialogs/input_line.h"
#include "framework/testing/dialog_fixture.h"

namespace {

std::vector<std::string> List(uint8_t id)
{
    std::vector<std::string> v;
    for (int i = 0; i < HistoryCount(id); ++i) v.push_back(HistoryStr(id, i));
    return v;
}

using Strings = std::vector<std::string>;

class HistoryListTest : public ::testing::Test {
protected:
    void SetUp() override { ClearHistory(); }
    void TearDown() override
    {
        HistorySize = 1024;
        ClearHistory();
    }
};

TEST_F(HistoryListTest, NewestFirstDuplicatesMovedToTheFrontListsApart)
{
    HistoryAdd(10, "suchen");
    HistoryAdd(10, "finden");
    HistoryAdd(11, "ersetzen");
    HistoryAdd(10, "");
    HistoryAdd(10, "suchen");
    EXPECT_EQ(List(10), (Strings{"suchen", "finden"}));
    EXPECT_EQ(List(11), (Strings{"ersetzen"}));
    EXPECT_EQ(HistoryCount(12), 0);
    EXPECT_EQ(HistoryStr(10, 2), "");
    EXPECT_EQ(HistoryStr(10, -1), "");
    // Equal means equal bytes: case counts.
    HistoryAdd(10, "Suchen");
    EXPECT_EQ(List(10), (Strings{"Suchen", "suchen", "finden"}));
    ClearHistory();
    EXPECT_EQ(HistoryCount(10), 0);
    EXPECT_EQ(HistoryCount(11), 0);
}

TEST_F(HistoryListTest, AFullStoreDropsTheOldestStringsOfAllLists)
{
    HistorySize = 20;      // each string costs its length plus 3
    HistoryAdd(1, "aaaa");  // 7
    HistoryAdd(2, "bbbb");  // 14
    HistoryAdd(1, "cccc");  // 21: "aaaa" goes
    EXPECT_EQ(List(1), (Strings{"cccc"}));
    EXPECT_EQ(List(2), (Strings{"bbbb"}));
    HistoryAdd(1, "dddddddddddd");  // 15: only room beside nothing else
    EXPECT_EQ(List(1), (Strings{"dddddddddddd"}));
    EXPECT_EQ(HistoryCount(2), 0);
    // Too long for the whole store: not kept, and the rest stays.
    HistoryAdd(2, std::string(30, 'x'));
    EXPECT_EQ(HistoryCount(2), 0);
    EXPECT_EQ(HistoryCount(1), 1);

    HistorySize = 1024;
    HistoryAdd(3, std::string(400, 'y'));
    EXPECT_EQ(HistoryStr(3, 0), std::string(kMaxHistoryString, 'y'));
}

// A dialog with an input line (at most 20 characters) and its history button, list 5,
// and a button to move the focus to.
class HistoryTest : public DialogScreenTest {
protected:
    void SetUp() override
    {
        ClearHistory();
        Dlg = new TRecordingDialog(TRect(0, 0, 40, 14), "Verlauf");
        Line = new TInputLine(TRect(3, 3, 30, 4), 20);
        Dlg->Insert(Line);
        Button = new THistory(TRect(30, 3, 33, 4), Line, 5);
        Dlg->Insert(Button);
        Ok = new TButton(TRect(3, 10, 13, 12), "O~K~", cmOK, bfDefault);
        Dlg->Insert(Ok);
        Open(Dlg);
    }
    void TearDown() override
    {
        Backend.OnIdle = nullptr;
        ClearHistory();
    }

    // Runs look the first time the program waits with nothing left to handle (a modal
    // window is then open).
    void WhenWaiting(std::function<void()> look)
    {
        auto done = std::make_shared<bool>(false);
        Backend.OnIdle = [done, look](THeadlessBackend&) {
            if (*done || TEventQueue::HasEvent() || TProgram::Pending.What != evNothing) return;
            *done = true;
            look();
        };
    }

    TRecordingDialog* Dlg = nullptr;
    TInputLine* Line = nullptr;
    THistory* Button = nullptr;
    TButton* Ok = nullptr;
};

TEST_F(HistoryTest, ButtonShowsItsArrowInTheHistoryColours)
{
    EXPECT_EQ(Char(Button, 0, 0), 0xDB);
    EXPECT_EQ(Char(Button, 1, 0), 0x19);
    EXPECT_EQ(Char(Button, 2, 0), 0xDB);
    EXPECT_EQ(Attr(Button, 0, 0), 0x72);  // entry 54: the sides
    EXPECT_EQ(Attr(Button, 1, 0), 0x20);  // entry 53: the arrow
    EXPECT_EQ(Attr(Button, 2, 0), 0x72);
}

TEST_F(HistoryTest, DownOpensTheListNewestFirstAndEnterCopiesTheChosenString)
{
    HistoryAdd(5, "eins");
    HistoryAdd(5, "zwei");
    Type("drei");
    std::vector<std::string> rows;
    uint8_t firstAttr = 0, focusedAttr = 0;
    WhenWaiting([&] {
        // The window covers the line from the row above it: its first list row is the
        // line's row, one column right of the line's start.
        for (int y = 0; y < 4; ++y) rows.push_back(Text(Line, 0, y, 6));
        firstAttr = Attr(Line, 0, 0);
        focusedAttr = Attr(Line, 0, 1);
        Backend.PushKey(kbEnter);
    });
    Keys({kbDown});
    EXPECT_EQ(rows, (Strings{" drei ", " zwei ", " eins ", "      "}));
    EXPECT_EQ(firstAttr, 0x1F);    // entry 50: the window's normal text
    EXPECT_EQ(focusedAttr, 0x2F);  // entry 51: the focused string
    // The second string was focused: the line's text before is the first.
    EXPECT_EQ(Line->Data, "zwei");
    EXPECT_EQ(Line->SelEnd, 4);
    EXPECT_EQ(Text(Line, 1, 0, 5), "zwei ");
    EXPECT_EQ(List(5), (Strings{"drei", "zwei", "eins"}));
    EXPECT_EQ(Dlg->Current, Line);
    EXPECT_FALSE(ScreenContains(" eins "));  // the window is gone
}

TEST_F(HistoryTest, ChosenStringsAreNotRepeatedAndEscKeepsTheLine)
{
    HistoryAdd(5, "eins");
    HistoryAdd(5, "zwei");
    WhenWaiting([&] { Backend.PushKey(kbEnter); });
    Keys({kbDown});  // the empty line records nothing; "eins" is focused
    ASSERT_EQ(Line->Data, "eins");
    EXPECT_EQ(List(5), (Strings{"zwei", "eins"}));

    // Opening again records "eins" once, at the front.
    int count = -1;
    WhenWaiting([&] {
        count = HistoryCount(5);
        Backend.PushKey(kbDown);
        Backend.PushKey(kbEsc);
    });
    Keys({kbDown});
    EXPECT_EQ(count, 2);
    EXPECT_EQ(List(5), (Strings{"eins", "zwei"}));
    EXPECT_EQ(Line->Data, "eins");
}

TEST_F(HistoryTest, AClickOnTheButtonAndADoubleClickInTheListChoose)
{
    HistoryAdd(5, "eins");
    HistoryAdd(5, "zwei");
    HistoryAdd(5, "drei");
    Keys({kbTab});  // the focus on "O~K~": the click gives it back to the line
    ASSERT_EQ(Dlg->Current, Ok);
    WhenWaiting([&] {
        const TPoint third = Line->MakeGlobal({2, 2});
        for (int i = 0; i < 2; ++i) {
            Backend.PushMouse(evMouseDown, third);
            Backend.PushMouse(evMouseUp, third);
        }
    });
    Click(Button, {1, 0});
    EXPECT_EQ(Line->Data, "eins");
    EXPECT_EQ(Dlg->Current, Line);
}

TEST_F(HistoryTest, TheLineIsRecordedWhenItLosesTheFocusAndOnRequest)
{
    Type("erster");
    Keys({kbTab});
    EXPECT_EQ(List(5), (Strings{"erster"}));

    Keys({kbShiftTab});
    Type("zweiter");
    Message(Dlg, evBroadcast, cmRecordHistory, nullptr);
    EXPECT_EQ(List(5), (Strings{"zweiter", "erster"}));
}

TEST_F(HistoryTest, ClosingAModalDialogRecordsItsLine)
{
    auto* d = new TDialog(TRect(0, 0, 40, 8), "Suchen");
    auto* line = new TInputLine(TRect(3, 2, 30, 3), 20);
    d->Insert(line);
    d->Insert(new THistory(TRect(30, 2, 33, 3), line, 10));
    d->Insert(new TButton(TRect(3, 5, 13, 7), "O~K~", cmOK, bfDefault));
    d->SelectNext(false);
    Backend.PushText("gesucht");
    Backend.PushKey(kbEnter);
    EXPECT_EQ(TProgram::DeskTop->ExecView(d), cmOK);
    delete d;
    EXPECT_EQ(List(10), (Strings{"gesucht"}));
}

TEST_F(HistoryTest, ALongChosenStringIsCutToTheLinesLength)
{
    HistoryAdd(5, std::string(40, 'w'));
    HistoryAdd(5, "kurz");
    Type("x");
    WhenWaiting([&] {
        Backend.PushKey(kbDown);  // to the long string
        Backend.PushKey(kbEnter);
    });
    Keys({kbDown});
    EXPECT_EQ(Line->Data, std::string(20, 'w'));
}

}  // namespace
