#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/program.h"
#include "framework/core/event_queue.h"
#include "framework/core/screen.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/menu_box.h"
#include "framework/menus/status_line.h"
#include "framework/platform/headless_backend.h"
#include "framework/platform/input_decoder.h"
#include "framework/testing/app_fixture.h"

namespace {

constexpr uint16_t cmFileSave = 32;
constexpr uint16_t cmOpenFile = 100;
constexpr uint16_t cmFileNew = 101;
constexpr uint16_t cmAbout = 106;
constexpr uint16_t cmCalendar = 107;
constexpr uint16_t cmAsciiTable = 108;
constexpr uint16_t cmUserScreen = 114;

// Colours of the framework's default colour palette, entries 2..7.
constexpr uint8_t kNormal = 0x70, kDisabled = 0x78, kShortcut = 0x74, kSelected = 0x20, kSelDisabled = 0x28,
                  kSelShortcut = 0x24, kShadow = 0x08;

// Box-drawing characters.
constexpr uint8_t kTopLeft = 0xDA, kHorizontal = 0xC4, kTopRight = 0xBF, kVertical = 0xB3, kTeeLeft = 0xC3,
                  kTeeRight = 0xB4, kBottomLeft = 0xC0, kBottomRight = 0xD9;

// The bar: system menu at columns 1-3, "Datei" 4-10, "Fenster" 11-19. The "Datei" box
// lies at columns 3-21, rows 1-9: Öffnen row 2, separator 3, Speichern (disabled) 4, Neu 5,
// Weitere (submenu) 6, separator 7, Ende 8.
TMenuView* SampleMenuBar(TRect r)
{
    r.B.Y = r.A.Y + 1;
    return new TMenuBar(
        r, TMenu{NewSubMenu("~\xF0~", 22, {NewItem("~\x9A~ber", "", kbNoKey, cmAbout, 23)}),
                 NewSubMenu("~D~atei", 26,
                            {NewItem("~\x99~ffnen...", "F3", kbF3, cmOpenFile, 27), NewLine(),
                             NewItem("~S~peichern", "F2", kbF2, cmFileSave, 33),
                             NewItem("~N~eu", "Alt-N", kbAltN, cmFileNew, 32),
                             NewSubMenu("~W~eitere", 40,
                                        {NewItem("~A~scii-Tabelle", "Alt-A", kbAltA, cmAsciiTable, 41),
                                         NewItem("~K~alender", "", kbNoKey, cmCalendar)}),
                             NewLine(), NewItem("~E~nde", "Alt-X", kbAltX, cmQuit, 46)}),
                 NewSubMenu("~F~enster", 94,
                            {NewItem("\x9A~b~ereinander", "Alt-F5", kbAltF5, cmCascade, 98),
                             NewItem("~B~enutzerbildschirm", "Alt-F5", kbAltF5, cmUserScreen, 102)})});
}

// Shows the help context in force after the items, as a program's hint line does.
class THintStatusLine : public TStatusLine {
public:
    using TStatusLine::TStatusLine;
    std::string Hint(uint16_t helpCtx) override
    {
        return helpCtx == hcNoContext ? std::string() : "Kontext " + std::to_string(helpCtx);
    }
};

TStatusLine* SampleStatusLine(TRect r)
{
    r.A.Y = r.B.Y - 1;
    return new THintStatusLine(r, {TStatusDef{0, 0xFFFF,
                                              {TStatusItem{"~F10~ Men\x81", kbF10, cmMenu},
                                               TStatusItem{"", kbAltF5, cmUserScreen}}}});
}

// Records every command that reaches the application and lets the test look in when the
// program waits for input.
class TTestApp : public TApplication {
public:
    explicit TTestApp(TMenuBarFactory menuBar, TStatusLineFactory statusLine = &SampleStatusLine)
        : TApplication(statusLine, menuBar, &TProgram::InitDeskTop)
    {
    }

    std::vector<uint16_t> Commands;
    std::vector<uint16_t> CommandShifts;  // the shift state each command arrived with
    std::function<void()> OnIdle;

