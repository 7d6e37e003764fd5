#include "app/windows/window_list.h"

#include <gtest/gtest.h>

#include "framework/core/screen.h"
#include "framework/dialogs/dialog.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "framework/views/scroll_bar.h"
#include "windows/color_static_text.h"
#include "windows/numbered_window.h"

namespace {

// A window that hides instead of closing, as the clipboard's window does.
class HidingWindow : public TNumberedWindow {
public:
    using TNumberedWindow::TNumberedWindow;
    void Close() override { Hide(); }
};

class WindowListTest : public ::testing::Test {
protected:
    TTestScreen screen;
    std::unique_ptr<TApplication> app = std::make_unique<TShownApplication>();

    template <class W = TNumberedWindow>
    W* Open(const char* title, bool visible = true)
    {
        auto* w = new W(TRect(0, 0, 40, 12), title, GetFreeWindowNumber());
        if (!visible) w->Hide();
        TProgram::DeskTop->Insert(w);
        return w;
    }
    void Keys(std::initializer_list<uint16_t> keys)
    {
        for (uint16_t k : keys) screen.Backend.PushKey(k);
    }
};

TEST_F(WindowListTest, ListsNumberedWindowsFrontToBackAndOkSelects)
{
    TNumberedWindow* clip = Open<HidingWindow>("Zwischenablage", false);
    TNumberedWindow* a = Open("/tmp/a.txt");
    TNumberedWindow* b = Open("");
    auto* plain = new TWindow(TRect(0, 0, 20, 8), "Kein Editor", 0);
    TProgram::DeskTop->Insert(plain);

    // The list holds b, a and the hidden window, front to back (the plain window does not
    // answer the query). Down twice to the hidden one, then O~k~: it comes to the front,
    // visible and selected.
    Keys({kbDown, kbDown, kbEnter});
    ShowWindowList();
    EXPECT_EQ(TProgram::DeskTop->Current, clip);
    EXPECT_TRUE(clip->GetState(sfVisible));
    EXPECT_EQ(TProgram::DeskTop->First(), clip);
    EXPECT_TRUE(a->GetState(sfVisible));
    EXPECT_TRUE(b->GetState(sfVisible));
}

TEST_F(WindowListTest, EntriesShowTitlesAndUnbenanntForEmptyOnes)
{
    Open("/tmp/a.txt");
    Open("");
    auto* bar = new TScrollBar(TRect(36, 3, 37, 13));
    auto* list = new TWindowListBox(TRect(3, 3, 36, 13), bar);
    EXPECT_EQ(list->Range, 2);
    // Each with its number; the front window first.
    EXPECT_EQ(list->GetText(0, 30), "2 Unbenannt");
    EXPECT_EQ(list->GetText(1, 30), "1 /tmp/a.txt");
    EXPECT_EQ(list->GetText(1, 6), "1 /tmp");
    TWindow* focused = nullptr;
    list->GetData(&focused);
    EXPECT_EQ(focused, TProgram::DeskTop->First());
    Destroy(list);
    Destroy(bar);
}

TEST_F(WindowListTest, DeleteClosesTheChosenWindowAndCancelDoesNothing)
{
    TNumberedWindow* clip = Open<HidingWindow>("Zwischenablage");
    TNumberedWindow* a = Open("a");
    // "~L~öschen" by its hot key on the front entry (a): a closes.
    Keys({kbAltL});
    ShowWindowList();
    EXPECT_EQ(TProgram::DeskTop->Current, clip);
    // On the clipboard-like window it only hides.
    Keys({kbAltL});
    ShowWindowList();
    EXPECT_FALSE(clip->GetState(sfVisible));
    EXPECT_EQ(UsedWindowNumbers, 1 << 1);
    (void)a;
    Keys({kbEsc});
    ShowWindowList();
    EXPECT_FALSE(clip->GetState(sfVisible));
}

TEST_F(WindowListTest, DoubleClickRaisesTheWindowAtOnce)
{
    TNumberedWindow* a = Open("a");
    TNumberedWindow* b = Open("b");
    ASSERT_EQ(TProgram::DeskTop->Current, b);
    // The dialog is 51x15, centred on the 80x23 desktop: (14, 4); the list starts at
    // dialog (3, 3), the second entry on its second row.
    const TPoint second = {14 + 5, 1 + 4 + 3 + 1};
    screen.Backend.PushMouse(evMouseDown, second);
    screen.Backend.PushMouse(evMouseUp, second);
    screen.Backend.PushMouse(evMouseDown, second);
    screen.Backend.PushMouse(evMouseUp, second);
    ShowWindowList();
    EXPECT_EQ(TProgram::DeskTop->Current, a);
}

TEST_F(WindowListTest, EmptyListIsDisabledAndOkDoesNothing)
{
    Keys({kbEnter});
    ShowWindowList();
    EXPECT_EQ(TProgram::DeskTop->Current, nullptr);
    auto* list = new TWindowListBox(TRect(3, 3, 36, 13), nullptr);
    EXPECT_TRUE(list->GetState(sfDisabled));
    TWindow* w = reinterpret_cast<TWindow*>(1);
    list->GetData(&w);
    EXPECT_EQ(w, nullptr);
    Destroy(list);
}

TEST_F(WindowListTest, ColorStaticTextUsesItsAttributeOnColourDisplaysOnly)
{
    auto* d = new TDialog(TRect(0, 0, 30, 8), "Info");
    auto* text = new TColorStaticText(TRect(2, 2, 28, 4), "\x03" "Kalix", 0x71);
    d->Insert(text);
    TProgram::DeskTop->Insert(d);
    const TPoint k = text->MakeGlobal({0, 0});
    const int x = k.X + (26 - 5) / 2;
    EXPECT_EQ(ScreenChar(x, k.Y), 'K');
    EXPECT_EQ(ScreenAttr(x, k.Y), 0x71);
    EXPECT_EQ(ScreenAttr(k.X, k.Y), 0x71);  // the blanks of the line too

    app->SetScreenMode(smMono);
    EXPECT_EQ(text->GetTextAttribute(), text->GetColor(1));
    EXPECT_NE(ScreenAttr(x, k.Y), 0x71);
    app->SetScreenMode(smCO80);
    EXPECT_EQ(ScreenAttr(x, k.Y), 0x71);
}

}  // namespace
