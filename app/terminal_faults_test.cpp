// The whole application on terminals that misbehave: a storm of resizes through 1 x 1 while
// a dialog is open, and every dialog on a terminal smaller than itself. Nothing may crash
// (the sanitizer build runs these too), and the normal size brings a usable screen back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <random>
#include <vector>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/editor_application.h"
#include "app/file_commands.h"
#include "config/ascii_ini_file.h"
#include "editor/editor_flags.h"
#include "editor/editor_window.h"
#include "framework/dialogs/dialog.h"
#include "framework/menus/menu_bar.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "framework/testing/temp_directory.h"

namespace {

// Each test starts with a fresh application whose program directory is a temporary one, holding
// text.txt already open in an editor window; the terminal is TTestScreen's headless backend.
class TerminalFaultsTest : public ::testing::Test {
protected:
    TTempDirectory dir;
    TTestScreen screen;
    std::unique_ptr<TEditorApplication> app;

    void SetUp() override
    {
        // Set before the application is made, so every ProgramFile name of this run lies in the
        // temporary directory and the tests touch no real settings.
        SetProgramDir(dir.Path().string());
        std::ofstream(dir.Path() / "text.txt") << "Erste Zeile\r\nZweite Zeile\r\n";
        app = std::make_unique<TEditorApplication>();
        OpenEditor(dir / "text.txt", true);
        Pump(*app);
    }
    void TearDown() override
    {
        // The application goes first, while IniFile still exists; emptying IniFile afterwards
        // keeps one test's settings from reaching the next.
        app.reset();
        IniFile.reset();
    }
    // A new terminal size, taken at the next event.
    void Resize(TPoint size)
    {
        screen.Backend.SetSize(size.X, size.Y);
        // The backend only records the new size; this mouse move to the top left corner, with no
        // button, is the event at which Pump lets the application take it.
        screen.Backend.PushMouse(evMouseMove, {0, 0}, 0);
        Pump(*app);
    }
    // Null when the top view is not a dialog, as while no dialog is open.
    static TDialog* TopDialog() { return dynamic_cast<TDialog*>(TView::TheTopView); }
    // The normal size again, and the usual frame of the screen on it.
    void ExpectUsableScreen()
    {
        EXPECT_EQ(TScreen::Width(), 80);
        EXPECT_EQ(TScreen::Height(), 25);
        EXPECT_NE(ScreenRow(0).find("Datei"), std::string::npos) << ScreenDump();
        EXPECT_EQ(ScreenRow(24).rfind(" F1 Hilfe", 0), 0u) << ScreenDump();
    }
};

TEST_F(TerminalFaultsTest, AStormOfResizesWithADialogOpenLeavesItWhole)
{
    for (uint16_t command : {cmOpenFile, cmColors, cmFind}) {
        SCOPED_TRACE(command);
        TRect before;
        std::string title;
        bool whole = false;
        TInputScript script(screen.Backend);
        // The first step runs once the dialog is up and notes the bounds and title that the final
        // step compares against.
        script.Then([&] {
            ASSERT_NE(TopDialog(), nullptr);
            before = TopDialog()->GetBounds();
            title = TopDialog()->Title;
        });
        // Seeded with the command, so each dialog meets the same sizes on every run and a failure
        // can be repeated.
        std::mt19937 random(command);
        for (int i = 0; i < 150; ++i) {
            // i = 0, 25, 50, 75, 100 and 125 give six passes through 1 x 1; the other sizes are 1
            // to 130 columns by 1 to 50 rows.
            const TPoint size = i % 25 == 0 ? TPoint{1, 1}
                                            : TPoint{static_cast<int>(random() % 130) + 1,
                                                     static_cast<int>(random() % 50) + 1};
            script.Then([size](THeadlessBackend& b) { b.SetSize(size.X, size.Y); });
        }
        script.Then([](THeadlessBackend& b) { b.SetSize(80, 25); });
        script.Then([&](THeadlessBackend& b) {
            whole = TopDialog() != nullptr && TopDialog()->GetBounds() == before && ScreenContains(title);
            ExpectUsableScreen();
            b.PushKey(kbEsc);
        });
        screen.Backend.PushEvent(TEvent::Message(evCommand, command));
        // The command opens the dialog, and the steps pushed above run while it is open;
        // script.Done() confirms that all of them were reached.
        Pump(*app);
        EXPECT_TRUE(script.Done());
        EXPECT_TRUE(whole) << ScreenDump();
    }
    ExpectUsableScreen();
    // Row 2 is the first text row of the window from SetUp, below the menu bar and the window's
    // frame.
    EXPECT_NE(ScreenRow(2).find("Erste Zeile"), std::string::npos) << ScreenDump();
}

TEST_F(TerminalFaultsTest, EveryDialogOnATerminalSmallerThanItself)
{
    // With the text changed, cmClose, the last of the commands, opens a question instead of
    // closing the window at once, so it is checked like the rest.
    screen.Backend.PushText("x");  // closing the window asks whether to save
    for (TPoint size : {TPoint{30, 8}, TPoint{1, 1}, TPoint{16, 4}}) {
        Resize(size);
        for (uint16_t command : {cmOpenFile, cmColors, cmFind, cmReplace, cmGotoLine, cmWindowList, cmOpenGroup,
                                 cmOpenSeveral, cmMacroRecord, cmFileSaveAs, cmEdRightMargin, cmEdCharCode,
                                 cmClose}) {
            SCOPED_TRACE(std::to_string(size.X) + "x" + std::to_string(size.Y) + " " + std::to_string(command));
            bool shown = false;
            TInputScript script(screen.Backend);
            script.Then([&](THeadlessBackend& b) {
                // Each command must still open its dialog at this size; the Esc closes it before
                // the next command.
                shown = TopDialog() != nullptr;
                b.PushKey(kbEsc);
            });
            screen.Backend.PushEvent(TEvent::Message(evCommand, command));
            Pump(*app);
            EXPECT_TRUE(shown) << ScreenDump();
        }
    }
    Resize({80, 25});
    ExpectUsableScreen();
}

// Every window and dialog of the desktop lies wholly inside it.
void ExpectAllInsideDesktop()
{
    const TRect desk = TProgram::DeskTop->GetExtent();
    TProgram::DeskTop->ForEach([&](TView* p) {
        auto* w = dynamic_cast<TWindow*>(p);
        if (w == nullptr || (w->State & sfVisible) == 0) return;
        TRect inside = w->GetBounds();
        // A window lies wholly inside when intersecting its bounds with the desktop's extent
        // changes nothing; hidden windows are not checked.
        inside.Intersect(desk);
        EXPECT_EQ(inside, w->GetBounds()) << w->GetTitle(80) << "\n" << ScreenDump();
    });
}

TEST_F(TerminalFaultsTest, AFileOpenedOnATinyTerminalIsWholeWhenItGrows)
{
    // The application is made anew on a 16 x 4 terminal, so the window below is opened on that
    // tiny desktop rather than shrunk from a normal one.
    app.reset();
    screen.Backend.SetSize(16, 4);
    app = std::make_unique<TEditorApplication>();
    auto* window = OpenEditor(dir / "text.txt", true);
    ASSERT_NE(window, nullptr);
    Pump(*app);
    Resize({80, 25});
    ExpectAllInsideDesktop();
    // The frame's corner and title are there, the text inside the frame.
    EXPECT_EQ(window->Origin.X, 0);
    EXPECT_EQ(ScreenChar(0, 1), 0xC9) << ScreenDump();
    EXPECT_NE(ScreenRow(1).find("text.txt"), std::string::npos) << ScreenDump();
    // Column 1, row 2, 11 characters: the length of "Erste Zeile", just inside the left frame.
    EXPECT_EQ(ScreenText(1, 2, 11), "Erste Zeile") << ScreenDump();
}

TEST_F(TerminalFaultsTest, TiledWindowsThroughASmallTerminalComeBackInside)
{
    for (const char* name : {"b.txt", "c.txt", "d.txt"}) {
        std::ofstream(dir.Path() / name) << name << "\r\n";
        OpenEditor(dir / name, true);
    }
    screen.Backend.PushEvent(TEvent::Message(evCommand, cmTile));
    Pump(*app);
    std::vector<TRect> tiled;
    TProgram::DeskTop->ForEach([&](TView* p) {
        if (p->GetState(sfVisible) && dynamic_cast<TWindow*>(p) != nullptr) tiled.push_back(p->GetBounds());
    });
    ASSERT_EQ(tiled.size(), 4u);
    Resize({40, 10});
    ExpectAllInsideDesktop();
    Resize({80, 25});
    ExpectAllInsideDesktop();
    // Back in their tiles.
    std::vector<TRect> now;
    TProgram::DeskTop->ForEach([&](TView* p) {
        if (p->GetState(sfVisible) && dynamic_cast<TWindow*>(p) != nullptr) now.push_back(p->GetBounds());
    });
    // Compared in the desktop's order: each window must return to exactly its tile, not merely
    // stay inside.
    EXPECT_EQ(now, tiled) << ScreenDump();
}

// A dialog asked for on a terminal too small for it, and one open while the terminal
// shrinks and grows back: inside wherever it fits, and centred again where it was centred.
TEST_F(TerminalFaultsTest, DialogsFollowTheTerminalsSize)
{
    for (uint16_t command : {cmOpenFile, cmFind}) {
        SCOPED_TRACE(command);
        Resize({16, 4});
        TRect atNormalSize;
        const auto resize = [](THeadlessBackend& b, int w, int h) { b.SetSize(w, h); };
        TInputScript script(screen.Backend);
        // The dialog is asked for at 16 x 4; this step grows the terminal, and the next one finds
        // the dialog at normal size.
        script.Then([&](THeadlessBackend& b) { resize(b, 80, 25); });
        script.Then([&](THeadlessBackend& b) {
            ASSERT_NE(TopDialog(), nullptr);
            ExpectAllInsideDesktop();
            atNormalSize = TopDialog()->GetBounds();
            const TPoint desk = TProgram::DeskTop->Size;
            // Centred: for example, a desktop 80 wide and a dialog 50 wide give A.X = 15; the
            // division rounds down.
            EXPECT_EQ(atNormalSize.A.X, (desk.X - atNormalSize.Width()) / 2);
            EXPECT_EQ(atNormalSize.A.Y, (desk.Y - atNormalSize.Height()) / 2);
            EXPECT_TRUE(ScreenContains(TopDialog()->Title)) << ScreenDump();
            resize(b, 60, 15);
        });
        script.Then([&](THeadlessBackend& b) {
            ASSERT_NE(TopDialog(), nullptr);
            // At 60 x 15 a dialog taller than the desktop cannot lie inside, so only its top left
            // corner is checked then.
            if (TopDialog()->Size.Y <= TProgram::DeskTop->Size.Y) ExpectAllInsideDesktop();
            // The top left corner stays in view in any case.
            EXPECT_GE(TopDialog()->Origin.X, 0);
            EXPECT_GE(TopDialog()->Origin.Y, 0);
            resize(b, 80, 25);
        });
        script.Then([&](THeadlessBackend& b) {
            ASSERT_NE(TopDialog(), nullptr);
            EXPECT_EQ(TopDialog()->GetBounds(), atNormalSize);
            b.PushKey(kbEsc);
        });
        screen.Backend.PushEvent(TEvent::Message(evCommand, command));
        Pump(*app);
        EXPECT_TRUE(script.Done());
    }
}

TEST_F(TerminalFaultsTest, TheClockNeverCoversAMenuTitle)
{
    const auto isClock = [](const std::string& t) {
        return t.size() == 8 && t[2] == ':' && t[5] == ':' && std::isdigit(static_cast<unsigned char>(t[0]));
    };
    for (int width : {60, 80, 45, 100}) {
        SCOPED_TRACE(width);
        Resize({width, 25});
        const auto* bar = dynamic_cast<const TMenuBar*>(TProgram::MenuBar);
        ASSERT_NE(bar, nullptr);
        // The clock's eight characters start 9 columns from the right edge, at width 80 columns 71
        // to 78, so titles ending by column 71 leave it room.
        const bool room = bar->TitlesEnd() <= width - 9;
        EXPECT_EQ(isClock(ScreenText(width - 9, 0, 8)), room) << ScreenDump();
        // The titles the bar shows are whole: the window menu's too, where it fits.
        if (width >= 60) EXPECT_NE(ScreenRow(0).find(" Fenster "), std::string::npos) << ScreenDump();
        if (width >= 80) EXPECT_TRUE(room);
    }
}

}  // namespace