    void HandleEvent(TEvent& event) override
    {
        if (event.What == evCommand && event.Command != cmMenu) {
            Commands.push_back(event.Command);
            CommandShifts.push_back(event.ShiftState);
        }
        TApplication::HandleEvent(event);
    }
    void Idle() override
    {
        TApplication::Idle();
        if (OnIdle) OnIdle();
    }
};

// The screen and the help context of the view in charge, each time the program waited.
struct Shot {
    int Width = 0;
    std::vector<TScreenCell> Cells;
    uint16_t HelpCtx = 0;     // of the top view
    uint16_t AppHelpCtx = 0;  // of the application, through its current subview
    const TScreenCell& At(int x, int y) const { return Cells[static_cast<size_t>(y) * Width + x]; }
    uint8_t Char(int x, int y) const { return At(x, y).Char; }
    uint8_t Attr(int x, int y) const { return At(x, y).Attr; }
    std::string Text(int x, int y, int n) const
    {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>(Char(x + i, y));
        return s;
    }
};

using Batch = std::vector<TEvent>;

TEvent Key(uint16_t keyCode) { return TEvent::Key(keyCode); }
TEvent Letter(char c) { return KeyEventForChar(static_cast<uint8_t>(c)); }
TEvent Press(int x, int y) { return TEvent::Mouse(evMouseDown, {x, y}); }
TEvent Drag(int x, int y) { return TEvent::Mouse(evMouseMove, {x, y}); }
TEvent Release(int x, int y) { return TEvent::Mouse(evMouseUp, {x, y}, 0); }

class MenuTest : public ::testing::Test {
protected:
    std::unique_ptr<TTestScreen> screen;
    THeadlessBackend* backend = nullptr;
    std::unique_ptr<TTestApp> app;
    std::vector<Shot> shots;

    void Start(TMenuBarFactory menuBar = &SampleMenuBar, int width = 80, int height = 25)
    {
        screen = std::make_unique<TTestScreen>(width, height);
        backend = &screen->Backend;
        app = std::make_unique<TTestApp>(menuBar);
        // "Speichern" is the disabled item; the next idle pass tells the menus.
        TView::DisableCommand(cmFileSave);
        app->Idle();
        app->Redraw();
    }

    void TearDown() override
    {
        app.reset();
        screen.reset();
    }

    // Feeds the batches one after another: the first at once, each next one when the
    // program has used up the one before and waits for input (menus included), after a
    // shot of the screen. The last shot is taken after the last batch.
    void Run(std::vector<Batch> batches)
    {
        shots.clear();
        size_t next = 0;
        bool waitedAfterLast = false;
        auto pushNext = [&] {
            for (const TEvent& e : batches[next]) backend->PushEvent(e);
            ++next;
        };
        app->OnIdle = [&] {
            Shot s;
            s.Width = TScreen::Width();
            for (int y = 0; y < TScreen::Height(); ++y)
                for (int x = 0; x < TScreen::Width(); ++x) s.Cells.push_back(TScreen::Buffer.At(x, y));
            s.HelpCtx = app->TopView()->GetHelpCtx();
            s.AppHelpCtx = app->GetHelpCtx();
            shots.push_back(std::move(s));
            if (next < batches.size()) {
                pushNext();
            } else if (TView::TheTopView == nullptr) {
                waitedAfterLast = true;
            } else {
                // A command closes every menu level, whatever state the menus are in.
                ADD_FAILURE() << "a menu is still running after the last batch";
                app->PutEvent(TEvent::Message(evCommand, cmCancel));
            }
        };
        if (!batches.empty()) pushNext();
        for (;;) {
            TEvent e;
            app->GetEvent(e);
            if (e.What != evNothing)
                app->HandleEvent(e);
            else if (waitedAfterLast && backend->QueuedEvents() == 0 && !TEventQueue::HasEvent() &&
                     TProgram::Pending.What == evNothing)
                break;
        }
        app->OnIdle = nullptr;
        ASSERT_EQ(shots.size(), batches.size());
    }

