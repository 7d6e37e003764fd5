// Screen tests of the application object: the commands disabled at start, the quit hook
// writing the settings, the right-button filter, the idle pass.
#include "app/editor_application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/file_commands.h"
#include "app/user_screen.h"
#include "config/ascii_ini_file.h"
#include "editor/editor_flags.h"
#include "editor/editor_globals.h"
#include "editor/editor_window.h"
#include "editor/file_text_editor.h"
#include "editor/testing/editor_globals_guard.h"
#include "framework/testing/app_fixture.h"
#include "framework/testing/temp_directory.h"
#include "framework/views/desktop.h"

namespace {

namespace fs = std::filesystem;

class EditorApplicationTest : public ::testing::Test {
protected:
    TEditorGlobalsGuard globals;
    TTempDirectory dir;
    TTestScreen screen;
    std::unique_ptr<TEditorApplication> app;

    void SetUp() override
    {
        SetProgramDir(dir.Path().string());
        EditorFlags = efConfirmReplace | efBackupFiles;
    }
    // The application, drawn as its first event fetch draws it.
    void Start()
    {
        app = std::make_unique<TEditorApplication>();
        app->Expose();
    }
    void TearDown() override
    {
        app.reset();
        IniFile.reset();
    }
    void WriteIni(const std::string& text) { ASSERT_TRUE(WriteWholeFile(dir / "KLX.INI", text)); }
};

TEST_F(EditorApplicationTest, EditorCommandsStartDisabledOthersNot)
{
    Start();
    for (uint16_t c : {cmFileSave, cmFileSaveAs, cmCut, cmCopy, cmPaste, cmClear, cmUndo, cmRedo, cmFind, cmReplace,
                       cmSearchAgain, cmGotoLine, cmEdTextStart, cmEdTextEnd, cmEdStartSelect, cmEdHideSelect,
                       cmTile, cmCascade, cmEdCharCode, cmEdPageStart, cmEdPageEnd, cmEdLineStart, cmEdLineEnd,
                       cmEdWordLeft, cmEdWordRight, cmEdIndentMode, cmEdDelLine, cmEdDelStart, cmEdDelEnd,
                       cmEdDelWord, cmEdWrapMode, cmEdCenterLine, cmEdRightMargin})
        EXPECT_FALSE(TView::CommandEnabled(c)) << c;
    for (uint16_t c : {cmPrint, cmExternalProgram, cmEdUmlautMode, cmOpenFile, cmFileNew, cmQuit, cmMacroRecord})
        EXPECT_TRUE(TView::CommandEnabled(c)) << c;
    // The clock stands in the last nine columns of the top row.
    TLocalTime t;
    t.Hour = 9;
    t.Minute = 5;
    t.Second = 7;
    screen.Backend.SetTime(t);
    app->Idle();
    EXPECT_EQ(ScreenText(71, 0, 9), "09:05:07 ");
}

// Nothing is drawn while the application object is built; the first frame shown comes
// from the complete object and has the program's colours everywhere (the desktop's
// background is entry 1, blue on black, not the framework's light grey).
TEST_F(EditorApplicationTest, TheFirstFrameHasTheProgramsColours)
{
    app = std::make_unique<TEditorApplication>();
    for (int y = 0; y < TScreen::Height(); ++y)
        for (int x = 0; x < TScreen::Width(); ++x) ASSERT_EQ(TScreen::Buffer.At(x, y), TScreenCell{}) << x << "," << y;
    EXPECT_EQ(screen.Backend.FlushCount(), 0);

    std::vector<uint8_t> desktopAttrs;
    std::string menuRow;
    // Sampled at the first idle wait: the first frame has been flushed then (and again
    // with nothing new, as the wait flushes too).
    screen.Backend.OnIdle = [&](THeadlessBackend& b) {
        if (b.FlushCount() < 1 || !desktopAttrs.empty()) return;
        for (TPoint p : {TPoint{0, 1}, TPoint{40, 12}, TPoint{79, 23}}) desktopAttrs.push_back(b.Cell(p.X, p.Y).Attr);
        menuRow = b.Text(0);
        b.PushKey(kbAltX);
    };
    app->Run();
    screen.Backend.OnIdle = nullptr;
    EXPECT_EQ(desktopAttrs, (std::vector<uint8_t>{0x01, 0x01, 0x01}));
    EXPECT_NE(menuRow.find("Datei"), std::string::npos) << menuRow;
}

// Ctrl-Left and Ctrl-Right are hot keys of the menu bar too; with Shift they still extend
// the selection, word by word.
TEST_F(EditorApplicationTest, ShiftWithAWordMoveExtendsTheSelection)
{
    Start();
    TEditorWindow* w = OpenEditor("", true);
    ASSERT_NE(w, nullptr);
    screen.Backend.PushText("eins zwei drei");
    screen.Backend.PushKey(kbHome);
    screen.Backend.PushKey(kbCtrlRight, kbCtrlShift | kbLeftShift);
    screen.Backend.PushKey(kbCtrlRight, kbCtrlShift | kbLeftShift);
    Pump(*app);
    const TFileTextEditor* e = w->Editor;
    EXPECT_EQ(e->SelStart, 0u);
    EXPECT_EQ(e->SelEnd, 10u);  // "eins zwei "
    EXPECT_EQ(e->CursorOfs, 10u);
    screen.Backend.PushKey(kbCtrlLeft, kbCtrlShift | kbLeftShift);
    Pump(*app);
    EXPECT_EQ(e->SelStart, 0u);
    EXPECT_EQ(e->SelEnd, 5u);
    screen.Backend.PushKey(kbCtrlLeft, kbCtrlShift);  // without Shift the selection goes
    Pump(*app);
    EXPECT_EQ(e->SelStart, e->SelEnd);
    EXPECT_EQ(e->CursorOfs, 0u);
}

// Files opened by a mask open in the file dialog's order (letter case folded), not in the
// order of their bytes: the last one opened is in front, and the numbers follow the order.
TEST_F(EditorApplicationTest, AMaskOpensItsFilesInTheFileDialogsOrder)
{
    Start();
    for (const char* name : {"b.txt", "C.txt", "a2.txt", "A.txt", "x.dat"}) std::ofstream(dir / name) << name;
    std::string mask = dir / "*.TXT";
    OpenWildcard(mask);
    std::vector<std::string> opened;  // front to back
    TProgram::DeskTop->ForEach([&](TView* v) {
        auto* w = dynamic_cast<TEditorWindow*>(v);
        if (w != nullptr && w->GetState(sfVisible)) opened.push_back(fs::path(w->Editor->FileName).filename().string());
    });
    EXPECT_EQ(opened, (std::vector<std::string>{"C.txt", "b.txt", "a2.txt", "A.txt"}));
    EXPECT_EQ(mask, dir / "C.txt");
}

// While the user screen shows, the terminal reports every mouse movement, so that a
// movement without a button ends it; afterwards only movements with a button again.
TEST_F(EditorApplicationTest, TheUserScreenAsksForEveryMouseMovementWhileItShows)
{
    Start();
    int looks = 0;
    bool allMotion = false;
    screen.Backend.OnIdle = [&](THeadlessBackend& b) {
        if (!UserScreenShown || looks++ > 0) return;
        allMotion = b.AllMouseMotion();
        b.PushMouse(evMouseMove, {10, 10}, 0);
    };
    screen.Backend.PushKey(kbAltF5);
    Pump(*app);
    screen.Backend.OnIdle = nullptr;
    EXPECT_EQ(looks, 1);
    EXPECT_TRUE(allMotion);
    EXPECT_FALSE(UserScreenShown);
    EXPECT_FALSE(screen.Backend.AllMouseMotion());
    EXPECT_NE(ScreenRow(0).find("Datei"), std::string::npos);
}

// A paste while the user screen shows ends nothing and types nothing: the next key ends
// the user screen as before, and the text stays as it was.
TEST_F(EditorApplicationTest, APasteOnTheUserScreenGoesWhole)
{
    Start();
    TEditorWindow* w = OpenEditor("", true);
    ASSERT_NE(w, nullptr);
    int looks = 0;
    screen.Backend.OnIdle = [&](THeadlessBackend& b) {
        if (!UserScreenShown || TEventQueue::HasEvent() || looks == 2) return;
        if (looks++ == 0)
            b.PushPaste("eins\rzwei");
        else
            b.PushKey(kbEsc);
    };
    screen.Backend.PushKey(kbAltF5);
    Pump(*app);
    screen.Backend.OnIdle = nullptr;
    EXPECT_EQ(looks, 2);
    EXPECT_FALSE(UserScreenShown);
    EXPECT_EQ(w->Editor->TextLength, 0u);
}

TEST_F(EditorApplicationTest, SettingsAreReadAtStartAndWrittenWhenQuitIsFetched)
{
    WriteIni("[Konfiguration]\r\nBackupDateien=True\r\nFarbEbenen=true\r\nAutoEinr\x81" "cken=FALSE\r\n"
             "Arbeitsoberfl\x84" "cheSichern=True\r\n");
    Start();
    EXPECT_TRUE(app->SaveDesktop);
    EXPECT_TRUE(QuoteColoring);
    EXPECT_FALSE(UmlautConversion);
    EXPECT_NE(EditorFlags & efBackupFiles, 0);
    EXPECT_FALSE(AutoIndentSetting);

    UmlautConversion = true;
    screen.Backend.PushEvent(TEvent::Message(evCommand, cmQuit));
    TEvent e;
    app->GetEvent(e);
    EXPECT_EQ(e.What, evCommand);  // the quit goes on to be handled
    EXPECT_EQ(e.Command, cmQuit);
    EXPECT_TRUE(IniFile->ReadBool("Konfiguration", "UmlautKonvertierung", false));
    EXPECT_TRUE(IniFile->ReadBool("Konfiguration", "BackupDateien", false));
    EXPECT_FALSE(IniFile->ReadBool("Konfiguration", "AutoEinr\x81" "cken", true));
    // Written into the in-memory copy only; the file changes at the very end.
    IniFile->Refresh();
    const std::string text = ReadWholeFile(dir / "KLX.INI");
    EXPECT_NE(text.find("UmlautKonvertierung=True\r\n"), std::string::npos) << text;
}

// SystemZwischenablage=True: a block copied or cut also goes to the system clipboard, as
// UTF-8 with LF line ends; without the entry it does not (a fresh file has none, see below).
TEST_F(EditorApplicationTest, CopiedBlocksReachTheSystemClipboardWhenTheSettingAsks)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        WriteIni(on ? "[Konfiguration]\r\nSystemZwischenablage=True\r\n" : "");
        Start();
        OpenEditor("", true);
        screen.Backend.PushText("Gr\x81\xE1" "e\rzwei");
        screen.Backend.PushKey(kbHome);
        screen.Backend.PushKey(kbUp, kbLeftShift);
        screen.Backend.PushKey(kbCtrlIns);  // copy
        Pump(*app);
        EXPECT_EQ(screen.Backend.SystemClipboard(), on ? "Gr\xc3\xbc\xc3\x9f" "e\n" : "");
        screen.Backend.PushKey(kbEnd);
        screen.Backend.PushKey(kbLeft, kbLeftShift);
        screen.Backend.PushKey(kbShiftDel);  // cut
        Pump(*app);
        EXPECT_EQ(screen.Backend.SystemClipboard(), on ? "e" : "");
        EXPECT_EQ(screen.Backend.SystemClipboardCopies(), on ? 2 : 0);
        app.reset();
        IniFile.reset();
    }
}

