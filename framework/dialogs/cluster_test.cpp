// Screen tests of check boxes and radio buttons (the cluster behaviour they share).
#include "framework/dialogs/cluster.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/screen.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/check_boxes.h"
#include "framework/dialogs/input_line.h"
#include "framework/dialogs/radio_buttons.h"
#include "framework/testing/dialog_fixture.h"

namespace {

using namespace dlgcolor;

// Three items in two rows: "Eins" and "Zwei" in the first column, "Drei" at column 10.
template <class C>
class ClusterTest : public DialogScreenTest {
protected:
    TRecordingDialog* D = nullptr;
    C* Cluster = nullptr;
    TInputLine* Input = nullptr;
    TButton* Button = nullptr;

    void SetUp() override
    {
        D = new TRecordingDialog(TRect(0, 0, 40, 10), "");
        Cluster = new C(TRect(2, 2, 30, 4), {"~E~ins", "~Z~wei", "~D~rei"});
        D->Insert(Cluster);
        Input = new TInputLine(TRect(2, 5, 20, 6), 10);
        D->Insert(Input);
        Button = new TButton(TRect(2, 7, 12, 9), "O~K~", cmOK, bfNormal);
        D->Insert(Button);
        Open(D);
    }
    uint16_t Data()
    {
        uint16_t v = 0xFFFF;
        Cluster->GetData(&v);
        return v;
    }
};

using CheckBoxesTest = ClusterTest<TCheckBoxes>;
using RadioButtonsTest = ClusterTest<TRadioButtons>;

TEST_F(CheckBoxesTest, DrawsItemsInColumnsWithTheirMarksAndColours)
{
    ASSERT_TRUE(Cluster->GetState(sfFocused));
    Cluster->Value = 0x0004;
    Cluster->DrawView();
    EXPECT_EQ(Text(Cluster, 0, 0, 20), " [ ] Eins  [X] Drei ");
    EXPECT_EQ(Text(Cluster, 0, 1, 20), " [ ] Zwei           ");
    // The item with the cursor is highlighted up to the next column.
    EXPECT_EQ(Attr(Cluster, 0, 0), ClusterSelected);
    EXPECT_EQ(Attr(Cluster, 6, 0), ClusterSelected);
    EXPECT_EQ(Attr(Cluster, 5, 0), ClusterShortcut);
    EXPECT_EQ(Attr(Cluster, 9, 0), ClusterSelected);
    EXPECT_EQ(Attr(Cluster, 10, 0), ClusterNormal);
    EXPECT_EQ(Attr(Cluster, 15, 0), ClusterShortcut);
    EXPECT_EQ(Attr(Cluster, 1, 1), ClusterNormal);
    EXPECT_EQ(TScreen::Cursor.Where, Cluster->MakeGlobal({2, 0}));

    // Without the focus no item is highlighted.
    Keys({kbTab});
    EXPECT_EQ(Attr(Cluster, 6, 0), ClusterNormal);

    Cluster->SetButtonState(0x2, false);
    for (int x : {1, 5, 6}) EXPECT_EQ(Attr(Cluster, x, 1), ClusterDisabled) << x;
}

TEST_F(CheckBoxesTest, KeysMoveTheCursorAndToggleItems)
{
    struct Case {
        const char* name;
        uint16_t key;
        int sel;
        uint16_t value;
    };
    // Applied one after another, starting on "Eins" with nothing marked.
    const Case steps[] = {
        {"Space toggles the item", 0x3920, 0, 0x1},
        {"Down", kbDown, 1, 0x1},
        {"Space again", 0x3920, 1, 0x3},
        {"Down wraps to the first item", kbDown, 2, 0x3},
        {"Down past the end", kbDown, 0, 0x3},
        {"Up wraps backwards", kbUp, 2, 0x3},
        {"Left goes to the same row one column back", kbLeft, 0, 0x3},
        {"Left from the first item goes to the last", kbLeft, 2, 0x3},
        {"Right past the last column goes to the next row", kbRight, 1, 0x3},
        {"Ctrl-E is Up", kbCtrlE, 0, 0x3},
        {"Right moves a column on", kbRight, 2, 0x3},
        {"the plain hot key of an item while the cluster is focused", 0x1265, 0, 0x2},
        {"Alt+hot key", kbAltD, 2, 0x6},
    };
    for (const Case& c : steps) {
        SCOPED_TRACE(c.name);
        Keys({c.key});
        EXPECT_EQ(Cluster->Sel, c.sel);
        EXPECT_EQ(Cluster->Value, c.value);
        EXPECT_EQ(TScreen::Cursor.Where, Cluster->MakeGlobal({c.sel == 2 ? 12 : 2, c.sel == 1 ? 1 : 0}));
    }
    EXPECT_EQ(Text(Cluster, 0, 0, 20), " [ ] Eins  [X] Drei ");
    EXPECT_EQ(Text(Cluster, 0, 1, 20), " [X] Zwei           ");
}

TEST_F(CheckBoxesTest, HotKeysFromOtherControls)
{
    Keys({kbTab});  // to the input line, which takes plain letters
    Type("z");
    EXPECT_EQ(Input->Data, "z");
    EXPECT_EQ(Cluster->Value, 0);
    Keys({kbAltZ});
    EXPECT_TRUE(Cluster->GetState(sfFocused));
    EXPECT_EQ(Cluster->Sel, 1);
    EXPECT_EQ(Cluster->Value, 0x2);
    Keys({kbTab, kbTab});  // to the button, which takes none
    Type("e");
    EXPECT_TRUE(Cluster->GetState(sfFocused));
    EXPECT_EQ(Cluster->Value, 0x3);
    EXPECT_TRUE(D->Commands.empty());
}

TEST_F(CheckBoxesTest, ArrowsAndSpaceAreTheFocusedControlsOnly)
{
    // The cluster sees every key before and after the focused control, but moves and
    // presses only while focused itself.
    Keys({kbTab});
    Keys({kbDown, kbUp, kbRight, kbLeft});
    Type(" ");
    EXPECT_EQ(Cluster->Sel, 0);
    EXPECT_EQ(Cluster->Value, 0);
    EXPECT_EQ(Input->Data, " ");
    Keys({kbTab});  // to the button, which takes Space
    EXPECT_TRUE(Button->GetState(sfFocused));
    Keys({kbDown});
    Type(" ");
    EXPECT_EQ(Cluster->Sel, 0);
    EXPECT_EQ(Cluster->Value, 0);
    EXPECT_EQ(D->Commands, std::vector<uint16_t>{cmOK});
}

TEST_F(CheckBoxesTest, MouseClickTogglesTheItemUnderIt)
{
    Keys({kbTab});
    Click(Cluster, {14, 0});  // on the text of "Drei"
    EXPECT_TRUE(Cluster->GetState(sfFocused));
    EXPECT_EQ(Cluster->Sel, 2);
    EXPECT_EQ(Cluster->Value, 0x4);
    Click(Cluster, {1, 1});
    EXPECT_EQ(Cluster->Value, 0x6);
    // Released elsewhere: no change.
    Drag(Cluster, {1, 1}, {1, 0});
    EXPECT_EQ(Cluster->Value, 0x6);
    // Where no item is (below "Drei"): nothing.
    Click(Cluster, {12, 1});
    EXPECT_EQ(Cluster->Value, 0x6);
    EXPECT_EQ(Cluster->Sel, 1);
}

TEST_F(CheckBoxesTest, DataKeepsTheBitsWithoutItems)
{
    EXPECT_EQ(Cluster->DataSize(), sizeof(uint16_t));
    const uint16_t in = 0x8105;
    Cluster->SetData(&in);
    EXPECT_EQ(Text(Cluster, 0, 0, 20), " [X] Eins  [X] Drei ");
    Keys({kbDown, 0x3920});
    EXPECT_EQ(Data(), 0x8107);
}

TEST_F(CheckBoxesTest, DisabledItemsAreSkipped)
{
    Cluster->SetButtonState(0x2, false);
    Keys({kbDown});
    EXPECT_EQ(Cluster->Sel, 2);
    Keys({kbAltZ});
    Click(Cluster, {6, 1});
    EXPECT_EQ(Cluster->Value, 0);
    EXPECT_EQ(Cluster->Sel, 2);
    // With every item disabled the cluster cannot be reached.
    Cluster->SetButtonState(0x7, false);
    Keys({kbTab, kbTab, kbTab});
    EXPECT_TRUE(Input->GetState(sfFocused));
    Cluster->SetButtonState(0x1, true);
    Keys({kbShiftTab});
    EXPECT_TRUE(Cluster->GetState(sfFocused));
}

TEST_F(RadioButtonsTest, ExactlyOneItemIsOn)
{
    EXPECT_EQ(Text(Cluster, 0, 0, 20), " (\x07) Eins  ( ) Drei ");
    EXPECT_EQ(Text(Cluster, 0, 1, 20), " ( ) Zwei           ");
    Keys({kbDown});  // moving the cursor turns the item on
    EXPECT_EQ(Cluster->Value, 1);
    Keys({0x3920});
    EXPECT_EQ(Cluster->Value, 1);
    EXPECT_EQ(Text(Cluster, 0, 0, 20), " ( ) Eins  ( ) Drei ");
    EXPECT_EQ(Text(Cluster, 0, 1, 20), " (\x07) Zwei           ");
    Keys({kbAltD});
    EXPECT_EQ(Cluster->Value, 2);
    Click(Cluster, {3, 0});
    EXPECT_EQ(Cluster->Value, 0);
    EXPECT_EQ(Data(), 0);

    // Loading a value puts the cursor on it; a value without an item marks nothing.
    const uint16_t two = 2;
    Cluster->SetData(&two);
    EXPECT_EQ(Cluster->Sel, 2);
    EXPECT_EQ(TScreen::Cursor.Where, Cluster->MakeGlobal({12, 0}));
    const uint16_t seven = 7;
    Cluster->SetData(&seven);
    EXPECT_EQ(Data(), 7);
    EXPECT_EQ(Text(Cluster, 0, 0, 20), " ( ) Eins  ( ) Drei ");
    EXPECT_GE(Cluster->Sel, 0);
    EXPECT_LT(Cluster->Sel, 3);

    // Each item can have its own help context.
    Cluster->HelpCtx = 100;
    EXPECT_EQ(Cluster->GetHelpCtx(), 100 + Cluster->Sel);
}

TEST(ClusterLayout, ColumnsAreAsWideAsTheirLongestItem)
{
    struct Probe : TCheckBoxes {
        using TCheckBoxes::TCheckBoxes;
        using TCluster::Column;
        using TCluster::FindSel;
    };
    // Column 0 holds "a" and "lang" (4 wide), column 1 "b" and "c", column 2 "d".
    Probe p(TRect(0, 0, 40, 2), {"~a~", "lang", "b", "c", "d"});
    EXPECT_EQ(p.Column(1), 0);
    EXPECT_EQ(p.Column(2), 10);
    EXPECT_EQ(p.Column(4), 17);
    EXPECT_EQ(p.FindSel({9, 1}), 1);
    EXPECT_EQ(p.FindSel({10, 1}), 3);
    EXPECT_EQ(p.FindSel({30, 0}), 4);
    EXPECT_EQ(p.FindSel({30, 1}), -1);
    EXPECT_EQ(p.FindSel({0, 2}), -1);
}

}  // namespace