    std::vector<uint16_t> Commands() const { return app->Commands; }
};

// The row of the "Datei" box whose inside is highlighted, or -1.
int HighlightedRow(const Shot& s)
{
    for (int y = 2; y <= 8; ++y)
        if (s.Attr(5, y) == kSelected || s.Attr(5, y) == kSelDisabled) return y;
    return -1;
}

bool DateiBoxOpen(const Shot& s) { return s.Char(4, 1) == kTopLeft && s.Char(4, 9) == kBottomLeft; }

// --- menu data ---------------------------------------------------------------------------

TEST(MenuData, CopiesOwnTheirSubmenus)
{
    TMenuItem original = NewSubMenu("~A~", 1, {NewItem("~B~", "F2", kbF2, 300, 2)});
    TMenuItem copy = original;
    ASSERT_NE(copy.SubMenu, nullptr);
    EXPECT_NE(copy.SubMenu.get(), original.SubMenu.get());
    copy.SubMenu->Items[0].Name = "~C~";
    EXPECT_EQ(original.SubMenu->Items[0].Name, "~B~");
    copy = original;
    EXPECT_EQ(copy.SubMenu->Items[0].Name, "~B~");
    EXPECT_TRUE(original.IsSubMenu());
    EXPECT_TRUE(NewLine().IsLine());
    EXPECT_FALSE(NewLine().Selectable());
}

TEST(MenuData, DisabledStateFollowsTheCommandSet)
{
    TCommandSet saved;
    TView::GetCommands(saved);
    TView::DisableCommand(200);
    TMenu menu{NewItem("~A~", "", kbNoKey, 200), NewSubMenu("~S~", 0, {NewItem("~B~", "", kbNoKey, 201)}),
               NewItem("~C~", "", kbNoKey, 300)};
    EXPECT_TRUE(menu.Items[0].Disabled);  // built while its command is off
    EXPECT_FALSE(UpdateMenu(menu));

    TView::EnableCommand(200);
    TView::DisableCommand(201);
    EXPECT_TRUE(UpdateMenu(menu));
    EXPECT_FALSE(menu.Items[0].Disabled);
    EXPECT_TRUE(menu.Items[1].SubMenu->Items[0].Disabled);
    EXPECT_FALSE(menu.Items[1].Disabled);  // a submenu title has no command to follow
    EXPECT_FALSE(menu.Items[2].Disabled);  // commands above 255 are always on
    TView::SetCommands(saved);
}

TEST(MenuData, FindItemAndHotKeySkipDisabledItems)
{
    TMenuBar bar(TRect(0, 0, 80, 1),
                 TMenu{NewSubMenu("~D~atei", 0,
                                  {NewItem("~O~ffen", "F3", kbF3, 300),
                                   NewSubMenu("~M~ehr", 0, {NewItem("~T~", "Alt-T", kbAltT, 301)})}),
                       NewSubMenu("~\x9A~bersicht", 0, {NewItem("~K~ein", "", kbNoKey, 302)}),
                       NewItem("Ohne", "", kbNoKey, 303)});
    TMenu& m = *bar.Menu;
    EXPECT_EQ(bar.FindItem('d'), &m.Items[0]);
    EXPECT_EQ(bar.FindItem('D'), &m.Items[0]);
    EXPECT_EQ(bar.FindItem('\x81'), &m.Items[1]);  // ü finds Ü
    EXPECT_EQ(bar.FindItem('o'), nullptr);           // only this level's items
    EXPECT_EQ(bar.FindItem(0), nullptr);
    EXPECT_EQ(bar.HotKey(kbF3), &m.Items[0].SubMenu->Items[0]);
    EXPECT_EQ(bar.HotKey(kbAltT), &m.Items[0].SubMenu->Items[1].SubMenu->Items[0]);
    EXPECT_EQ(bar.HotKey(kbNoKey), nullptr);  // items without a key bind nothing
    m.Items[0].SubMenu->Items[0].Disabled = true;
    EXPECT_EQ(bar.HotKey(kbF3), nullptr);
    m.Items[0].Disabled = true;
    EXPECT_EQ(bar.FindItem('d'), nullptr);
    EXPECT_EQ(bar.HotKey(kbAltT), nullptr);  // a disabled submenu hides its keys
}

// --- drawing -------------------------------------------------------------------------------

TEST_F(MenuTest, BarShowsTitlesInTheClassicColours)
{
    Start();
    Run({{}});
    const Shot& s = shots[0];
    EXPECT_EQ(s.Text(0, 0, 20), "  \xF0  Datei  Fenster ");
    EXPECT_EQ(s.Attr(0, 0), kNormal);
    EXPECT_EQ(s.Attr(2, 0), kShortcut);
    EXPECT_EQ(s.Attr(5, 0), kShortcut);  // D
    EXPECT_EQ(s.Attr(6, 0), kNormal);    // a
    EXPECT_EQ(s.Attr(12, 0), kShortcut); // F
    EXPECT_EQ(s.Attr(79, 0), kNormal);
    EXPECT_EQ(s.Text(1, 24, 8), "F10 Men\x81");
}

TEST_F(MenuTest, AltLetterOpensTheBoxUnderItsTitleAndEscClosesIt)
{
    Start();
    Run({{}, {Key(kbAltD)}, {Key(kbEsc)}});
    const Shot& before = shots[0];
    const Shot& open = shots[1];
    const Shot& closed = shots[2];

    // Title highlighted, box frame from column 3 with the blank outside the frame.
    EXPECT_EQ(open.Attr(4, 0), kSelected);
    EXPECT_EQ(open.Attr(5, 0), kSelShortcut);
    EXPECT_EQ(open.Text(3, 1, 3), std::string(" ") + char(kTopLeft) + char(kHorizontal));
    EXPECT_EQ(open.Char(20, 1), kTopRight);
    EXPECT_EQ(open.Char(4, 9), kBottomLeft);
    EXPECT_EQ(open.Char(20, 9), kBottomRight);
    EXPECT_EQ(open.Attr(3, 1), kNormal);

    // The default item highlighted, its key text right-aligned inside the frame.
    EXPECT_EQ(open.Text(4, 2, 17), std::string(1, char(kVertical)) + " \x99" "ffnen...  F3 " + char(kVertical));
    EXPECT_EQ(open.Attr(5, 2), kSelected);
    EXPECT_EQ(open.Attr(6, 2), kSelShortcut);
    EXPECT_EQ(open.Attr(17, 2), kSelected);
    EXPECT_EQ(open.Attr(4, 2), kNormal);  // the frame keeps the normal colour
    // Separator lines join the frame.
    EXPECT_EQ(open.Text(4, 3, 17), char(kTeeLeft) + std::string(15, char(kHorizontal)) + char(kTeeRight));
    // The disabled item is greyed, its hot letter too.
    EXPECT_EQ(open.Text(6, 4, 9), "Speichern");
    EXPECT_EQ(open.Attr(6, 4), kDisabled);
    EXPECT_EQ(open.Attr(7, 4), kDisabled);
    EXPECT_EQ(open.Text(17, 4, 2), "F2");
    // Normal items: shortcut letter in red, key text right-aligned.
    EXPECT_EQ(open.Attr(6, 5), kShortcut);
    EXPECT_EQ(open.Attr(7, 5), kNormal);
    EXPECT_EQ(open.Text(14, 5, 5), "Alt-N");
    // The submenu mark.
    EXPECT_EQ(open.Char(18, 6), 0x10);
    // The shadow: two columns at the right from the second row on, and the row below from
    // the third column on.
    EXPECT_EQ(open.Attr(22, 2), kShadow);
    EXPECT_EQ(open.Attr(23, 9), kShadow);
    EXPECT_EQ(open.Attr(5, 10), kShadow);
    EXPECT_NE(open.Attr(22, 1), kShadow);
    EXPECT_NE(open.Attr(4, 10), kShadow);
    EXPECT_EQ(open.Char(22, 2), before.Char(22, 2));

    // Esc: everything as before, nothing chosen.
    for (int y = 0; y < 12; ++y) EXPECT_EQ(closed.Text(0, y, 30), before.Text(0, y, 30)) << "row " << y;
    EXPECT_EQ(closed.Attr(4, 0), kNormal);
    EXPECT_EQ(closed.Attr(22, 2), before.Attr(22, 2));
    EXPECT_TRUE(Commands().empty());
}

// --- keyboard ------------------------------------------------------------------------------

TEST_F(MenuTest, ArrowsSkipSeparatorsAndDisabledItemsAndEnterChooses)
{
    Start();
    Run({{Key(kbAltD)},
         {Key(kbDown)},
         {Key(kbDown)},
         {Key(kbDown)},
         {Key(kbDown)},
         {Key(kbUp)},
         {Key(kbUp)},
         {Key(kbHome)},
         {Key(kbEnd)},
         {Key(kbUp), Key(kbUp), Key(kbEnter)},
         {Key(kbAltD)},
         {Key(kbEsc)}});
    const std::vector<int> expected = {2, 5, 6, 8, 2, 8, 6, 2, 8};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(HighlightedRow(shots[i]), expected[i]) << "step " << i;
    EXPECT_EQ(Commands(), std::vector<uint16_t>{cmFileNew});
    EXPECT_FALSE(DateiBoxOpen(shots[9]));
    // The menu reopens at the item last chosen.
    EXPECT_EQ(HighlightedRow(shots[10]), 5);
}

TEST_F(MenuTest, HotLettersInAnOpenBox)
{
    Start();
    Run({{Key(kbAltD), Letter('n')},
         {Key(kbAltD), Letter('S')},  // disabled: nothing happens
         {Letter('\x94')},            // ö chooses Öffnen
         {Key(kbAltD), Letter('w')},  // opens the submenu box
         {Letter('A')}});
    EXPECT_TRUE(DateiBoxOpen(shots[1]));
    EXPECT_EQ(HighlightedRow(shots[1]), 5);  // where the last choice was made
    // The nested box opens below its item: columns 5-30, rows 7-10.
    const Shot& nested = shots[3];
    EXPECT_EQ(nested.Char(6, 7), kTopLeft);
    EXPECT_EQ(nested.Text(8, 8, 13), "Ascii-Tabelle");
    EXPECT_EQ(nested.Attr(8, 8), kSelShortcut);
    EXPECT_EQ(nested.Text(8, 9, 8), "Kalender");
    EXPECT_EQ(nested.Char(6, 10), kBottomLeft);
    EXPECT_EQ(nested.Attr(5, 6), kSelected);  // "Weitere" stays highlighted
    EXPECT_EQ(Commands(), (std::vector<uint16_t>{cmFileNew, cmOpenFile, cmAsciiTable}));
    EXPECT_FALSE(DateiBoxOpen(shots[4]));
}

TEST_F(MenuTest, InsideABoxBoundKeysChooseAndItsOwnTitleLetterKeepsIt)
{
    Start();
    Run({{Key(kbAltD)},
         {Key(kbCtrlX)},               // the WordStar key for Down
         {Key(kbAltD)},                // the box's own title: nothing changes
         {Key(kbAltA)},                // bound by an item of a nested box: chosen at once
         {Key(kbAltD), Key(kbF3)}});   // bound by an item of this box
    EXPECT_EQ(HighlightedRow(shots[0]), 2);
    EXPECT_EQ(HighlightedRow(shots[1]), 5);
    EXPECT_TRUE(DateiBoxOpen(shots[2]));
    EXPECT_EQ(HighlightedRow(shots[2]), 5);
    EXPECT_FALSE(DateiBoxOpen(shots[3]));
    EXPECT_FALSE(DateiBoxOpen(shots[4]));
    EXPECT_EQ(Commands(), (std::vector<uint16_t>{cmAsciiTable, cmOpenFile}));
}

TEST_F(MenuTest, MovingBetweenMenusWithArrowsAltLettersAndEsc)
{
    Start();
    Run({{Key(kbAltD)},
         {Key(kbRight)},          // Fenster box at column 10
         {Key(kbLeft)},           // back to Datei
         {Key(kbAltF)},           // Alt + title letter while a box is open
         {Key(kbAltD), Letter('w')},
         {Key(kbEsc)},            // closes the nested box only
         {Key(kbEsc)}});          // closes the rest
    EXPECT_EQ(shots[1].Text(13, 2, 12), "\x9A" "bereinander");
    EXPECT_EQ(shots[1].Attr(11, 0), kSelected);
    EXPECT_TRUE(DateiBoxOpen(shots[2]));
    EXPECT_EQ(shots[3].Text(13, 3, 18), "Benutzerbildschirm");
    EXPECT_FALSE(DateiBoxOpen(shots[3]));
    EXPECT_EQ(shots[4].Char(6, 7), kTopLeft);
    EXPECT_TRUE(DateiBoxOpen(shots[5]));
    EXPECT_NE(shots[5].Char(6, 7), kTopLeft);
    EXPECT_EQ(HighlightedRow(shots[5]), 6);
    EXPECT_FALSE(DateiBoxOpen(shots[6]));
    EXPECT_EQ(shots[6].Attr(4, 0), kNormal);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuTest, F10ActivatesTheBarAndAltSpaceOpensTheSystemMenu)
{
    Start();
    Run({{Key(kbF10)}, {Key(kbRight)}, {Key(kbDown)}, {Key(kbEnter)}, {Key(kbAltSpace)}, {Key(kbEnter)}});
    // The bar alone is active: the first title highlighted, no box.
    EXPECT_EQ(shots[0].Attr(1, 0), kSelected);
    EXPECT_EQ(shots[0].Attr(2, 0), kSelShortcut);
    EXPECT_NE(shots[0].Char(1, 1), kTopLeft);
    EXPECT_EQ(shots[1].Attr(4, 0), kSelected);
    EXPECT_FALSE(DateiBoxOpen(shots[1]));
    EXPECT_TRUE(DateiBoxOpen(shots[2]));
    // The system menu's box starts at column 0, under the 0xF0 title.
    EXPECT_EQ(shots[4].Char(1, 1), kTopLeft);
    EXPECT_EQ(shots[4].Text(3, 2, 4), "\x9A" "ber");
    EXPECT_EQ(Commands(), (std::vector<uint16_t>{cmOpenFile, cmAbout}));
}

// --- mouse ---------------------------------------------------------------------------------

TEST_F(MenuTest, MouseClicksAndDragsChooseItems)
{
    Start();
    Run({{Press(6, 0), Release(6, 0)},            // opens, the box stays
         {Press(8, 5), Release(8, 5)},            // chooses Neu
         {Press(6, 0), Drag(8, 4), Drag(8, 2), Release(8, 2)},  // drag to Öffnen
         {Press(6, 0), Release(6, 0)},
         {Press(8, 4), Release(8, 4)},            // disabled: stays open
         {Press(50, 15), Release(50, 15)}});      // outside: closes
    EXPECT_TRUE(DateiBoxOpen(shots[0]));
    EXPECT_EQ(HighlightedRow(shots[0]), 2);
    EXPECT_FALSE(DateiBoxOpen(shots[1]));
    EXPECT_FALSE(DateiBoxOpen(shots[2]));
    EXPECT_TRUE(DateiBoxOpen(shots[4]));
    EXPECT_EQ(shots[4].Attr(6, 4), kSelDisabled);
    EXPECT_FALSE(DateiBoxOpen(shots[5]));
    EXPECT_EQ(shots[5].Attr(4, 0), kNormal);
    EXPECT_EQ(Commands(), (std::vector<uint16_t>{cmFileNew, cmOpenFile}));
}

TEST_F(MenuTest, DraggingAlongTheBarSwitchesBoxes)
{
    Start();
    Run({{Press(6, 0), Drag(13, 0)},
         {Release(13, 0)},
         {Press(16, 3), Release(16, 3)},
         {Press(6, 0), Drag(8, 5), Drag(6, 0), Release(6, 0)},  // back on the title: stays open
         {Key(kbEsc)}});
    EXPECT_EQ(shots[0].Text(13, 2, 12), "\x9A" "bereinander");
    EXPECT_FALSE(DateiBoxOpen(shots[0]));
    EXPECT_EQ(shots[1].Attr(12, 2), kSelected);  // released on the title: the default item
    EXPECT_TRUE(DateiBoxOpen(shots[3]));
    EXPECT_EQ(HighlightedRow(shots[3]), 2);
    EXPECT_EQ(Commands(), std::vector<uint16_t>{cmUserScreen});
}

// --- keys and commands ------------------------------------------------------------------

TEST_F(MenuTest, BoundKeysBecomeCommandsOnlyWhileEnabled)
{
    Start();
    Run({{Key(kbF3), Key(kbAltN), Key(kbAltA), Key(kbF2)}});
    EXPECT_EQ(Commands(), (std::vector<uint16_t>{cmOpenFile, cmFileNew, cmAsciiTable}));

    // A menu opened before the idle pass tells the menus already shows the change.
    app->Commands.clear();
    TView::DisableCommand(cmOpenFile);
    Run({{Key(kbAltD)}, {Key(kbEsc), Key(kbF3)}});
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(shots[0].Attr(6, 2), kDisabled);
    EXPECT_EQ(HighlightedRow(shots[0]), 5);  // the default skips the disabled item

    TView::EnableCommand(cmOpenFile);
    Run({{}, {Key(kbF3)}});
    EXPECT_EQ(Commands(), std::vector<uint16_t>{cmOpenFile});
}

TEST_F(MenuTest, StatusLineTurnsItsKeysIntoCommandsBeforeTheBar)
{
    Start();
    Run({{Key(kbAltF5)}, {Key(kbAltD)}, {Key(kbAltF5)}});
    // Also while a menu is open: the command closes the menu and then reaches the program.
    EXPECT_EQ(Commands(), (std::vector<uint16_t>{cmUserScreen, cmUserScreen}));
    EXPECT_TRUE(DateiBoxOpen(shots[1]));
    EXPECT_FALSE(DateiBoxOpen(shots[2]));

    // With its command off, the status line lets the key pass to the bar's first binding.
    app->Commands.clear();
    TView::DisableCommand(cmUserScreen);
    Run({{}, {Key(kbAltF5)}});
    EXPECT_EQ(Commands(), std::vector<uint16_t>{cmCascade});
}

// A character code page 850 cannot hold is told on the status line until the next key.
TEST_F(MenuTest, StatusLineShowsARefusedCharacterUntilTheNextKey)
{
    Start();
    TEvent refused = TEvent::Message(evBroadcast, cmCharRefused);
    refused.InfoLong = 0x65E5;
    Run({{refused}, {TEvent::Key(0x84)}, {Letter('a')}});
    const std::string note = "Zeichen U+65E5 kann nicht dargestellt werden";
    auto row = [](const Shot& s) { return s.Text(0, 24, 80); };
    EXPECT_NE(row(shots[0]).find(note), std::string::npos) << row(shots[0]);
    EXPECT_NE(row(shots[1]).find(note), std::string::npos) << "a character without a scan code keeps it";
    EXPECT_EQ(row(shots[2]).find(note), std::string::npos) << row(shots[2]);
}

// However a key became a command (a hot key of the bar, of the status line, an item
// chosen in an open box), the command carries the keyboard's shift state of that key.
TEST_F(MenuTest, CommandsCarryTheKeyboardsShiftState)
{
    Start();
    Run({{TEvent::Key(kbF3, kbLeftShift), TEvent::Key(kbAltF5, kbCtrlShift | kbLeftShift), Key(kbAltN)},
         {Key(kbAltD)},
         {TEvent::Key(kbEnter, kbRightShift)}});
    EXPECT_EQ(Commands(), (std::vector<uint16_t>{cmOpenFile, cmUserScreen, cmFileNew, cmOpenFile}));
    EXPECT_EQ(app->CommandShifts,
              (std::vector<uint16_t>{kbLeftShift, kbCtrlShift | kbLeftShift, 0, kbRightShift}));
}

TEST_F(MenuTest, HelpContextIsThatOfTheHighlightedItem)
{
    Start();
    Run({{Key(kbF10)},
         {Key(kbRight)},
         {Key(kbDown)},
         {Key(kbDown)},
         {Key(kbDown)},
         {Key(kbEnter)},
         {Key(kbDown)},  // Kalender has no context: that of the item that opened its box
         {Key(kbEsc)},
         {Key(kbEsc)}});
    const std::vector<uint16_t> expected = {22, 26, 27, 32, 40, 41, 40, 40, hcNoContext};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shots[i].HelpCtx, expected[i]) << "step " << i;
        EXPECT_EQ(shots[i].AppHelpCtx, expected[i]) << "step " << i;
    }
    // The status line follows the view in charge.
    EXPECT_EQ(shots[2].Text(10, 24, 12), std::string(1, char(kVertical)) + " Kontext 27");
    EXPECT_EQ(shots[8].Text(10, 24, 12), std::string(12, ' '));
}

