// Screen tests of the framework core: drawing and clipping, palettes, focus, modal
// execution, window management by keyboard and mouse, tiling, the event queue's mouse
// timing.
#include <gtest/gtest.h>

#include "framework/core/event_queue.h"
#include "framework/core/screen.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/background.h"
#include "framework/views/desktop.h"
#include "framework/views/frame.h"
#include "framework/views/window.h"

namespace {

// Screen rows: the desktop covers rows 1..23 of the 80x25 screen.
constexpr int kDeskTop = 1;

class FrameworkTest : public ::testing::Test {
protected:
    TTestScreen screen;
    std::unique_ptr<TApplication> app = std::make_unique<TShownApplication>();

    TWindow* AddWindow(TRect bounds, const char* title, int number = wnNoNumber)
    {
        auto* w = new TWindow(bounds, title, number);
        w->Options |= ofTileable;
        TProgram::DeskTop->Insert(w);
        return w;
    }
    void Key(uint16_t key, uint16_t shift = 0) { screen.Backend.PushKey(key, shift); }
    void Command(uint16_t command) { screen.Backend.PushEvent(TEvent::Message(evCommand, command)); }
    void Pump() { ::Pump(*app); }
    TView* CurrentWindow() { return TProgram::DeskTop->Current; }
};

TEST_F(FrameworkTest, BackgroundAndOverlappingWindowsAreClipped)
{
    EXPECT_EQ(ScreenChar(0, kDeskTop), 0xB0);
    EXPECT_EQ(ScreenAttr(0, kDeskTop), 0x71);  // default palette entry 1

    TWindow* back = AddWindow(TRect(0, 0, 30, 10), "Hinten");
    TWindow* front = AddWindow(TRect(10, 5, 40, 15), "Vorn");
    ASSERT_EQ(CurrentWindow(), front);

    // The front window's active frame: double lines in the active frame colour.
    EXPECT_EQ(ScreenChar(10, kDeskTop + 5), 0xC9);
    EXPECT_EQ(ScreenAttr(10, kDeskTop + 5), 0x1F);
    // The back window is passive: single lines in the passive frame colour.
    EXPECT_EQ(ScreenChar(0, kDeskTop), 0xDA);
    EXPECT_EQ(ScreenAttr(0, kDeskTop), 0x17);
    // Where they overlap, the front window wins: its frame fills the interior with blanks.
    EXPECT_EQ(ScreenChar(20, kDeskTop + 8), ' ');
    EXPECT_EQ(ScreenAttr(20, kDeskTop + 8), 0x1F);
    // The back window's right frame shows above the front window only.
    EXPECT_EQ(ScreenChar(29, kDeskTop + 3), 0xB3);
    EXPECT_NE(ScreenChar(29, kDeskTop + 7), 0xB3);
    // Titles are centred in the top frame line.
    EXPECT_NE(ScreenRow(kDeskTop + 5).find(" Vorn "), std::string::npos);
    EXPECT_NE(ScreenRow(kDeskTop).find(" Hinten "), std::string::npos);
    // The shadow of the front window darkens the background to its right and below.
    EXPECT_EQ(ScreenAttr(40, kDeskTop + 6), TView::ShadowAttr);
    EXPECT_EQ(ScreenChar(40, kDeskTop + 6), 0xB0);
    EXPECT_EQ(ScreenAttr(12, kDeskTop + 15), TView::ShadowAttr);
    EXPECT_EQ(ScreenAttr(41, kDeskTop + 5), 0x71);  // the shadow starts one row down

    // Selecting the back window brings it to the front and redraws it over the other.
    back->Select();
    EXPECT_EQ(CurrentWindow(), back);
    EXPECT_EQ(ScreenChar(29, kDeskTop + 7), 0xBA);
    EXPECT_EQ(ScreenAttr(29, kDeskTop + 7), 0x1F);
    EXPECT_EQ(ScreenChar(10, kDeskTop + 5), ' ');  // inside the back window now

    // Closing a window redraws what lay under it.
    Destroy(back);
    EXPECT_EQ(ScreenChar(0, kDeskTop), 0xB0);
    EXPECT_EQ(CurrentWindow(), front);
    EXPECT_EQ(ScreenChar(10, kDeskTop + 5), 0xC9);
}

TEST_F(FrameworkTest, PaletteChainMapsToApplicationEntriesAndFlagsOverflow)
{
    TWindow* w = AddWindow(TRect(0, 0, 20, 8), "P");
    auto* v = new TView(TRect(1, 1, 5, 2));
    w->Insert(v);
    // A plain view has no palette of its own: its colour 1 is the window's entry 1,
    // which is the application's entry 8.
    EXPECT_EQ(v->MapColor(1), TProgram::DefaultPalette(apColor)[7]);
    EXPECT_EQ(v->GetColor(0x0201), (TProgram::DefaultPalette(apColor)[8] << 8) | TProgram::DefaultPalette(apColor)[7]);
    // An index the window's palette does not have shows the error attribute.
    EXPECT_EQ(v->MapColor(9), TView::ErrorAttr);
    EXPECT_EQ(v->MapColor(0), TView::ErrorAttr);

    w->Palette = wpGrayWindow;
    EXPECT_EQ(v->MapColor(1), TProgram::DefaultPalette(apColor)[23]);

    // The screen mode chooses the palette, and the screen is drawn anew with it.
    app->SetScreenMode(smBW80);
    EXPECT_EQ(TProgram::AppPalette, apBlackWhite);
    EXPECT_EQ(ScreenAttr(79, kDeskTop), TProgram::DefaultPalette(apBlackWhite)[0]);
    app->SetScreenMode(smMono);
    EXPECT_EQ(TProgram::AppPalette, apMonochrome);
    // The driver call cannot make a display monochrome that shows colours.
    TProgram::SetVideoMode(smMono);
    EXPECT_EQ(TProgram::AppPalette, apColor);
    EXPECT_EQ(ScreenAttr(79, kDeskTop), 0x71);
}

TEST(ScreenModeTest, ADisplayWithoutColoursStaysMonochrome)
{
    TTestScreen screen;
    screen.Backend.SetHasColors(false);
    {
        TShownApplication app;
        EXPECT_EQ(TProgram::AppPalette, apMonochrome);
        EXPECT_EQ(TScreen::ScreenMode, smMono);
        EXPECT_EQ(ScreenAttr(0, kDeskTop), TProgram::DefaultPalette(apMonochrome)[0]);
        TProgram::SetVideoMode(smCO80 | smFont8x8);
        EXPECT_EQ(TProgram::AppPalette, apMonochrome);
        EXPECT_EQ(TScreen::ScreenMode, smMono | smFont8x8);
    }
    // The next application on a colour display starts in colour.
    screen.Backend.SetHasColors(true);
    TApplication app;
    EXPECT_EQ(TProgram::AppPalette, apColor);
}

class RefusingWindow : public TWindow {
public:
    using TWindow::TWindow;
    bool allowClose = false;
    static int destroyed;
    ~RefusingWindow() override { ++destroyed; }
    bool Valid(uint16_t command) override { return command != cmClose || allowClose; }
};
int RefusingWindow::destroyed = 0;

TEST_F(FrameworkTest, ValidRefusingCloseKeepsTheWindow)
{
    RefusingWindow::destroyed = 0;
    auto* w = new RefusingWindow(TRect(0, 0, 30, 10), "Bleibt", 1);
    TProgram::DeskTop->Insert(w);
    Command(cmClose);
    Pump();
    EXPECT_EQ(RefusingWindow::destroyed, 0);
    EXPECT_EQ(CurrentWindow(), w);

    w->allowClose = true;
    Key(kbAltF3);  // bound to cmClose by the default status line
    Pump();
    EXPECT_EQ(RefusingWindow::destroyed, 1);
    EXPECT_EQ(CurrentWindow(), nullptr);
}

TEST_F(FrameworkTest, CloseIconClosesByMouse)
{
    TWindow* w = AddWindow(TRect(5, 2, 35, 12), "Maus");
    ASSERT_EQ(CurrentWindow(), w);
    const TPoint icon = {5 + 3, kDeskTop + 2};
    screen.Backend.PushMouse(evMouseDown, icon);
    screen.Backend.PushMouse(evMouseUp, icon);
    Pump();
    EXPECT_EQ(CurrentWindow(), nullptr);
    EXPECT_EQ(ScreenChar(5, kDeskTop + 2), 0xB0);
}

TEST_F(FrameworkTest, ResizeCommandMovesAndGrowsByKeyboard)
{
    TWindow* w = AddWindow(TRect(5, 2, 35, 12), "Tasten");
    Command(cmResize);
    Key(kbRight);
    Key(kbRight);
    Key(kbDown);
    Key(kbRight, kbLeftShift);  // Shift grows instead of moving
    Key(kbDown, kbLeftShift);
    Key(kbEnter);
    Pump();
    EXPECT_EQ(w->GetBounds(), TRect(7, 3, 38, 14));
    EXPECT_EQ(ScreenChar(7, kDeskTop + 3), 0xC9);

    // Esc puts the window back where it was when the drag began.
    Command(cmResize);
    Key(kbLeft);
    Key(kbUp);
    Key(kbEsc);
    Pump();
    EXPECT_EQ(w->GetBounds(), TRect(7, 3, 38, 14));

    // A window cannot shrink below the minimum size or leave the desktop at the top.
    Command(cmResize);
    for (int i = 0; i < 40; ++i) Key(kbLeft, kbLeftShift);
    for (int i = 0; i < 20; ++i) Key(kbUp, kbLeftShift);
    Key(kbPgUp);
    Key(kbEnter);
    Pump();
    EXPECT_EQ(w->Size, TWindow::MinWinSize);
    EXPECT_EQ(w->Origin.Y, 0);
}

TEST_F(FrameworkTest, DragByTitleAndResizeByCornerWithTheMouse)
{
    TWindow* w = AddWindow(TRect(5, 2, 35, 12), "Ziehen");
    // Drag the title bar 10 columns right and 3 rows down.
    screen.Backend.PushMouse(evMouseDown, {20, kDeskTop + 2});
    screen.Backend.PushMouse(evMouseMove, {25, kDeskTop + 4});
    screen.Backend.PushMouse(evMouseMove, {30, kDeskTop + 5});
    screen.Backend.PushMouse(evMouseUp, {30, kDeskTop + 5});
    Pump();
    EXPECT_EQ(w->GetBounds(), TRect(15, 5, 45, 15));
    EXPECT_EQ(ScreenChar(15, kDeskTop + 5), 0xC9);
    EXPECT_EQ(ScreenChar(5, kDeskTop + 2), 0xB0);

    // Pull the bottom-right corner to grow the window.
    const TPoint corner = {44, kDeskTop + 14};
    screen.Backend.PushMouse(evMouseDown, corner);
    screen.Backend.PushMouse(evMouseMove, {49, kDeskTop + 16});
    screen.Backend.PushMouse(evMouseUp, {49, kDeskTop + 16});
    Pump();
    EXPECT_EQ(w->GetBounds(), TRect(15, 5, 50, 17));
}

TEST_F(FrameworkTest, ZoomTogglesBetweenFullSizeAndTheOldBounds)
{
    TWindow* w = AddWindow(TRect(5, 2, 35, 12), "Zoom");
    Command(cmZoom);
    Pump();
    EXPECT_EQ(w->GetBounds(), TProgram::DeskTop->GetExtent());
    EXPECT_EQ(ScreenChar(76, kDeskTop), 0x12);  // the zoom icon shows "restore"
    Command(cmZoom);
    Pump();
    EXPECT_EQ(w->GetBounds(), TRect(5, 2, 35, 12));

    // A double click on the title bar zooms too.
    screen.Backend.PushMouse(evMouseDown, {20, kDeskTop + 2});
    screen.Backend.PushMouse(evMouseUp, {20, kDeskTop + 2});
    screen.Backend.PushMouse(evMouseDown, {20, kDeskTop + 2});
    screen.Backend.PushMouse(evMouseUp, {20, kDeskTop + 2});
    Pump();
    EXPECT_EQ(w->GetBounds(), TProgram::DeskTop->GetExtent());
}

TEST_F(FrameworkTest, CascadeAndTileArrangeTileableWindows)
{
    TWindow* a = AddWindow(TRect(0, 0, 20, 8), "A");
    TWindow* b = AddWindow(TRect(3, 3, 23, 11), "B");
    TWindow* c = AddWindow(TRect(6, 6, 26, 14), "C");
    auto* fixed = new TWindow(TRect(50, 2, 70, 10), "Fest", 0);  // not tileable
    TProgram::DeskTop->InsertBefore(fixed, TProgram::DeskTop->Background);
    const TRect desk = TProgram::DeskTop->GetExtent();

    Command(cmCascade);
    Pump();
    // The frontmost window (the last opened) lies most to the lower right.
    EXPECT_EQ(c->GetBounds(), TRect(2, 2, desk.B.X, desk.B.Y));
    EXPECT_EQ(b->GetBounds(), TRect(1, 1, desk.B.X, desk.B.Y));
    EXPECT_EQ(a->GetBounds(), TRect(0, 0, desk.B.X, desk.B.Y));
    EXPECT_EQ(fixed->GetBounds(), TRect(50, 2, 70, 10));

    Command(cmTile);
    Pump();
    // Three windows tile as three full-width rows, the backmost at the top.
    EXPECT_EQ(a->GetBounds(), TRect(0, 0, 80, 7));
    EXPECT_EQ(b->GetBounds(), TRect(0, 7, 80, 15));
    EXPECT_EQ(c->GetBounds(), TRect(0, 15, 80, 23));
    // Four tile as two columns of two.
    TWindow* d = AddWindow(TRect(9, 9, 29, 17), "D");
    Command(cmTile);
    Pump();
    EXPECT_EQ(a->GetBounds(), TRect(0, 0, 40, 11));
    EXPECT_EQ(b->GetBounds(), TRect(0, 11, 40, 23));
    EXPECT_EQ(c->GetBounds(), TRect(40, 0, 80, 11));
    EXPECT_EQ(d->GetBounds(), TRect(40, 11, 80, 23));
}

TEST_F(FrameworkTest, NextPreviousAndAltDigitSelectWindows)
{
    TWindow* w1 = AddWindow(TRect(0, 0, 30, 10), "Eins", 1);
    TWindow* w2 = AddWindow(TRect(5, 3, 35, 13), "Zwei", 2);
    TWindow* w3 = AddWindow(TRect(10, 6, 40, 16), "Drei", 3);
    ASSERT_EQ(CurrentWindow(), w3);
    // The window number stands in the top frame line, left of the zoom icon.
    EXPECT_EQ(ScreenChar(10 + 30 - 7, kDeskTop + 6), '3');

    Key(kbF6);  // cmNext through the default status line: the backmost window comes up
    Pump();
    EXPECT_EQ(CurrentWindow(), w1);
    Command(cmNext);
    Pump();
    EXPECT_EQ(CurrentWindow(), w2);

    Command(cmPrev);  // the current window goes to the back
    Pump();
    EXPECT_EQ(CurrentWindow(), w1);
    EXPECT_EQ(TProgram::DeskTop->Background->Prev(), w2);

    Key(kbAlt3);
    Pump();
    EXPECT_EQ(CurrentWindow(), w3);
    Key(kbAlt2);
    Pump();
    EXPECT_EQ(CurrentWindow(), w2);
    Key(kbAlt9);  // no such window: nothing changes
    Pump();
    EXPECT_EQ(CurrentWindow(), w2);
}

// A view that ends the modal state with the command carried by a key.
class Closer : public TView {
public:
    explicit Closer(TRect r) : TView(r) { Options |= ofSelectable; }
    void HandleEvent(TEvent& event) override
    {
        TView::HandleEvent(event);
        if (event.What == evKeyDown && event.KeyCode == kbEnter) {
            EndModal(cmOK);
            ClearEvent(event);
        }
    }
};

TEST_F(FrameworkTest, ExecViewRunsModallyAndRestoresFocusAndCommands)
{
    TWindow* w = AddWindow(TRect(0, 0, 30, 10), "Vorher");
    auto* modal = new TWindow(TRect(10, 5, 50, 15), "Modal", 0);
    auto* closer = new Closer(TRect(1, 1, 10, 2));
    modal->Insert(closer);
    TView::DisableCommand(cmTile);
    Key('x');  // ignored by the modal window
    Key(kbEnter);
    const uint16_t result = TProgram::DeskTop->ExecView(modal);
    EXPECT_EQ(result, cmOK);
    EXPECT_EQ(CurrentWindow(), w);
    EXPECT_EQ(modal->Owner, nullptr);
    EXPECT_FALSE(TView::CommandEnabled(cmTile));
    delete modal;
    EXPECT_EQ(ScreenChar(40, kDeskTop + 5), 0xB0);

    // The window commands follow the selected window.
    EXPECT_TRUE(TView::CommandEnabled(cmClose));
    Destroy(w);
    EXPECT_FALSE(TView::CommandEnabled(cmClose));
    EXPECT_FALSE(TView::CommandEnabled(cmZoom));
}

// A view that runs out of memory on F9.
class Greedy : public Closer {
public:
    using Closer::Closer;
    void HandleEvent(TEvent& event) override
    {
        if (event.What == evKeyDown && event.KeyCode == kbF9) throw std::bad_alloc();
        Closer::HandleEvent(event);
    }
};

class CountingApp : public TApplication {
public:
    int outOfMemory = 0;
    void OutOfMemory() override { ++outOfMemory; }
};

TEST(OutOfMemory, AnEventThatRunsOutOfMemoryIsReportedAndTheLoopGoesOn)
{
    TTestScreen screen;
    CountingApp app;
    auto* modal = new TWindow(TRect(10, 5, 50, 15), "Modal", 0);
    modal->Insert(new Greedy(TRect(1, 1, 10, 2)));
    screen.Backend.PushKey(kbF9);
    screen.Backend.PushKey(kbEnter);
    EXPECT_EQ(TProgram::DeskTop->ExecView(modal), cmOK);
    EXPECT_EQ(app.outOfMemory, 1);
    Destroy(modal);
}

TEST_F(FrameworkTest, FocusMovesWithTabBetweenSelectableViews)
{
    TWindow* w = AddWindow(TRect(0, 0, 40, 10), "Fokus");
    auto* a = new Closer(TRect(1, 1, 5, 2));
    auto* b = new Closer(TRect(1, 2, 5, 3));
    auto* c = new Closer(TRect(1, 3, 5, 4));
    w->Insert(a);
    w->Insert(b);
    w->Insert(c);
    a->Select();
    EXPECT_TRUE(a->GetState(sfFocused));
    Key(kbTab);
    Pump();
    EXPECT_TRUE(b->GetState(sfFocused));
    EXPECT_FALSE(a->GetState(sfFocused));
    Key(kbTab);
    Key(kbTab);
    Pump();
    EXPECT_TRUE(a->GetState(sfFocused));
    Key(kbShiftTab);
    Pump();
    EXPECT_TRUE(c->GetState(sfFocused));
}

TEST_F(FrameworkTest, DoubleClicksAndAutoRepeatFollowTheTiming)
{
    auto& b = screen.Backend;
    b.PushMouse(evMouseDown, {3, 3});
    b.PushMouse(evMouseUp, {3, 3});
    b.PushDelay(100);
    b.PushMouse(evMouseDown, {3, 3});
    b.PushMouse(evMouseUp, {3, 3});
    b.PushDelay(1000);
    b.PushMouse(evMouseDown, {3, 3});  // too late for a double click
    b.PushMouse(evMouseUp, {3, 3});
    b.PushMouse(evMouseDown, {4, 3});  // elsewhere: no double click
    b.PushMouse(evMouseUp, {4, 3});

    std::vector<TEvent> downs;
    for (int i = 0; i < 200 && downs.size() < 4; ++i) {
        TEvent e;
        app->GetEvent(e);
        if (e.What == evMouseDown) downs.push_back(e);
    }
    ASSERT_EQ(downs.size(), 4u);
    EXPECT_FALSE(downs[0].Double);
    EXPECT_TRUE(downs[1].Double);
    EXPECT_FALSE(downs[2].Double);
    EXPECT_FALSE(downs[3].Double);

    // Holding the button: the first auto event after the repeat delay, then one every
    // AutoRate milliseconds, at the last mouse position.
    b.PushMouse(evMouseDown, {7, 8});
    TEvent e;
    do {
        app->GetEvent(e);
    } while (e.What != evMouseDown);
    ASSERT_EQ(e.Where, (TPoint{7, 8}));
    const uint64_t start = b.NowMs();
    std::vector<uint64_t> autoTimes;
    for (int i = 0; i < 100 && autoTimes.size() < 3; ++i) {
        app->GetEvent(e);
        if (e.What == evMouseAuto) {
            EXPECT_EQ(e.Where, (TPoint{7, 8}));
            autoTimes.push_back(b.NowMs() - start);
        }
    }
    ASSERT_EQ(autoTimes.size(), 3u);
    EXPECT_GE(autoTimes[0], TEventQueue::RepeatDelay);
    EXPECT_LT(autoTimes[0], TEventQueue::RepeatDelay + TEventQueue::AutoRate);
    EXPECT_GE(autoTimes[1] - autoTimes[0], TEventQueue::AutoRate);
    EXPECT_LT(autoTimes[1] - autoTimes[0], 2 * TEventQueue::AutoRate);
    b.PushMouse(evMouseUp, {7, 8});
    app->GetEvent(e);
    EXPECT_EQ(e.What, evMouseUp);
    app->GetEvent(e);
    EXPECT_NE(e.What, evMouseAuto);
}

TEST_F(FrameworkTest, ResizedTerminalRelaysTheApplication)
{
    TWindow* w = AddWindow(TRect(0, 0, 40, 12), "Gross");
    screen.Backend.SetSize(100, 30);
    Key('x');
    Pump();
    EXPECT_EQ(TScreen::Width(), 100);
    EXPECT_EQ(TProgram::DeskTop->Size, (TPoint{100, 28}));
    EXPECT_EQ(ScreenChar(99, 28), 0xB0);
    // Windows keep their place relative to the desktop.
    EXPECT_EQ(w->Size.X, 50);

    // A tiny terminal does not break anything: the application keeps its least size, and
    // the window (scaled with the desktop, so not to the cell) is whole on the desktop again.
    const TRect before = w->GetBounds();
    for (TPoint size : {TPoint{5, 2}, TPoint{1, 1}}) {
        screen.Backend.SetSize(size.X, size.Y);
        Key('x');
        Pump();
        EXPECT_EQ(TScreen::Width(), TScreen::kMinLayoutWidth);
        EXPECT_EQ(TScreen::Height(), TScreen::kMinLayoutHeight);
    }
    screen.Backend.SetSize(100, 30);
    Key('x');
    Pump();
    const TRect after = w->GetBounds();
    TRect onDesk = after;
    onDesk.Intersect(TProgram::DeskTop->GetExtent());
    EXPECT_EQ(onDesk, after);
    EXPECT_GE(after.B.X - after.A.X, before.B.X - before.A.X);
    EXPECT_GE(after.B.Y - after.A.Y, before.B.Y - before.A.Y);
}

// A window that keeps its size (a dialog) keeps it through a desktop smaller than itself,
// and so does a view that only moves with its owner's edge.
TEST_F(FrameworkTest, ViewsOfFixedSizeKeepItThroughASmallTerminal)
{
    auto* fixed = new TWindow(TRect(10, 3, 60, 20), "Fest", wnNoNumber);
    fixed->GrowMode = 0;
    TProgram::DeskTop->Insert(fixed);
    auto* corner = new TView(TRect(71, 0, 80, 1));
    corner->GrowMode = gfGrowLoX | gfGrowHiX;
    app->Insert(corner);
    for (TPoint size : {TPoint{30, 8}, TPoint{1, 1}, TPoint{45, 12}, TPoint{80, 25}}) {
        screen.Backend.SetSize(size.X, size.Y);
        Key('x');
        Pump();
    }
    EXPECT_EQ(fixed->GetBounds(), TRect(10, 3, 60, 20));
    EXPECT_EQ(corner->GetBounds(), TRect(71, 0, 80, 1));
}

// A centred window is centred again after a change of size, until the user moves it; a
// window of fixed size that fits is moved inside and back to its place after.
TEST_F(FrameworkTest, CentredWindowsStayCentredUntilMoved)
{
    auto* centred = new TWindow(TRect(0, 0, 40, 10), "Mitte", wnNoNumber);
    centred->GrowMode = 0;
    centred->Options |= ofCentered;
    TProgram::DeskTop->Insert(centred);
    auto* fixed = new TWindow(TRect(50, 12, 70, 20), "Fest", wnNoNumber);
    fixed->GrowMode = 0;
    TProgram::DeskTop->Insert(fixed);
    EXPECT_EQ(centred->GetBounds(), TRect(20, 6, 60, 16));
    const auto resize = [&](int w, int h) {
        screen.Backend.SetSize(w, h);
        Key('x');
        Pump();
    };
    resize(60, 15);
    EXPECT_EQ(centred->GetBounds(), TRect(10, 1, 50, 11));
    EXPECT_EQ(fixed->GetBounds(), TRect(40, 5, 60, 13));  // moved in at the bottom right
    resize(80, 25);
    EXPECT_EQ(centred->GetBounds(), TRect(20, 6, 60, 16));
    EXPECT_EQ(fixed->GetBounds(), TRect(50, 12, 70, 20));
    // Moved by the keyboard three columns to the right: that is its place now.
    centred->Select();
    Command(cmResize);
    Key(kbRight);
    Key(kbRight);
    Key(kbRight);
    Key(kbEnter);
    Pump();
    ASSERT_EQ(centred->GetBounds(), TRect(23, 6, 63, 16));
    resize(70, 20);
    resize(80, 25);
    EXPECT_EQ(centred->GetBounds(), TRect(23, 6, 63, 16));
}

}  // namespace
