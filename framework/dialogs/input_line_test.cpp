// Screen tests of the input line: editing keys, selection, scrolling, mouse, data.
#include "framework/dialogs/input_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "framework/core/screen.h"
#include "framework/dialogs/check_boxes.h"
#include "framework/testing/dialog_fixture.h"

namespace {

using namespace dlgcolor;

// The line's state as text with markers: "|" the cursor, "[" "]" the selection.
std::string Marked(const TInputLine& l)
{
    std::string s;
    const bool sel = l.SelStart < l.SelEnd;
    for (int i = 0; i <= static_cast<int>(l.Data.size()); ++i) {
        if (sel && i == l.SelEnd) s += ']';
        if (i == l.CurPos) s += '|';
        if (sel && i == l.SelStart) s += '[';
        if (i < static_cast<int>(l.Data.size())) s += l.Data[i];
    }
    return s;
}

void SetMarked(TInputLine& l, std::string_view m)
{
    l.Data.clear();
    l.SelStart = l.SelEnd = 0;
    for (char c : m) {
        const int at = static_cast<int>(l.Data.size());
        if (c == '|')
            l.CurPos = at;
        else if (c == '[')
            l.SelStart = at;
        else if (c == ']')
            l.SelEnd = at;
        else
            l.Data += c;
    }
    l.FirstPos = 0;
    l.DrawView();
}

class InputLineTest : public DialogScreenTest {
protected:
    TDialog* D = nullptr;
    TInputLine* Line = nullptr;
    TCheckBoxes* Other = nullptr;

    void SetUp() override
    {
        D = new TDialog(TRect(0, 0, 40, 8), "");
        Line = new TInputLine(TRect(2, 2, 12, 3), 20);  // shows 8 characters
        D->Insert(Line);
        Other = new TCheckBoxes(TRect(2, 4, 20, 5), {"~A~ndere"});
        D->Insert(Other);
        Open(D);
    }
    // The ten cells of the line.
    std::string Cells() const { return Text(Line, 0, 0, 10); }
};

TEST_F(InputLineTest, TypingShowsTheTextAndPlacesTheCursor)
{
    ASSERT_TRUE(Line->GetState(sfFocused));
    Type("Gr\x81\xE1" "e");
    EXPECT_EQ(Line->Data, "Gr\x81\xE1" "e");
    EXPECT_EQ(Cells(), " Gr\x81\xE1" "e    ");
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Attr(Line, x, 0), InputNormal) << x;
    EXPECT_TRUE(TScreen::Cursor.Visible);
    EXPECT_EQ(TScreen::Cursor.Where, Line->MakeGlobal({6, 0}));
    EXPECT_FALSE(TScreen::Cursor.Block);

    // Receiving the focus selects everything, shown in the selection colour.
    Keys({kbTab, kbTab});
    EXPECT_EQ(Marked(*Line), "|[Gr\x81\xE1" "e]");
    EXPECT_EQ(Attr(Line, 0, 0), InputNormal);
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(Attr(Line, x, 0), InputSelected) << x;
    EXPECT_EQ(Attr(Line, 6, 0), InputNormal);
    // Without the focus the selection is not shown.
    Keys({kbTab});
    EXPECT_EQ(Attr(Line, 1, 0), InputNormal);
    Keys({kbTab});
    // Typing replaces the selection.
    Type("X");
    EXPECT_EQ(Marked(*Line), "X|");
}