// UndoSpeicher: the MiB each text's undo history keeps; anything else than 1 to 65,536
// is the default of 64. Read only: the entry stays in the file as the user wrote it.
TEST_F(EditorApplicationTest, UndoSpeicherSetsTheLimitOfEachTextsHistory)
{
    constexpr uint64_t MiB = uint64_t{1} << 20;
    const struct {
        const char* Entry;
        uint64_t Limit;
    } cases[] = {
        {"", 64 * MiB},
        {"UndoSpeicher=1\r\n", MiB},
        {"UndoSpeicher=300\r\n", 300 * MiB},
        {"UndoSpeicher=65536\r\n", 65536 * MiB},
        {"UndoSpeicher=65537\r\n", 64 * MiB},
        {"UndoSpeicher=0\r\n", 64 * MiB},
        {"UndoSpeicher=-5\r\n", 64 * MiB},
        {"UndoSpeicher=viel\r\n", 64 * MiB},
        {"UndoSpeicher=\r\n", 64 * MiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entry);
        WriteIni(std::string("[Konfiguration]\r\n") + c.Entry);
        Start();
        TEditorWindow* w = OpenEditor("", true);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Editor->UndoHistory().Limit, c.Limit);
        screen.Backend.PushEvent(TEvent::Message(evCommand, cmQuit));
        TEvent e;
        app->GetEvent(e);
        ASSERT_TRUE(IniFile->Refresh());
        const std::string text = ReadWholeFile(dir / "KLX.INI");
        EXPECT_EQ(text.find("UndoSpeicher") != std::string::npos, c.Entry[0] != '\0') << text;
        if (c.Entry[0] != '\0') {
            EXPECT_NE(text.find(c.Entry), std::string::npos) << text;
        }
        app.reset();
        IniFile.reset();
    }
}

