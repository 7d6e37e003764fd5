// The whole application on terminals that misbehave: a storm of resizes through 1 x 1 while
// a dialog is open, and every dialog on a terminal smaller than itself. Nothing may crash
// (the sanitizer build runs these too), and the normal size brings a usable screen back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/editor_application.h"
#include "app/file_commands.h"
#include "config/ascii_ini_file.h"
#include "editor/editor_flags.h"
#include "editor/editor_window.h"
#include "framework/dialogs/dialog.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "framework/testing/temp_directory.h"

namespace {

class TerminalFaultsTest : public ::testing::Test {
protected:
    TTempDirectory dir;
    TTestScreen screen;
    std::unique_ptr<TEditorApplication> app;

    void SetUp() override
    {
        SetProgramDir(dir.Path().string());
        std::ofstream(dir.Path() / "text.txt") << "Erste Zeile\r\nZweite Zeile\r\n";
        app = std::make_unique<TEditorApplication>();
        OpenEditor(dir / "text.txt", true);
        Pump(*app);
    }
    void TearDown() override
    {
        app.reset();
        IniFile.reset();
    }
    // A new terminal size, taken at the next event.
    void Resize(TPoint size)
    {
        screen.Backend.SetSize(size.X, size.Y);
        screen.Backend.PushMouse(evMouseMove, {0, 0}, 0);
        Pump(*app);
    }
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
        script.Then([&] {
            ASSERT_NE(TopDialog(), nullptr);
            before = TopDialog()->GetBounds();
            title = TopDialog()->Title;
        });
        std::mt19937 random(command);
        for (int i = 0; i < 150; ++i) {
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
        Pump(*app);
        EXPECT_TRUE(script.Done());
        EXPECT_TRUE(whole) << ScreenDump();
    }
    ExpectUsableScreen();
    EXPECT_NE(ScreenRow(2).find("Erste Zeile"), std::string::npos) << ScreenDump();
}

TEST_F(TerminalFaultsTest, EveryDialogOnATerminalSmallerThanItself)
{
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

}  // namespace