TEST_F(InputLineTest, EditingKeys)
{
    struct Key {
        uint16_t code;
        uint16_t shift = 0;
    };
    struct Case {
        const char* before;
        std::vector<Key> keys;
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {"ab|cd", {{kbLeft}}, "", "a|bcd"},
        {"|abcd", {{kbLeft}}, "", "|abcd"},
        {"ab|cd", {{kbRight}}, "", "abc|d"},
        {"abcd|", {{kbRight}}, "", "abcd|"},
        {"ab|cd", {{kbHome}}, "", "|abcd"},
        {"ab|cd", {{kbEnd}}, "", "abcd|"},
        {"ab|cd", {{kbCtrlS}}, "", "a|bcd"},
        {"ab|cd", {{kbCtrlD}}, "", "abc|d"},
        {"ab|cd", {{kbCtrlG}}, "", "ab|d"},
        {"ab|cd", {{kbBack}}, "", "a|cd"},
        {"|abcd", {{kbBack}}, "", "|abcd"},
        {"[ab]|cd", {{kbBack}}, "", "|cd"},
        {"ab|cd", {{kbDel}}, "", "ab|d"},
        {"abcd|", {{kbDel}}, "", "abcd|"},
        {"a|[bc]d", {{kbDel}}, "", "a|d"},
        {"ab|cd", {{kbCtrlY}}, "", "|"},
        {"ab|cd", {}, "XY", "abXY|cd"},
        {"a[bc]|d", {}, "X", "aX|d"},
        {"[ab]|cd", {{kbLeft}}, "", "a|bcd"},
        {"ab|cd", {{kbLeft, kbLeftShift}}, "", "a|[b]cd"},
        {"ab|cd", {{kbLeft, kbLeftShift}, {kbLeft, kbRightShift}}, "", "|[ab]cd"},
        {"ab|cd", {{kbRight, kbLeftShift}}, "", "ab[c]|d"},
        {"ab|cd", {{kbEnd, kbLeftShift}}, "", "ab[cd]|"},
        {"ab|cd", {{kbHome, kbLeftShift}}, "", "|[ab]cd"},
        {"ab|cd", {{kbRight, kbLeftShift}, {kbRight, kbLeftShift}, {kbLeft, kbLeftShift}}, "", "ab[c]|d"},
        {"a|[bc]d", {{kbRight, kbLeftShift}}, "", "ab|[c]d"},
        {"ab|cd", {{kbIns}}, "X", "abX|d"},
        {"abcd|", {{kbIns}}, "X", "abcdX|"},
        {"ab|cd", {{kbIns}, {kbIns}}, "X", "abX|cd"},
        {"ab|cd", {{kbEnter}, {kbEsc}}, "", "ab|cd"},  // the dialog's keys
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        Line->Focus();
        Line->SetState(sfCursorIns, false);
        SetMarked(*Line, c.before);
        for (const Key& k : c.keys) Backend.PushKey(k.code, k.shift);
        Backend.PushText(c.typed);
        Pump(App);
        EXPECT_EQ(Marked(*Line), c.after);
    }
}

TEST_F(InputLineTest, InsShowsTheOverwriteModeAsABlockCursor)
{
    Keys({kbIns});
    EXPECT_TRUE(Line->GetState(sfCursorIns));
    EXPECT_TRUE(TScreen::Cursor.Block);
    Keys({kbIns});
    EXPECT_FALSE(TScreen::Cursor.Block);
}

TEST_F(InputLineTest, OverwritingReplacesASelectionWhole)
{
    Keys({kbIns});
    SetMarked(*Line, "a[bc]|d");
    Type("X");
    EXPECT_EQ(Marked(*Line), "aX|d");
    Type("Y");  // without a selection the character under the cursor goes
    EXPECT_EQ(Marked(*Line), "aXY|");
}