TEST_F(EditorApplicationTest, FreshSettingsFileHasTheClassicLinesAndTheFormOfNewTexts)
{
    Start();
    screen.Backend.PushEvent(TEvent::Message(evCommand, cmQuit));
    TEvent e;
    app->GetEvent(e);
    ASSERT_TRUE(IniFile->Refresh());
    const std::string text = ReadWholeFile(dir / "KLX.INI");
    EXPECT_EQ(text,
              "[Konfiguration]\r\n\r\n"
              "Arbeitsoberfl\x84" "cheSichern=False\r\n"
              "AutoEinr\x81" "cken=True\r\n"
              "AutoZeilenumbruch=True\r\n"
              "BackupDateien=False\r\n"
              "FarbEbenen=False\r\n"
              "UmlautKonvertierung=False\r\n"
              "Zeichensatz=UTF-8\r\n"
              "Zeilenende=LF\r\n\r\n");
}

TEST_F(EditorApplicationTest, OnlyTheLeftMouseButtonGetsThrough)
{
    Start();
    screen.Backend.PushMouse(evMouseDown, {10, 0}, mbRightButton);
    screen.Backend.PushMouse(evMouseUp, {10, 0}, 0);
    screen.Backend.PushMouse(evMouseDown, {10, 0}, mbLeftButton | mbRightButton);
    TEvent e;
    for (int i = 0; i < 3; ++i) {
        app->GetEvent(e);
        EXPECT_NE(e.What, evMouseDown) << i;
    }
    screen.Backend.PushMouse(evMouseDown, {10, 5}, mbLeftButton);
    app->GetEvent(e);
    EXPECT_EQ(e.What, evMouseDown);
}