// --- robustness ----------------------------------------------------------------------------

TMenuView* OddMenuBar(TRect r)
{
    r.B.Y = r.A.Y + 1;
    return new TMenuBar(r, TMenu{NewSubMenu("~L~eer", 0, TMenu()),
                                 NewSubMenu("~B~reit", 0,
                                            {NewItem("~L~ang " + std::string(300, 'x'), "Strg-F1", kbCtrlF1, 300),
                                             NewItem("~R~iesig " + std::string(1100, 'y'), "", kbNoKey, 301)}),
                                 NewSubMenu("~A~lles aus", 0,
                                            {NewLine(), NewItem("~Z~u", "", kbNoKey, 250), NewLine()})});
}

TEST_F(MenuTest, DefaultProgramHasAnEmptyBar)
{
    screen = std::make_unique<TTestScreen>();
    backend = &screen->Backend;
    app = std::make_unique<TTestApp>(&TProgram::InitMenuBar, &TProgram::InitStatusLine);
    ASSERT_NE(dynamic_cast<TMenuBar*>(TProgram::MenuBar), nullptr);
    Run({{Key(kbF10), Key(kbAltD), Press(3, 0), Release(3, 0)}});
    EXPECT_EQ(shots[0].Text(0, 0, 80), std::string(80, ' '));
    EXPECT_EQ(shots[0].Attr(40, 0), kNormal);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuTest, EmptyWideAndDeadBoxes)
{
    Start(&OddMenuBar);
    TView::DisableCommand(250);
    Run({{Key(kbAltL)},                         // a box with no items: frame only
         {Key(kbDown), Key(kbEnter), Key(kbEsc)},
         {Key(kbAltB)},                         // wider than the screen
         {Key(kbDown), Key(kbEnter)},
         {Key(kbAltA)},                         // nothing can be chosen
         {Key(kbDown), Key(kbHome), Key(kbEnd), Key(kbEnter), Letter('z')},
         {Key(kbEsc)}});
    EXPECT_EQ(shots[0].Char(1, 1), kTopLeft);
    EXPECT_EQ(shots[0].Char(1, 2), kBottomLeft);
    EXPECT_EQ(shots[0].Char(8, 2), kBottomRight);
    EXPECT_NE(shots[1].Char(1, 1), kTopLeft);
    // The wide box is pushed to the left edge and cut by the screen.
    EXPECT_EQ(shots[2].Char(1, 1), kTopLeft);
    EXPECT_EQ(shots[2].Text(3, 2, 8), "Lang xxx");
    EXPECT_EQ(shots[2].Attr(3, 2), kSelShortcut);
    // The dead box highlights its only item, greyed, and chooses nothing.
    EXPECT_EQ(shots[4].Attr(15, 3), kSelDisabled);
    EXPECT_EQ(shots[4].Char(16, 3), 'Z');
    EXPECT_EQ(shots[5].Attr(15, 3), kSelDisabled);
    EXPECT_EQ(Commands(), std::vector<uint16_t>{301});
}

TEST_F(MenuTest, TinyScreen)
{
    Start(&SampleMenuBar, 18, 5);
    Run({{}, {Key(kbAltD)}, {Key(kbDown), Key(kbEnter)}, {Key(kbAltF)}, {Key(kbEsc)}, {Press(17, 4), Release(17, 4)}});
    // "Fenster" does not fit on the bar and is left out, but Alt-F still opens it.
    EXPECT_EQ(shots[0].Text(0, 0, 18), "  \xF0  Datei" + std::string(8, ' '));
    // The box is wider and taller than the screen: it keeps its top-left corner on it.
    EXPECT_EQ(shots[1].Char(1, 0), kTopLeft);
    EXPECT_EQ(shots[1].Attr(3, 1), kSelShortcut);
    EXPECT_EQ(shots[3].Text(3, 2, 12), "\x9A" "bereinander");
    EXPECT_EQ(Commands(), std::vector<uint16_t>{cmFileNew});
}

}  // namespace
