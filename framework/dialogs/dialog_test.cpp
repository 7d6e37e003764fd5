// Screen tests of dialogs with buttons and labels, and of whole dialogs run modally.
#include "framework/dialogs/dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/event_queue.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/check_boxes.h"
#include "framework/dialogs/input_line.h"
#include "framework/dialogs/label.h"
#include "framework/dialogs/radio_buttons.h"
#include "framework/testing/dialog_fixture.h"

namespace {

using namespace dlgcolor;

// The find dialog's layout: a labelled input line, two check boxes, "O~K~" (default)
// and "Abbruch".
struct TFindDialog {
    TRecordingDialog* Dialog;
    TInputLine* Input;
    TLabel* Label;
    TCheckBoxes* Boxes;
    TButton* Ok;
    TButton* Cancel;
};

TFindDialog MakeFindDialog()
{
    TFindDialog f;
    f.Dialog = new TRecordingDialog(TRect(0, 0, 38, 12), "Suchen");
    f.Dialog->Options |= ofCentered;
    f.Input = new TInputLine(TRect(3, 3, 32, 4), 80);
    f.Dialog->Insert(f.Input);
    f.Label = new TLabel(TRect(2, 2, 15, 3), "~S~uchtext", f.Input);
    f.Dialog->Insert(f.Label);
    f.Boxes = new TCheckBoxes(TRect(3, 5, 35, 7), {"~G~ro\xE1/klein unterscheiden", "Nur ganze ~W~\x94rter"});
    f.Dialog->Insert(f.Boxes);
    f.Ok = new TButton(TRect(10, 9, 22, 11), "O~K~", cmOK, bfDefault);
    f.Dialog->Insert(f.Ok);
    f.Cancel = new TButton(TRect(22, 9, 34, 11), "Abbruch", cmCancel, bfNormal);
    f.Dialog->Insert(f.Cancel);
    return f;
}

#pragma pack(push, 1)
struct TFindRecord {
    char Text[81];
    uint16_t Options;
};
#pragma pack(pop)
static_assert(sizeof(TFindRecord) == 83);

// A packed member read by value (a reference to it would be misaligned).
uint16_t OptionsOf(const TFindRecord& r) { return r.Options; }

using DialogTest = DialogScreenTest;

TEST_F(DialogTest, IsCentredAndDrawnInTheDialogColours)
{
    TFindDialog f = MakeFindDialog();
    Open(f.Dialog);
    // Centred on the desktop, which starts on row 1.
    EXPECT_EQ(f.Dialog->Origin, (TPoint{21, 5}));
    const TView* d = f.Dialog;
    EXPECT_EQ(Text(d, 0, 0, 5), "\xC9\xCD[\xFE]");
    EXPECT_EQ(Text(d, 14, 0, 10), "\xCD Suchen \xCD");
    EXPECT_EQ(Attr(d, 0, 0), Background);
    EXPECT_EQ(Attr(d, 3, 0), FrameIcons);
    EXPECT_EQ(Attr(d, 16, 0), Background);
    EXPECT_EQ(Char(d, 37, 11), 0xBC);
    EXPECT_EQ(Char(d, 1, 1), ' ');
    EXPECT_EQ(Attr(d, 1, 1), Background);
    // A dialog has no zoom icon and no resize corner.
    EXPECT_EQ(Text(d, 32, 0, 6), "\xCD\xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(Text(d, 35, 11, 3), "\xCD\xCD\xBC");

    // Passive behind another window: single lines in the passive colour.
    auto* other = new TDialog(TRect(0, 0, 10, 5), "");
    TProgram::DeskTop->Insert(other);
    EXPECT_EQ(Char(d, 0, 11), 0xC0);
    EXPECT_EQ(Attr(d, 0, 11), FramePassive);
}

TEST_F(DialogTest, ButtonsShowTheirRoleAndShadow)
{
    TFindDialog f = MakeFindDialog();
    Open(f.Dialog);
    // The input line has the focus, so "O~K~" is the default button.
    const TView* ok = f.Ok;
    EXPECT_EQ(Text(ok, 0, 0, 12), std::string("     OK    ") + "\xDC");
    EXPECT_EQ(Attr(ok, 1, 0), ButtonDefault);
    EXPECT_EQ(Attr(ok, 5, 0), ButtonDefault);
    EXPECT_EQ(Attr(ok, 6, 0), ButtonShortcut);
    EXPECT_EQ(Attr(ok, 0, 0), ButtonShadow);
    EXPECT_EQ(Attr(ok, 11, 0), ButtonShadow);
    EXPECT_EQ(Text(ok, 0, 1, 12), std::string("  ") + std::string(10, '\xDF'));
    EXPECT_EQ(Attr(ok, 2, 1), ButtonShadow);
    const TView* cancel = f.Cancel;
    EXPECT_EQ(Text(cancel, 2, 0, 7), "Abbruch");
    EXPECT_EQ(Attr(cancel, 2, 0), ButtonNormal);

    // Focusing "Abbruch" makes it the default and "O~K~" a normal button.
    Keys({kbTab, kbTab, kbTab});
    ASSERT_TRUE(f.Cancel->GetState(sfFocused));
    EXPECT_TRUE(f.Cancel->AmDefault);
    EXPECT_FALSE(f.Ok->AmDefault);
    EXPECT_EQ(Attr(cancel, 2, 0), ButtonSelected);
    EXPECT_EQ(Attr(ok, 5, 0), ButtonNormal);
    EXPECT_EQ(Attr(ok, 6, 0), ButtonShortcut);
    // Leaving it gives the role back.
    Keys({kbTab});
    EXPECT_FALSE(f.Cancel->AmDefault);
    EXPECT_TRUE(f.Ok->AmDefault);

    // A taller button: the title in the row above the middle, a full shadow column.
    auto* tall = new TButton(TRect(2, 1, 10, 5), "~H~ilfe", cmHelp, bfLeftJust);
    f.Dialog->Insert(tall);
    EXPECT_EQ(Text(tall, 0, 1, 8), std::string("  Hilfe") + "\xDB");
    EXPECT_EQ(Char(tall, 7, 0), 0xDC);
    EXPECT_EQ(Char(tall, 7, 2), 0xDB);
    EXPECT_EQ(Text(tall, 0, 3, 8), std::string("  ") + std::string(6, '\xDF'));
}

TEST_F(DialogTest, TabOrderFollowsInsertionAndSkipsWhatCannotBeSelected)
{
    TFindDialog f = MakeFindDialog();
    f.Cancel->Options &= static_cast<uint16_t>(~ofSelectable);
    Open(f.Dialog);
    EXPECT_TRUE(f.Input->GetState(sfFocused));
    Keys({kbTab});
    EXPECT_TRUE(f.Boxes->GetState(sfFocused));
    Keys({kbTab});
    EXPECT_TRUE(f.Ok->GetState(sfFocused));
    Keys({kbTab});  // past the label and the unselectable button, round to the start
    EXPECT_TRUE(f.Input->GetState(sfFocused));
    Keys({kbShiftTab});
    EXPECT_TRUE(f.Ok->GetState(sfFocused));
    // An unselectable button still works by mouse, without taking the focus.
    Click(f.Cancel, {3, 0});
    EXPECT_TRUE(f.Ok->GetState(sfFocused));
    EXPECT_EQ(f.Dialog->Commands.back(), cmCancel);
}

TEST_F(DialogTest, ModalRunTransfersThePackedRecord)
{
    TFindRecord rec{};
    std::strcpy(rec.Text, "alt");
    rec.Options = 0x0104;  // bits without a check box stay as they are

    TFindDialog f = MakeFindDialog();
    f.Dialog->SelectNext(false);
    EXPECT_EQ(f.Dialog->DataSize(), sizeof(TFindRecord));
    Backend.PushText("neu");   // replaces the text, selected when the dialog opens
    Backend.PushKey(kbAltG);   // toggles bit 0
    Backend.PushKey(kbEnter);  // the default button
    EXPECT_EQ(App.ExecuteDialog(f.Dialog, &rec), cmOK);
    EXPECT_STREQ(rec.Text, "neu");
    EXPECT_EQ(OptionsOf(rec), 0x0105);

    // Cancelled: the record stays as it was.
    f = MakeFindDialog();
    f.Dialog->SelectNext(false);
    Backend.PushText("anders");
    Backend.PushKey(kbAltW);
    Backend.PushKey(kbEsc);
    EXPECT_EQ(App.ExecuteDialog(f.Dialog, &rec), cmCancel);
    EXPECT_STREQ(rec.Text, "neu");
    EXPECT_EQ(OptionsOf(rec), 0x0105);
}

TEST_F(DialogTest, ModalDialogEndsWithTheCommandOfThePressedButton)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> keys;
        uint16_t result;
    };
    const Case cases[] = {
        {"Enter presses the default button", {kbEnter}, cmOK},
        {"Esc cancels", {kbEsc}, cmCancel},
        {"Enter on a focused normal button presses it", {kbTab, kbTab, kbTab, kbEnter}, cmCancel},
        {"Space presses the focused button", {kbTab, kbTab, kbTab, 0x3920}, cmCancel},
        {"Alt+hot key from the input line", {kbAltL}, cmNo},
        {"a letter is typed into the focused input line, not a hot key", {0x266C, kbEnter}, cmOK},
        {"a plain hot key when the focused control takes no characters", {kbTab, 0x266C}, cmNo},
        {"a disabled default button ignores Enter", {0xFFFF, kbEnter, kbEsc}, cmCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFindDialog f = MakeFindDialog();
        auto* del = new TButton(TRect(2, 9, 10, 11), "~L~\x94schen", cmNo, bfNormal);
        f.Dialog->Insert(del);
        f.Dialog->SelectNext(false);
        const bool disableOk = !c.keys.empty() && c.keys.front() == 0xFFFF;
        if (disableOk) {
            TView::DisableCommand(cmOK);
            Message(f.Dialog, evBroadcast, cmCommandSetChanged, nullptr);
        }
        for (uint16_t k : c.keys)
            if (k != 0xFFFF) Backend.PushKey(k);
        EXPECT_EQ(App.ExecuteDialog(f.Dialog, nullptr), c.result);
        if (disableOk) TView::EnableCommand(cmOK);
        EXPECT_EQ(Backend.QueuedEvents(), 0u);
        EXPECT_FALSE(TEventQueue::HasEvent());
        Pump(App);
    }
}

// A paste goes to the focused input line, its first line only: its line end is no Enter.
// Where nothing with a text has the focus, the paste is dropped whole: its letters press
// no button and tick no box, its line end presses no default button.
TEST_F(DialogTest, PasteGoesToTheFocusedInputLineOrNowhere)
{
    TFindRecord rec{};
    TFindDialog f = MakeFindDialog();
    f.Dialog->Insert(new TButton(TRect(2, 9, 10, 11), "~L~\x94schen", cmNo, bfNormal));
    f.Dialog->SelectNext(false);
    Backend.PushPaste("eins\r\nl zwei\r");
    Backend.PushKey(kbEnter);
    EXPECT_EQ(App.ExecuteDialog(f.Dialog, &rec), cmOK);
    EXPECT_STREQ(rec.Text, "eins");

    f = MakeFindDialog();
    f.Dialog->Insert(new TButton(TRect(2, 9, 10, 11), "~L~\x94schen", cmNo, bfNormal));
    f.Dialog->SelectNext(false);
    Backend.PushKey(kbTab);  // to the check boxes
    Backend.PushPaste("lgw\r ");
    Backend.PushText("w");  // typed after the paste: a key again, it ticks "Nur ganze Wörter"
    Backend.PushKey(kbEnter);
    rec = TFindRecord{};
    EXPECT_EQ(App.ExecuteDialog(f.Dialog, &rec), cmOK);
    EXPECT_EQ(OptionsOf(rec), 0x0002);
}

TEST_F(DialogTest, CancellingNeedsNoConsentOfTheControls)
{
    // A control that will not let the dialog end with OK (an invalid entry, say).
    struct TRefusing : TView {
        TRefusing(const TRect& r, std::vector<uint16_t>* asked) : TView(r), Asked(asked) {}
        std::vector<uint16_t>* Asked;
        bool Valid(uint16_t command) override
        {
            Asked->push_back(command);
            return command != cmOK;
        }
    };
    std::vector<uint16_t> asked;
    TFindDialog f = MakeFindDialog();
    f.Dialog->Insert(new TRefusing(TRect(1, 1, 2, 2), &asked));
    f.Dialog->SelectNext(false);
    Backend.PushKey(kbEnter);  // refused: the dialog goes on
    Backend.PushKey(kbEsc);
    EXPECT_EQ(App.ExecuteDialog(f.Dialog, nullptr), cmCancel);
    EXPECT_EQ(asked, (std::vector<uint16_t>{cmValid, cmOK}));
}

TEST_F(DialogTest, ButtonFollowsTheStateOfItsCommand)
{
    auto* d = new TRecordingDialog(TRect(0, 0, 30, 8), "");
    auto* b = new TButton(TRect(2, 2, 14, 4), "~Z~oom", cmZoom, bfNormal);
    // cmZoom is disabled while no zoomable window is selected.
    EXPECT_TRUE(b->GetState(sfDisabled));
    d->Insert(b);
    auto* other = new TButton(TRect(15, 2, 27, 4), "O~K~", cmOK, bfNormal);
    d->Insert(other);
    Open(d);
    EXPECT_EQ(Attr(b, 3, 0), ButtonDisabled);
    EXPECT_EQ(Attr(b, 4, 0), ButtonDisabled);  // no shortcut colour while disabled
    Keys({kbAltZ});
    Click(b, {3, 0});
    EXPECT_TRUE(d->Commands.empty());

    TView::EnableCommand(cmZoom);
    Pump(App);  // the idle pass tells every view of the change
    EXPECT_FALSE(b->GetState(sfDisabled));
    EXPECT_EQ(Attr(b, 3, 0), ButtonNormal);
    Keys({kbAltZ});
    ASSERT_EQ(d->Commands.size(), 1u);
    EXPECT_EQ(d->Commands[0], cmZoom);
    TView::DisableCommand(cmZoom);
}

TEST_F(DialogTest, MouseClickPressesOnReleaseOverTheFace)
{
    auto* d = new TRecordingDialog(TRect(0, 0, 30, 8), "");
    d->Insert(new TInputLine(TRect(2, 5, 20, 6), 10));  // keeps the focus
    auto* b = new TButton(TRect(2, 2, 14, 4), "O~K~", cmOK, bfNormal);
    d->Insert(b);
    Open(d);
    Click(b, {0, 0});   // the shadow column
    Click(b, {5, 1});   // the shadow row
    EXPECT_TRUE(d->Commands.empty());
    Drag(b, {5, 0}, {20, 0});  // pressed, then released away from it
    EXPECT_TRUE(d->Commands.empty());

    // While held down the face moves right and the shadow vanishes.
    Backend.PushMouse(evMouseDown, b->MakeGlobal({5, 0}));
    bool seenDown = false;
    Backend.OnIdle = [&](THeadlessBackend& be) {
        // Only once the press has been fetched and the button tracks the mouse.
        if (seenDown || TEventQueue::MouseButtons == 0) return;
        seenDown = true;
        EXPECT_EQ(Text(b, 0, 0, 12), "      OK    ");
        EXPECT_EQ(Attr(b, 1, 0), ButtonShadow);
        EXPECT_EQ(Attr(b, 2, 0), ButtonNormal);
        EXPECT_EQ(Text(b, 0, 1, 12), std::string(12, ' '));
        be.PushMouse(evMouseUp, b->MakeGlobal({5, 0}));
    };
    Pump(App);
    Backend.OnIdle = nullptr;
    EXPECT_TRUE(seenDown);
    EXPECT_EQ(Text(b, 0, 0, 12), std::string("     OK    ") + "\xDC");
    ASSERT_EQ(d->Commands.size(), 1u);
    EXPECT_EQ(d->Commands[0], cmOK);
    EXPECT_FALSE(b->GetState(sfFocused));  // a click does not take the focus

    auto* grab = new TButton(TRect(15, 2, 27, 4), "~G~rab", 200, bfGrabFocus);
    d->Insert(grab);
    d->SelectNext(false);
    Click(grab, {3, 0});
    EXPECT_TRUE(grab->GetState(sfFocused));
    EXPECT_EQ(d->Commands.back(), 200);
}

TEST_F(DialogTest, BroadcastButtonSendsItselfToItsOwner)
{
    auto* d = new TRecordingDialog(TRect(0, 0, 30, 8), "");
    auto* b = new TButton(TRect(2, 2, 7, 4), "7", 100, bfBroadcast);
    b->Options &= static_cast<uint16_t>(~ofSelectable);
    d->Insert(b);
    Open(d);
    Click(b, {2, 0});
    EXPECT_TRUE(d->Broadcasted(100, b));
    EXPECT_TRUE(d->Commands.empty());
}

TEST_F(DialogTest, LabelFocusesItsLinkAndLightsWithIt)
{
    TFindDialog f = MakeFindDialog();
    Open(f.Dialog);
    const TView* l = f.Label;
    EXPECT_EQ(Text(l, 0, 0, 13), " Suchtext    ");
    // Lit while the input line has the focus.
    EXPECT_EQ(Attr(l, 0, 0), LabelLight);
    EXPECT_EQ(Attr(l, 1, 0), LabelShortcut);
    EXPECT_EQ(Attr(l, 2, 0), LabelLight);
    Keys({kbTab});
    EXPECT_EQ(Attr(l, 2, 0), LabelNormal);
    EXPECT_EQ(Attr(l, 1, 0), LabelShortcut);

    Keys({kbAltS});
    EXPECT_TRUE(f.Input->GetState(sfFocused));
    Keys({kbTab});
    Click(f.Label, {4, 0});
    EXPECT_TRUE(f.Input->GetState(sfFocused));
    EXPECT_EQ(Attr(l, 2, 0), LabelLight);
    // The plain letter works where the focused control takes no characters.
    Keys({kbTab});
    Type("s");
    EXPECT_TRUE(f.Input->GetState(sfFocused));
    // ... but is typed where it does.
    Type("s");
    EXPECT_EQ(f.Input->Data, "s");
}

TEST_F(DialogTest, EmptyTitlesAndZeroSizeViewsAreHarmless)
{
    auto* d = new TRecordingDialog(TRect(0, 0, 20, 6), "");
    d->Insert(new TButton(TRect(1, 1, 1, 1), "", cmOK, bfDefault));
    d->Insert(new TButton(TRect(2, 1, 10, 3), "", cmCancel, bfNormal));
    d->Insert(new TLabel(TRect(1, 3, 1, 4), "~", nullptr));
    d->Insert(new TLabel(TRect(2, 3, 12, 4), "", nullptr));
    d->Insert(new TInputLine(TRect(2, 4, 2, 5), 0));
    d->Insert(new TCheckBoxes(TRect(12, 1, 18, 1), {"~a~"}));
    d->Insert(new TRadioButtons(TRect(12, 2, 18, 4), {}));
    Open(d);
    EXPECT_EQ(Text(d, 0, 0, 20), "\xC9\xCD[\xFE]" + std::string(14, '\xCD') + "\xBB");
    Keys({kbTab, kbTab, kbTab, kbTab, 0x3920, kbDown, kbRight, kbAltA, kbEnter});
    Click(d, {3, 2});
    Click(d, {13, 2});
    EXPECT_FALSE(d->Commands.empty());
}

}  // namespace