TEST_F(EditorApplicationTest, IdlePassCopiesTheModesOfTheEditorLastUsed)
{
    Start();
    LastAutoIndent = false;
    LastWordWrap = true;
    app->Idle();
    EXPECT_FALSE(AutoIndentSetting);
    EXPECT_TRUE(AutoWrapSetting);
}

TEST_F(EditorApplicationTest, CommandsFollowTheActiveEditor)
{
    Start();
    auto fileSaveShown = [] {
        // "~F2~ Speichern" in the status line: grey when disabled (0x78), else 0x70.
        return ScreenAttr(14, 24);
    };
    app->Idle();
    EXPECT_EQ(fileSaveShown(), 0x78);
    TEditorWindow* w = OpenEditor(dir / "a.txt", true);
    ASSERT_NE(w, nullptr);
    app->Idle();
    for (uint16_t c : {cmFileSave, cmFileSaveAs, cmFind, cmReplace, cmGotoLine, cmTile, cmCascade, cmEdDelLine,
                       cmEdWrapMode, cmEdRightMargin})
        EXPECT_TRUE(TView::CommandEnabled(c)) << c;
    // Only when they apply: nothing to undo, nothing selected, an empty clipboard.
    for (uint16_t c : {cmUndo, cmCut, cmCopy, cmPaste, cmClear, cmEdHideSelect}) EXPECT_FALSE(TView::CommandEnabled(c)) << c;
    EXPECT_EQ(fileSaveShown(), 0x70);

    screen.Backend.PushText("abc");
    screen.Backend.PushKey(kbHome, kbLeftShift);
    Pump(*app);
    EXPECT_TRUE(TView::CommandEnabled(cmCopy));
    EXPECT_TRUE(TView::CommandEnabled(cmCut));
    screen.Backend.PushKey(kbCtrlIns);
    Pump(*app);
    EXPECT_TRUE(TView::CommandEnabled(cmPaste));

    // Closing the window (its text discarded) takes the commands away again.
    w->Editor->Modified = false;
    Destroy(w);
    app->Idle();
    for (uint16_t c : {cmFileSave, cmFind, cmTile, cmPaste, cmCopy}) EXPECT_FALSE(TView::CommandEnabled(c)) << c;
    EXPECT_EQ(fileSaveShown(), 0x78);
}

TEST(GroupNotFoundMessage, KeepsTheNumberAsTyped)
{
    EXPECT_EQ(GroupNotFoundMessage("5"), "Ein Gruppeneintrag mit der Nummer 5 wurde nicht gefunden.\rFehler Nummer 044");
    EXPECT_EQ(GroupNotFoundMessage(""), "Ein Gruppeneintrag mit der Nummer  wurde nicht gefunden.\rFehler Nummer 044");
    EXPECT_EQ(GroupNotFoundMessage(" 7"), "Ein Gruppeneintrag mit der Nummer  7 wurde nicht gefunden.\rFehler Nummer 044");
}

TEST(RescueCopySetting, SecondsOrTheDefault)
{
    const std::pair<const char*, int> cases[] = {{"10", 10}, {"0", 0}, {"45", 45}, {"", 10}, {"-5", 10},
                                                 {"zehn", 10}, {"99999999999", 10}};
    for (const auto& [value, seconds] : cases) EXPECT_EQ(RescueCopySecondsSetting(value), seconds) << value;
}

}  // namespace
