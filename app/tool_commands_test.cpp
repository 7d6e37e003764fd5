// The tools in the whole application: every tool's menu item and key, its help context,
// the notepad, the directory change, the shell and the external program.
#include "app/tool_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include <unistd.h>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/editor_application.h"
#include "app/file_commands.h"
#include "config/ascii_ini_file.h"
#include "editor/editor_flags.h"
#include "editor/editor_window.h"
#include "editor/file_text_editor.h"
#include "framework/testing/app_fixture.h"
#include "framework/testing/environment_variable.h"
#include "framework/testing/temp_directory.h"
#include "framework/views/desktop.h"
#include "help/help_contexts.h"
#include "tools/ascii_table_window.h"
#include "tools/calculator_dialog.h"
#include "tools/credits_view.h"
#include "tools/month_window.h"

namespace {

// Each test gets a fresh temporary directory as the program directory, a test screen and a new
// application, so files the tools keep beside the program land in the temporary directory.
class ToolCommandsTest : public ::testing::Test {
protected:
    TTempDirectory dir;
    TTestScreen screen;
    std::unique_ptr<TEditorApplication> app;
    // Outside tmux, whatever runs the tests.
    TEnvironmentVariable noTmux{"TMUX", nullptr};

    void SetUp() override
    {
        // The notepad test expects NOTIZ.KLX under dir, which follows from pointing the program
        // directory here.
        SetProgramDir(dir.Path().string());
        // The flags are global; setting them here keeps a test from seeing flags that an earlier
        // test left.
        EditorFlags = efConfirmReplace | efBackupFiles;
        app = std::make_unique<TEditorApplication>();
    }
    void TearDown() override
    {
        // The application goes first, then the shared ini file, so the next SetUp starts with
        // neither of them.
        app.reset();
        IniFile.reset();
    }
    // The rows of the desktop, for finding texts.
    static std::string Desktop()
    {
        std::string s;
        // Rows 1 to 23 leave out the top row and the last row; each row ends with a newline, so a
        // search can anchor on row starts, as the memory test's regex does.
        for (int y = 1; y < 24; ++y) s += ScreenRow(y) + "\n";
        return s;
    }
    template <class W>
    int Count()
    {
        int n = 0;
        // The bool adds 1 for each desktop view whose dynamic type is W or derives from it.
        TProgram::DeskTop->ForEach([&](TView* v) { n += dynamic_cast<W*>(v) != nullptr; });
        return n;
    }
};

// Each tool is opened twice, first by its key and then by Alt-O and its menu letter; the second
// opening must make a new window of the same type, so each count ends at 2.
TEST_F(ToolCommandsTest, ToolWindowsOpenByKeyAndByMenuWithTheirHelpContexts)
{
    struct Tool {
        uint16_t key;
        char menuLetter;
        uint16_t help;
    };
    const Tool tools[] = {{kbAltT, 't', hcTaschenrechner}, {kbAltK, 'k', hcKalender}, {kbAltA, 'a', hcAsciiTabelle}};
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.help);
        // The view current before the key, used to prove that the key made a new window current.
        const TView* before = TProgram::DeskTop->Current;
        screen.Backend.PushKey(t.key);
        Pump(*app);
        TView* byKey = TProgram::DeskTop->Current;
        ASSERT_NE(byKey, before);
        // F1 asks the application for the context of what is focused.
        EXPECT_EQ(app->GetHelpCtx(), t.help);
        // Alt-O opens the menu and the letter picks the tool's item.
        screen.Backend.PushKey(kbAltO);
        screen.Backend.PushText(std::string(1, t.menuLetter));
        Pump(*app);
        TView* byMenu = TProgram::DeskTop->Current;
        EXPECT_NE(byMenu, byKey);
        EXPECT_EQ(typeid(*byMenu), typeid(*byKey));
        EXPECT_EQ(app->GetHelpCtx(), t.help);
    }
    EXPECT_EQ(Count<TCalculatorDialog>(), 2);
    EXPECT_EQ(Count<TMonthWindow>(), 2);
    EXPECT_EQ(Count<TAsciiTableWindow>(), 2);
}

