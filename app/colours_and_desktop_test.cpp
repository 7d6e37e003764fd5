// Screen tests of the program's colours and desktop file: KLX.CFG at start and at the
// end, the colour dialog on the editor windows, KLX.DSK written at the quit command and
// reopened at start.
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/editor_application.h"
#include "app/file_commands.h"
#include "config/app_palette.h"
#include "config/ascii_ini_file.h"
#include "config/color_file.h"
#include "config/desktop_file.h"
#include "editor/editor_flags.h"
#include "editor/editor_window.h"
#include "editor/file_text_editor.h"
#include "editor/testing/editor_globals_guard.h"
#include "framework/testing/app_fixture.h"
#include "framework/testing/temp_directory.h"
#include "framework/views/desktop.h"

namespace {

namespace fs = std::filesystem;

class ColoursAndDesktopTest : public ::testing::Test {
protected:
    TEditorGlobalsGuard globals;
    TTempDirectory dir;
    TTestScreen screen;
    std::unique_ptr<TEditorApplication> app;

    void SetUp() override
    {
        SetProgramDir(dir.Path().string());
        EditorFlags = efConfirmReplace | efBackupFiles;
        ResetProgramPalettes();
    }
    void TearDown() override
    {
        Stop();
        ResetProgramPalettes();
    }
    // The application, drawn as its first event fetch draws it.
    void Start()
    {
        app = std::make_unique<TEditorApplication>();
        app->Expose();
    }
    void Stop()
    {
        app.reset();
        IniFile.reset();
    }
    void SaveDesktopSetting(bool on)
    {
        dir.File("KLX.INI", std::string("[Konfiguration]\r\nArbeitsoberfl\x84" "cheSichern=") + (on ? "True" : "False") +
                                "\r\n");
    }
    std::string Bytes(const char* name) const { return ReadWholeFile(dir.Path() / name); }
    std::string FileName(const char* name) const { return (dir.Path() / name).string(); }
    TEditorWindow* Open(const char* name, TRect bounds)
    {
        dir.File(name, std::string(name) + "\r\n");
        TEditorWindow* w = OpenEditor(FileName(name), true);
        if (w != nullptr) w->Locate(bounds);
        return w;
    }
    void Quit()
    {
        screen.Backend.PushEvent(TEvent::Message(evCommand, cmQuit));
        TEvent e;
        app->GetEvent(e);
    }
    // The editor windows of the desktop, front to back, the clipboard's left out.
    static std::vector<TEditorWindow*> EditorWindows()
    {
        std::vector<TEditorWindow*> windows;
        TProgram::DeskTop->ForEach([&](TView* v) {
            auto* w = dynamic_cast<TEditorWindow*>(v);
            if (w != nullptr && w != ClipWindow) windows.push_back(w);
        });
        return windows;
    }
    // The desktop's background (entry 1), drawn afresh.
    uint8_t DeskTopAttr()
    {
        app->Redraw();
        return ScreenAttr(0, 1);
    }
};

// ---- Colours

TEST_F(ColoursAndDesktopTest, AFreshRunStartsWithTheColourPaletteAndWritesItWhole)
{
    Start();
    EXPECT_EQ(TProgram::AppPalette, apColor);
    EXPECT_EQ(DeskTopAttr(), 0x01);
    ASSERT_TRUE(SaveColorFile(ProgramFile("KLX.CFG")));
    EXPECT_EQ(Bytes("KLX.CFG"), "\x47" + DefaultProgramPalette(apColor) + std::string("\x03\x00", 2));
    // Read back by the next run.
    ProgramPalette(apColor)[0] = '\x4E';
    SaveColorFile(ProgramFile("KLX.CFG"));
    Stop();
    ResetProgramPalettes();
    Start();
    EXPECT_EQ(DeskTopAttr(), 0x4E);
}

TEST_F(ColoursAndDesktopTest, ADamagedColourFileStartsWithTheDefaults)
{
    for (size_t size : {0, 1, 70, 72, 1000}) {
        SCOPED_TRACE(size);
        dir.File("KLX.CFG", std::string(size, '\x47'));
        Start();
        EXPECT_EQ(ProgramPalette(apColor), DefaultProgramPalette(apColor));
        EXPECT_EQ(DeskTopAttr(), 0x01);
        Stop();
    }
}

TEST_F(ColoursAndDesktopTest, TheEditorTextItemColoursEveryEditorsTextAtOnce)
{
    Start();
    TEditorWindow* a = Open("a.txt", TRect(0, 0, 40, 10));
    TEditorWindow* b = Open("b.txt", TRect(40, 0, 80, 10));
    ASSERT_TRUE(a != nullptr && b != nullptr);
    const TPoint textA = a->Editor->MakeGlobal({0, 0});
    const TPoint textB = b->Editor->MakeGlobal({0, 0});
    EXPECT_EQ(ScreenAttr(textA.X, textA.Y), 0x1E);
    uint8_t whileOpenA = 0, whileOpenB = 0;
    TInputScript script(screen.Backend);
    // "Editorfenster" (the fourth group), "Text" (its sixth item), foreground 14 -> 15.
    script.Keys({kbDown, kbDown, kbDown, kbTab, kbDown, kbDown, kbDown, kbDown, kbDown})
        .Keys({kbAltV, kbRight})
        .Then([&] {
            whileOpenA = ScreenAttr(textA.X, textA.Y);
            whileOpenB = ScreenAttr(textB.X, textB.Y);
        })
        .Keys({kbEnter});
    screen.Backend.PushEvent(TEvent::Message(evCommand, cmColors));
    Pump(*app);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(whileOpenA, 0x1F);
    EXPECT_EQ(whileOpenB, 0x1F);
    EXPECT_EQ(static_cast<uint8_t>(ProgramPalette(apColor)[12]), 0x1F);
    EXPECT_EQ(ScreenAttr(textA.X, textA.Y), 0x1F);
    EXPECT_EQ(ScreenAttr(textB.X, textB.Y), 0x1F);
    // Only entry 13 moved.
    TPalette expected = DefaultProgramPalette(apColor);
    expected[12] = '\x1F';
    EXPECT_EQ(ProgramPalette(apColor), expected);
}

TEST_F(ColoursAndDesktopTest, CancellingTheColourDialogChangesNothing)
{
    Start();
    TEditorWindow* a = Open("a.txt", TRect(0, 0, 40, 10));
    const TPoint text = a->Editor->MakeGlobal({0, 0});
    TInputScript script(screen.Backend);
    script.Keys({kbDown, kbDown, kbDown, kbTab, kbDown, kbDown, kbDown, kbDown, kbDown})
        .Keys({kbAltV, kbRight, kbAltH, kbRight})
        .Keys({kbEsc});
    screen.Backend.PushEvent(TEvent::Message(evCommand, cmColors));
    Pump(*app);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(ProgramPalette(apColor), DefaultProgramPalette(apColor));
    EXPECT_EQ(ScreenAttr(text.X, text.Y), 0x1E);
}

// ---- Desktop file

TEST_F(ColoursAndDesktopTest, ThreeWindowsGiveThreeRecordsTheSelectedFirst)
{
    SaveDesktopSetting(true);
    Start();
    TEditorWindow* a = Open("a.txt", TRect(0, 0, 40, 10));
    TEditorWindow* b = Open("b.txt", TRect(10, 5, 60, 20));
    Open("c.txt", TRect(30, 2, 80, 23));
    b->Select();
    // A zoomed window gives its bounds as they are now.
    a->Zoom();
    b->Select();
    Quit();
    const std::vector<TDesktopRecord> records = ParseDesktopFile(Bytes("KLX.DSK"));
    EXPECT_EQ(Bytes("KLX.DSK").size(), 3 * DesktopRecordSize);
    const std::vector<TDesktopRecord> expected = {
        {FileName("b.txt"), TRect(10, 5, 60, 20), true},
        {FileName("c.txt"), TRect(30, 2, 80, 23), false},
        {FileName("a.txt"), TRect(0, 0, 80, 23), false},
    };
    EXPECT_EQ(records, expected);
}

TEST_F(ColoursAndDesktopTest, WhatTheDesktopFileHoldsInOtherCases)
{
    // The setting off: no file.
    Start();
    Open("a.txt", TRect(0, 0, 40, 10));
    Quit();
    EXPECT_FALSE(fs::exists(dir.Path() / "KLX.DSK"));
    Stop();

    // On, without editor windows (the clipboard's is hidden): an empty file, also with the
    // clipboard shown.
    SaveDesktopSetting(true);
    Start();
    Quit();
    ASSERT_TRUE(fs::exists(dir.Path() / "KLX.DSK"));
    EXPECT_EQ(fs::file_size(dir.Path() / "KLX.DSK"), 0u);
    screen.Backend.PushEvent(TEvent::Message(evCommand, cmShowClipboard));
    Pump(*app);
    Quit();
    EXPECT_EQ(fs::file_size(dir.Path() / "KLX.DSK"), 0u);

    // An untitled window gives an empty name; behind a selected tool window no record is
    // the selected one.
    TEditorWindow* untitled = OpenEditor("", true);
    ASSERT_NE(untitled, nullptr);
    TProgram::DeskTop->Insert(new TWindow(TRect(0, 0, 20, 8), "Werkzeug", wnNoNumber));
    Quit();
    const std::vector<TDesktopRecord> records = ParseDesktopFile(Bytes("KLX.DSK"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].FilePath, "");
    EXPECT_FALSE(records[0].WasSelected);
}

TEST_F(ColoursAndDesktopTest, QuitAndStartWithDGiveTheSameDesktop)
{
    SaveDesktopSetting(true);
    Start();
    Open("a.txt", TRect(0, 0, 40, 10));
    TEditorWindow* b = Open("b.txt", TRect(10, 5, 60, 20));
    Open("c.txt", TRect(30, 2, 80, 23));
    b->Select();
    Quit();
    const std::string saved = Bytes("KLX.DSK");
    Stop();

    // The setting off now: /D alone asks for the desktop.
    SaveDesktopSetting(false);
    Start();
    ProcessCommandLine({"/D"});
    std::vector<TEditorWindow*> windows = EditorWindows();
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0]->Editor->FileName, FileName("b.txt"));
    EXPECT_EQ(windows[0]->GetBounds(), TRect(10, 5, 60, 20));
    EXPECT_TRUE(windows[0]->GetState(sfSelected));
    EXPECT_EQ(windows[1]->Editor->FileName, FileName("c.txt"));
    EXPECT_EQ(windows[1]->GetBounds(), TRect(30, 2, 80, 23));
    EXPECT_EQ(windows[2]->Editor->FileName, FileName("a.txt"));
    EXPECT_EQ(windows[2]->GetBounds(), TRect(0, 0, 40, 10));
    // The quit of this run writes the same records again.
    app->SaveDesktop = true;
    Quit();
    EXPECT_EQ(Bytes("KLX.DSK"), saved);
    Stop();

    // With the setting on, the desktop comes back without /D, and a file from the command
    // line is the one selected.
    SaveDesktopSetting(true);
    Start();
    dir.File("d.txt", "d\r\n");
    ProcessCommandLine({FileName("d.txt")});
    windows = EditorWindows();
    ASSERT_EQ(windows.size(), 4u);
    EXPECT_EQ(windows[0]->Editor->FileName, FileName("d.txt"));
    EXPECT_TRUE(windows[0]->GetState(sfSelected));
    EXPECT_EQ(windows[1]->Editor->FileName, FileName("b.txt"));
}