TEST_F(InputLineTest, StopsAtMaxLen)
{
    Type("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(Line->Data, "abcdefghijklmnopqrst");
    Keys({kbHome, kbIns});
    Type("XY");  // overwriting still works on a full line
    EXPECT_EQ(Line->Data, "XYcdefghijklmnopqrst");
}

// A paste inserts its first line in place of the selection, without its control
// characters, as much as fits; the rest of the paste (its Enter too) presses nothing.
TEST_F(InputLineTest, PasteInsertsItsFirstLine)
{
    const struct {
        const char* before;
        const char* pasted;
        const char* after;
    } cases[] = {
        {"ab|cd", "XY", "abXY|cd"},
        {"a[bc]|d", "X\tY\x1bZ\r\nmehr\r", "aXYZ|d"},
        {"ab|", "\nzweite Zeile", "ab|"},
        {"0123456789|012345", "abcdefgh", "0123456789abcd|012345"},
        {"|", "\x84\x94\x81", "\x84\x94\x81|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        Line->Focus();
        SetMarked(*Line, c.before);
        Backend.PushPaste(c.pasted);
        Pump(App);
        EXPECT_EQ(Marked(*Line), c.after);
    }
    // Overwrite mode: a paste still inserts.
    Keys({kbIns});
    SetMarked(*Line, "ab|cd");
    Backend.PushPaste("X");
    Pump(App);
    EXPECT_EQ(Marked(*Line), "abX|cd");
}

TEST_F(InputLineTest, ScrollsWhenTheTextIsWiderThanTheView)
{
    Type("abcdefghijkl");
    // The cursor stays in view: the last eight characters and the left arrow.
    EXPECT_EQ(Line->FirstPos, 4);
    EXPECT_EQ(Cells(), "\x11" "efghijkl ");
    EXPECT_EQ(Attr(Line, 0, 0), InputArrows);
    EXPECT_EQ(TScreen::Cursor.Where, Line->MakeGlobal({9, 0}));

    Keys({kbHome});
    EXPECT_EQ(Cells(), " abcdefgh\x10");
    EXPECT_EQ(Attr(Line, 9, 0), InputArrows);
    EXPECT_EQ(TScreen::Cursor.Where, Line->MakeGlobal({1, 0}));
    // The cursor may stand on the last cell; one step further the text scrolls.
    Keys({kbRight, kbRight, kbRight, kbRight, kbRight, kbRight, kbRight, kbRight});
    EXPECT_EQ(Line->FirstPos, 0);
    EXPECT_EQ(TScreen::Cursor.Where, Line->MakeGlobal({9, 0}));
    Keys({kbRight});
    EXPECT_EQ(Line->FirstPos, 1);
    EXPECT_EQ(Cells(), "\x11" "bcdefghi\x10");
    Keys({kbEnd});
    EXPECT_EQ(Line->FirstPos, 4);
    // Deleting backwards keeps the text scrolled as far as it can.
    Keys({kbBack});
    EXPECT_EQ(Line->FirstPos, 3);
    EXPECT_EQ(Cells(), "\x11" "defghijk ");

    // Without the focus only the right arrow shows.
    Keys({kbHome, kbTab});
    EXPECT_EQ(Cells(), " abcdefgh\x10");
}

TEST_F(InputLineTest, MouseClickDragAndDoubleClick)
{
    Type("Hallo Welt");
    Keys({kbHome});
    Click(Line, {3, 0});
    EXPECT_EQ(Marked(*Line), "Ha|llo Welt");
    Drag(Line, {2, 0}, {6, 0});
    EXPECT_EQ(Marked(*Line), "H[allo]| Welt");
    EXPECT_EQ(Attr(Line, 2, 0), InputSelected);
    EXPECT_EQ(Attr(Line, 6, 0), InputNormal);
    DoubleClick(Line, {4, 0});
    EXPECT_EQ(Marked(*Line), "|[Hallo Welt]");

    // A press on an arrow scrolls.
    Keys({kbHome});
    Click(Line, {9, 0});
    EXPECT_EQ(Line->FirstPos, 1);
    Click(Line, {0, 0});
    EXPECT_EQ(Line->FirstPos, 0);
    Click(Line, {0, 0});  // nothing more on the left: places the cursor at the start
    EXPECT_EQ(Marked(*Line), "|Hallo Welt");

    // A click from elsewhere focuses the line and places the cursor at once.
    Keys({kbTab});
    Click(Line, {5, 0});
    EXPECT_TRUE(Line->GetState(sfFocused));
    EXPECT_EQ(Marked(*Line), "Hall|o Welt");
}

TEST_F(InputLineTest, DraggingPastTheEdgeScrollsWhileTheButtonIsHeld)
{
    Type("abcdefghijklmnopqrst");
    Keys({kbHome});
    // Pressed on "b", dragged onto the right arrow and held there: the text scrolls to its
    // end and the selection follows the mouse.
    Backend.PushMouse(evMouseDown, Line->MakeGlobal({2, 0}));
    Backend.PushMouse(evMouseMove, Line->MakeGlobal({9, 0}));
    Backend.PushDelay(2000);
    Backend.PushMouse(evMouseUp, Line->MakeGlobal({9, 0}));
    Pump(App);
    EXPECT_EQ(Line->FirstPos, 12);
    EXPECT_EQ(Marked(*Line), "a[bcdefghijklmnopqrst]|");
    EXPECT_EQ(Cells(), "\x11" "mnopqrst ");
}

TEST_F(InputLineTest, DataRecordIsANulTerminatedStringOfMaxLenPlusOne)
{
    EXPECT_EQ(Line->DataSize(), 21u);
    char rec[21];
    std::memset(rec, 'x', sizeof rec);
    std::memcpy(rec, "Suchtext", 9);
    Line->SetData(rec);
    EXPECT_EQ(Marked(*Line), "|[Suchtext]");
    EXPECT_EQ(Cells(), " Suchtext ");

    // A record without a NUL within MaxLen is cut there.
    std::memset(rec, 'y', sizeof rec);
    Line->SetData(rec);
    EXPECT_EQ(Line->Data, std::string(20, 'y'));

    char out[22];
    std::memset(out, '#', sizeof out);
    Line->Data = "abc";
    Line->GetData(out);
    EXPECT_STREQ(out, "abc");
    for (int i = 3; i < 21; ++i) EXPECT_EQ(out[i], '\0') << i;
    EXPECT_EQ(out[21], '#');  // nothing past the record
}

}  // namespace