// Each box is modal: the script's step records the desktop text and the help context while the box
// waits for input, then Esc closes it.
TEST_F(ToolCommandsTest, ModalToolsShowTheirTextsAndHelpContexts)
{
    struct Box {
        std::vector<uint16_t> keys;  // from the menu bar's hot keys
        const char* text;
        uint16_t help;
    };
    const Box boxes[] = {
        {{kbAltSpace, kbEnter}, "Version 1.0 ALPHA 7", hcUeberKalix},
        {{kbAltSpace, kbDown, kbEnter}, "weitergegeben werden", hcLizenzInfo},
        {{kbAltSpace, 's'}, "Speicher frei:", hcSpeicher},
        {{kbCtrlF1}, "\x99" "ffnen", hcDateiinformation},
        {{kbAltD, 'z'}, "Verzeichnis wechseln", hcVerzeichnis},
        {{kbF9}, "Externes Programm", hcExternesProgramm},
        {{kbAltP}, "Befehl:", hcExternesProgramm},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.text);
        std::string seen;
        uint16_t help = 0;
        TInputScript script(screen.Backend);
        script
            .Then([&] {
                seen = Desktop();
                help = app->GetHelpCtx();
            })
            .Keys({kbEsc});
        // The keys are queued after the script, and Pump processes them; the script's step runs
        // inside the box's own loop.
        for (uint16_t k : b.keys) screen.Backend.PushKey(k);
        Pump(*app);
        // Done proves that every step of the script ran, so the box really stayed open and waited.
        EXPECT_TRUE(script.Done());
        EXPECT_NE(seen.find(b.text), std::string::npos) << seen;
        EXPECT_EQ(help, b.help);
        // After Esc nothing on the desktop is current, so no box is left behind.
        EXPECT_EQ(TProgram::DeskTop->Current, nullptr) << "closed by Esc";
    }
}

TEST_F(ToolCommandsTest, TheMemoryBoxShowsKilobytes)
{
    std::string seen;
    TInputScript script(screen.Backend);
    script.Then([&] { seen = Desktop(); }).Keys({kbEnter});
    Message(app.get(), evCommand, cmMemoryInfo, nullptr);
    // The pattern needs a row start, seven spaces, the label and a number without a leading zero:
    // "Speicher frei: 512 kB" matches, "Speicher frei: 0 kB" does not.
    EXPECT_TRUE(std::regex_search(seen, std::regex("\n[^\n]*       Speicher frei: [1-9][0-9]* kB"))) << seen;
}

// The notepad may exist only once: opening it again through the menu must select its window even
// while another window is in front.
TEST_F(ToolCommandsTest, TheNotepadOpensOnceAndIsSavedBesideTheProgram)
{
    Message(app.get(), evCommand, cmNotepad, nullptr);
    auto* first = dynamic_cast<TEditorWindow*>(TProgram::DeskTop->Current);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Editor->FileName, dir / "NOTIZ.KLX");
    // A new file window takes the front, so that the notepad's reselection can be seen.
    Message(app.get(), evCommand, cmFileNew, nullptr);
    ASSERT_NE(TProgram::DeskTop->Current, first);
    screen.Backend.PushKey(kbAltO);
    screen.Backend.PushText("n");
    Pump(*app);
    auto* second = dynamic_cast<TEditorWindow*>(TProgram::DeskTop->Current);
    EXPECT_EQ(second, first) << "its window is selected, no second one made";

    // The CR ends the typed line and F2 then writes the file.
    screen.Backend.PushText("Einkaufen\r");
    screen.Backend.PushKey(kbF2);
    Pump(*app);
    // A new notepad file takes the form of new texts: LF unless KLX.INI says otherwise.
    EXPECT_EQ(ReadWholeFile(dir.Path() / "NOTIZ.KLX"), "Einkaufen\n");
}

// NOTIZ.KLX is a link to another file: the command must refuse it with a message that names it,
// open no editor, and leave the link's target untouched.
TEST_F(ToolCommandsTest, ANotepadThatIsALinkIsRefusedWithAMessageNamingIt)
{
    ASSERT_TRUE(WriteWholeFile(dir.Path() / "fremd", "nicht meins"));
    ASSERT_EQ(::symlink((dir / "fremd").c_str(), (dir / "NOTIZ.KLX").c_str()), 0);
    std::string seen;
    TInputScript script(screen.Backend);
    script.Then([&] { seen = Desktop(); }).Keys({kbEnter});
    Message(app.get(), evCommand, cmNotepad, nullptr);
    EXPECT_NE(seen.find("ist eine symbolische"), std::string::npos) << seen;
    EXPECT_NE(seen.find("NOTIZ.KLX"), std::string::npos) << seen;
    EXPECT_EQ(dynamic_cast<TEditorWindow*>(TProgram::DeskTop->Current), nullptr);
    // The target's content is unchanged, so nothing was written through the link.
    EXPECT_EQ(ReadWholeFile(dir.Path() / "fremd"), "nicht meins");
}

TEST_F(ToolCommandsTest, ChangingTheDirectoryMovesTheCurrentDirectory)
{
    dir.Directory("texte");
    TInputScript script(screen.Backend);
    // The script types the path of the new subdirectory into the dialog and then presses Alt-K.
    script.Text("\x19" + (dir / "texte")).Keys({kbAltK});
    screen.Backend.PushKey(kbAltD);
    screen.Backend.PushText("z");
    Pump(*app);
    EXPECT_TRUE(script.Done());
    std::string cwd;
    ASSERT_TRUE(GetCurDir(cwd));
    // The expected directory carries a trailing slash, the form in which GetCurDir reports it.
    EXPECT_EQ(cwd, dir / "texte/");
}