TEST_F(ColoursAndDesktopTest, ADamagedDesktopFileRestoresWhatItCan)
{
    dir.File("a.txt", "a\r\n");
    dir.File("b.txt", "b\r\n");
    std::string bytes = DesktopFileBytes({
        {FileName("a.txt"), TRect(-50, 40, 10, 70), false},             // off the screen
        {std::string(255, '\xFF'), TRect(0, 0, 40, 10), true},          // garbage name
        {FileName("weg.txt"), TRect(0, 0, 40, 10), false},              // gone: never created
        {FileName("a.txt") + std::string(1, '\0') + "x", TRect(0, 0, 40, 10), false},  // a name with a NUL
        {FileName("b.txt"), TRect(5, 5, 3, 2), false},                  // no extent
        {"", TRect(0, 0, 30, 10), false},                               // untitled
        {FileName("b.txt"), TRect(0, 0, 40, 10), false},                // truncated below
    });
    bytes.resize(bytes.size() - 100);
    dir.File("KLX.DSK", bytes);
    SaveDesktopSetting(true);
    Start();
    ProcessCommandLine({});
    const std::vector<TEditorWindow*> windows = EditorWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->Editor->FileName, FileName("a.txt"));
    // Moved in from the bottom left, as large as it was (60 x 30 kept to the 80 x 23 desktop).
    EXPECT_EQ(windows[0]->GetBounds(), TRect(0, 0, 60, 23));
    EXPECT_EQ(windows[1]->Editor->FileName, FileName("b.txt"));
    EXPECT_EQ(windows[1]->GetBounds(), TProgram::DeskTop->GetExtent());
    EXPECT_FALSE(fs::exists(dir.Path() / "weg.txt"));
}

// One window per file, however it is named: opening it again selects its window.
TEST_F(ColoursAndDesktopTest, AFileThatIsOpenAlreadyGetsNoSecondWindow)
{
    Start();
    TEditorWindow* a = Open("a.txt", TRect(0, 0, 40, 10));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(::symlink(FileName("a.txt").c_str(), FileName("verweis.txt").c_str()), 0);
    TEditorWindow* b = Open("b.txt", TRect(10, 5, 60, 20));
    for (const std::string& name : {FileName("a.txt"), FileName("verweis.txt"), dir / "./x/../a.txt"}) {
        SCOPED_TRACE(name);
        b->Select();
        EXPECT_EQ(OpenEditor(name, true), a);
        EXPECT_EQ(TProgram::DeskTop->Current, a);
    }
    EXPECT_EQ(EditorWindows().size(), 2u);
    EXPECT_NE(OpenEditor("", true), OpenEditor("", true)) << "untitled texts are each their own";
}

}  // namespace