TEST_F(ToolCommandsTest, AShellThatCannotStartIsReportedInGerman)
{
    // COMSPEC names a program in a directory that does not exist, so the start must fail.
    TEnvironmentVariable comspec("COMSPEC", (dir.Dir() + "fehlt/cmd").c_str());
    std::string seen;
    TInputScript script(screen.Backend);
    script.Then([&] { seen = Desktop(); }).Keys({kbEnter});
    Message(app.get(), evCommand, cmShell, nullptr);
    EXPECT_TRUE(script.Done());
    EXPECT_NE(seen.find("Fehler"), std::string::npos) << seen;
    EXPECT_NE(seen.find("Der Befehlsinterpreter"), std::string::npos) << seen;
    EXPECT_NE(seen.find(dir / "fehlt/cmd"), std::string::npos) << seen;
    EXPECT_NE(seen.find("kann nicht gestartet werden."), std::string::npos) << seen;
    // No suspend: the failure is reported without ever handing the screen to the shell.
    EXPECT_EQ(screen.Backend.SuspendCount(), 0);
}

TEST_F(ToolCommandsTest, OutsideTmuxTheShellRunsOnTheUsersScreen)
{
    // /bin/true ends at once, so a single suspend and resume bracket the run.
    TEnvironmentVariable comspec("COMSPEC", "/bin/true");
    screen.Backend.PushKey(kbAltD);
    screen.Backend.PushText("o");
    Pump(*app);
    EXPECT_EQ(screen.Backend.SuspendCount(), 1);
    EXPECT_EQ(screen.Backend.ResumeCount(), 1);
    // The menu bar's text is back after the resume.
    EXPECT_TRUE(ScreenContains("Datei"));
}

// F9 asks for a command and runs it through COMSPEC (/bin/sh here); the screen is suspended once,
// one key is awaited after the run, and the screen is resumed once.
TEST_F(ToolCommandsTest, TheExternalProgramRunsThroughTheCommandProcessorAndWaitsForAKey)
{
    TEnvironmentVariable comspec("COMSPEC", "/bin/sh");
    TInputScript script(screen.Backend);
    // The redirect into aus.txt proves that the command really ran.
    script.Text("echo \"Hallo Welt\" > " + (dir / "aus.txt") + "\r");
    screen.Backend.PushKey(kbF9);
    Pump(*app);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(ReadWholeFile(dir.Path() / "aus.txt"), "Hallo Welt\n");
    EXPECT_EQ(screen.Backend.SuspendCount(), 1);
    EXPECT_EQ(screen.Backend.KeyWaits(), 1);
    EXPECT_EQ(screen.Backend.ResumeCount(), 1);

    // Cancelled, or nothing typed: nothing runs.
    TInputScript cancel(screen.Backend);
    // Cancelling the Alt-P dialog must run nothing.
    cancel.Keys({kbEsc});
    screen.Backend.PushKey(kbAltP);
    Pump(*app);
    TInputScript empty(screen.Backend);
    // A line of blanks counts as empty and must run nothing either.
    empty.Text("   \r");
    screen.Backend.PushKey(kbF9);
    Pump(*app);
    EXPECT_TRUE(cancel.Done());
    EXPECT_TRUE(empty.Done());
    // The count stays at 1 from the first run, so neither later attempt suspended the screen.
    EXPECT_EQ(screen.Backend.SuspendCount(), 1);
}

// Alt-Space and Enter open the about box and Alt-I starts its credits; the credits then advance in
// idle passes while input waits, and they end with the box.
TEST_F(ToolCommandsTest, TheAboutBoxsCreditsRunFromTheIdlePassAndStopWithTheBox)
{
    int startLine = 0;
    int laterLine = 0;
    TInputScript script(screen.Backend);
    script.Keys({kbAltI})
        .Then([&](THeadlessBackend& b) {
            // -1 when no credits run, which fails the check for 1.
            startLine = ActiveCredits != nullptr ? ActiveCredits->FirstLine : -1;
            // A pause of three seconds with no input, so that only idle passes move the credits.
            b.PushDelay(3000);
            b.PushKey(kbF7);  // a key the box ignores, after three seconds
        })
        .Then([&](THeadlessBackend& b) {
            laterLine = ActiveCredits != nullptr ? ActiveCredits->FirstLine : -1;
            b.PushKey(kbEsc);
        });
    screen.Backend.PushKey(kbAltSpace);
    screen.Backend.PushKey(kbEnter);
    Pump(*app);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(startLine, 1);
    // About two lines a second while the program waits for input.
    EXPECT_GE(laterLine, 5);
    EXPECT_LE(laterLine, 7);
    // Closing the box clears ActiveCredits.
    EXPECT_EQ(ActiveCredits, nullptr);
}

}  // namespace
