// Screen tests of the edit window: its layout, titles, the clipboard's window, the
// minimum width, the broadcasts it serves, and closing, saving and the save questions
// with the program's own boxes, on an application on the headless backend.
#include "editor/editor_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialogs/tracking_scroll_bar.h"
#include "editor/editor_commands.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_flags.h"
#include "editor/editor_globals.h"
#include "editor/file_text_editor.h"
#include "editor/position_indicator.h"
#include "editor/testing/editor_globals_guard.h"
#include "editor/testing/hook_script.h"
#include "editor/testing/modal_script.h"
#include "framework/system/directory.h"
#include "framework/testing/app_fixture.h"
#include "framework/testing/ordinary_user.h"
#include "framework/testing/temp_directory.h"
#include "framework/views/desktop.h"
#include "framework/views/frame.h"

namespace {

using namespace hooktest;
using namespace modaltest;

constexpr uint16_t kbCtrlK = 0x250B;
constexpr uint16_t kbCtrlY = 0x1519;

class EditorWindowTest : public ::testing::Test {
protected:
    TEditorGlobalsGuard globals;

    void SetUp() override { EditorFlags = 0x0004; }  // no backups unless a test wants them
    void TearDown() override
    {
        // A test's clipboard window belongs to the application: no editor may reach it
        // while the application is taken down.
        Clipboard = nullptr;
        app.reset();
    }

    // A window of the given bounds on the desktop, selected; nullptr when it was not valid.
    TEditorWindow* Open(const std::string& name, TRect bounds = TRect(0, 0, 60, 20))
    {
        auto* w = new TEditorWindow(bounds, name, GetFreeWindowNumber());
        return static_cast<TEditorWindow*>(app->InsertWindow(w));
    }
    bool OnDesktop(const TView* w) const
    {
        return TProgram::DeskTop->FirstThat([w](TView* p) { return p == w; }) != nullptr;
    }
    void Keys(std::initializer_list<uint16_t> keys)
    {
        for (uint16_t k : keys) screen.Backend.PushKey(k);
        Pump(*app);
    }
    static void Type(TFileTextEditor* e, const std::string& text)
    {
        ASSERT_TRUE(e->InsertChars(text, false));
    }

    TTestScreen screen;
    std::unique_ptr<TApplication> app = std::make_unique<TShownApplication>();
    TTempDirectory dir;
};

TEST_F(EditorWindowTest, ScrollBarsAndIndicatorSitOnTheFrameAndShowWhileTheEditorIsActive)
{
    auto* w = new TEditorWindow(TRect(0, 0, 60, 20), "", 1);
    EXPECT_NE(w->Options & ofTileable, 0);
    EXPECT_EQ(w->Number, 1);
    const std::vector<TView*> views = InsertionOrder(w);
    ASSERT_EQ(views.size(), 5u);  // the frame, then the four of the edit window
    auto* h = dynamic_cast<TTrackingScrollBar*>(views[1]);
    auto* v = dynamic_cast<TTrackingScrollBar*>(views[2]);
    auto* indicator = dynamic_cast<TPositionIndicator*>(views[3]);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(views[4], w->Editor);
    EXPECT_EQ(h->GetBounds(), TRect(18, 19, 58, 20));
    EXPECT_EQ(v->GetBounds(), TRect(59, 1, 60, 19));
    EXPECT_EQ(indicator->GetBounds(), TRect(2, 19, 16, 20));
    EXPECT_EQ(w->Editor->GetBounds(), TRect(1, 1, 59, 19));
    for (TView* p : {views[1], views[2], views[3]}) EXPECT_FALSE(p->GetState(sfVisible));

    ASSERT_EQ(app->InsertWindow(w), w);
    for (TView* p : {views[1], views[2], views[3]}) EXPECT_TRUE(p->GetState(sfVisible));
    Pump(*app);
    EXPECT_EQ(ScreenText(2 + 7, 1 + 19, 3), "1:1");  // the indicator's colon is in cell 8

    // Another window takes the activity, and with it the bars.
    Open("");
    for (TView* p : {views[1], views[2], views[3]}) EXPECT_FALSE(p->GetState(sfVisible));
}

// Numbers of any length are shown whole: the colon moves right past a long line number,
// the indicator widens into the scroll bar for a long column, and both come back.
TEST_F(EditorWindowTest, TheIndicatorShowsEveryDigitOfLongNumbers)
{
    TEditorWindow* w = Open("");
    ASSERT_NE(w, nullptr);
    std::string text;
    for (int i = 0; i < 123455; ++i) text += "\r\n";
    Type(w->Editor, text + std::string(1234566, 'x'));
    Pump(*app);
    auto* indicator = dynamic_cast<TPositionIndicator*>(InsertionOrder(w)[3]);
    auto* bar = InsertionOrder(w)[1];
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->Location, TPoint(1234566, 123455));
    // The colon stays in cell 8; the column takes three more cells than the indicator had.
    EXPECT_EQ(ScreenText(2, 1 + 19, 19), "\x0F 123456:1234567 \xCD\xCD");
    EXPECT_EQ(indicator->GetBounds(), TRect(2, 19, 19, 20));
    EXPECT_EQ(bar->GetBounds(), TRect(21, 19, 58, 20));
    // A line number that would leave the view moves the colon.
    indicator->SetValue({0, 12345677}, false, false, false);
    EXPECT_EQ(ScreenText(2, 1 + 19, 14), " 12345678:1 \xCD\xCD");
    indicator->SetValue({1234566, 123455}, true, false, false);

    Keys({kbCtrlPgUp});
    EXPECT_EQ(ScreenText(2 + 7, 1 + 19, 5), "1:1 \xCD");
    EXPECT_EQ(indicator->GetBounds(), TRect(2, 19, 16, 20));
    EXPECT_EQ(bar->GetBounds(), TRect(18, 19, 58, 20));
}

TEST_F(EditorWindowTest, TitlesNameTheClipboardAnUntitledTextOrTheFullPath)
{
    TEditorWindow* untitled = Open("", TRect(0, 0, 40, 10));
    EXPECT_EQ(untitled->GetTitle(80), "Unbenannt");
    Pump(*app);
    EXPECT_NE(ScreenRow(1).find(" Unbenannt "), std::string::npos) << ScreenRow(1);

    TEditorWindow* clip = Open("", TRect(0, 10, 40, 20));
    Clipboard = clip->Editor;
    EXPECT_EQ(clip->GetTitle(80), "Zwischenablage");

    TEditorWindow* named = Open(dir / "brief.txt", TRect(40, 0, 80, 10));
    EXPECT_EQ(named->GetTitle(80), dir / "brief.txt");
    // A long path keeps its end, from a directory on, where the file's name is.
    named->Editor->FileName = "/" + std::string(100, 'v') + "/brief.txt";
    EXPECT_EQ(named->GetTitle(80), ".../brief.txt");
    named->Editor->FileName = "/" + std::string(50, 'v') + "/" + std::string(50, 'w') + "/brief.txt";
    EXPECT_EQ(named->GetTitle(80), ".../" + std::string(50, 'w') + "/brief.txt");
}

// Two files of one deep folder in windows side by side: each title shows its own file
// name, shortened from the left, and each window its number.
TEST_F(EditorWindowTest, TitlesKeepTheFileNameWholeAndLeaveTheNumberVisible)
{
    const std::string folder = "/home/anna/dokumente/korrespondenz/versicherungen/";
    TEditorWindow* left = Open("", TRect(0, 0, 40, 10));
    TEditorWindow* right = Open("", TRect(40, 0, 80, 10));
    left->Editor->FileName = folder + "kuendigung.txt";
    right->Editor->FileName = folder + "anfrage.txt";
    left->Frame->DrawView();
    right->Frame->DrawView();
    Pump(*app);
    const std::string top = ScreenRow(1);
    const std::string l = top.substr(0, 40), r = top.substr(40);
    EXPECT_NE(l.find(" .../kuendigung.txt "), std::string::npos) << top;
    EXPECT_NE(r.find(" .../anfrage.txt "), std::string::npos) << top;
    EXPECT_EQ(l[33], '0' + left->Number) << top;
    EXPECT_EQ(r[33], '0' + right->Number) << top;
    // Wider, more of the path; narrow, the name's end, and the number still.
    right->Hide();
    left->Locate(TRect(0, 0, 60, 10));
    Pump(*app);
    EXPECT_NE(ScreenRow(1).find(" .../versicherungen/kuendigung.txt "), std::string::npos) << ScreenRow(1);
    EXPECT_EQ(ScreenRow(1)[53], '0' + left->Number) << ScreenRow(1);
    left->Locate(TRect(0, 0, 24, 10));
    Pump(*app);
    EXPECT_NE(ScreenRow(1).find(" ...ng.txt "), std::string::npos) << ScreenRow(1);
    EXPECT_EQ(ScreenRow(1)[17], '0' + left->Number) << ScreenRow(1);
}

TEST_F(EditorWindowTest, SaveAsShowsTheNewPathInTheTitleAtOnce)
{
    TScriptedHook hook;
    hook.Script.Answers = {cmOK};
    hook.Script.Names = {dir / "neu.txt"};
    TEditorWindow* w = Open("");
    Type(w->Editor, "Text");
    Pump(*app);
    Keys({kbCtrlK, 'F'});
    EXPECT_EQ(hook.Script.Kinds(), std::vector<int>{dkSaveAs});
    EXPECT_EQ(ReadWholeFile(dir / "neu.txt"), "Text");
    EXPECT_NE(ScreenRow(1).find(" " + dir / "neu.txt" + " "), std::string::npos) << ScreenRow(1);
}

TEST_F(EditorWindowTest, SavingClearsTheModifiedMarkAndCtrlKDClosesTheWindow)
{
    ASSERT_TRUE(WriteWholeFile(dir / "a.txt", "alt"));
    TEditorWindow* w = Open(dir / "a.txt");
    Keys({'n', 'e', 'u'});
    const TPoint mark = w->MakeGlobal({2, 19});
    EXPECT_EQ(ScreenChar(mark.X, mark.Y), 0x0F);
    Keys({kbCtrlK, 'S'});
    EXPECT_EQ(ReadWholeFile(dir / "a.txt"), "neualt");
    EXPECT_NE(ScreenChar(mark.X, mark.Y), 0x0F);
    EXPECT_TRUE(OnDesktop(w));

    Keys({'!', kbCtrlK, 'D'});
    EXPECT_EQ(ReadWholeFile(dir / "a.txt"), "neu!alt");
    EXPECT_FALSE(OnDesktop(w));
}

TEST_F(EditorWindowTest, CtrlKXOnAnUntitledTextThatIsNotSavedKeepsTheWindow)
{
    TEditorWindow* w = Open("");
    Keys({'x', kbCtrlK, 'X'});  // the silent hook cancels the name dialog
    EXPECT_TRUE(OnDesktop(w));
    EXPECT_TRUE(w->Editor->Modified);
}

TEST_F(EditorWindowTest, ClosingTheClipboardsWindowOnlyHidesIt)
{
    TEditorWindow* clip = Open("", TRect(0, 0, 40, 10));
    Clipboard = clip->Editor;
    Type(clip->Editor, "Ablage");
    Message(clip, evCommand, cmClose, nullptr);
    Pump(*app);
    ASSERT_TRUE(OnDesktop(clip));
    EXPECT_FALSE(clip->GetState(sfVisible));
    EXPECT_FALSE(ScreenContains("Ablage"));
    clip->Show();
    clip->Select();
    Pump(*app);
    EXPECT_EQ(ScreenText(1, 2, 6), "Ablage");

    // Any other window goes.
    TEditorWindow* other = Open("", TRect(40, 0, 80, 10));
    Message(other, evCommand, cmClose, nullptr);
    EXPECT_FALSE(OnDesktop(other));
}

TEST_F(EditorWindowTest, AWindowCannotBeMadeNarrowerThan23Columns)
{
    TEditorWindow* w = Open("", TRect(10, 2, 60, 20));
    TPoint min, max;
    w->SizeLimits(min, max);
    EXPECT_EQ(min.X, 23);
    EXPECT_EQ(min.Y, TWindow::MinWinSize.Y);
    // Dragging the bottom-right corner far to the left.
    const TPoint corner = w->MakeGlobal({w->Size.X - 1, w->Size.Y - 1});
    screen.Backend.PushMouse(evMouseDown, corner);
    screen.Backend.PushMouse(evMouseMove, {0, corner.Y});
    screen.Backend.PushMouse(evMouseUp, {0, corner.Y});
    Pump(*app);
    EXPECT_EQ(w->Size.X, 23);
    EXPECT_EQ(w->Editor->Size.X, 21);
}

TEST_F(EditorWindowTest, TheTitleAndRedrawBroadcastsAreServedAndCleared)
{
    TEditorWindow* w = Open("");
    Pump(*app);
    // Text put into the buffer behind the view's back shows only after cmEdRedraw.
    w->Editor->LockUpdates();
    Type(w->Editor, "unsichtbar");
    w->Editor->PendingUpdate = 0;
    w->Editor->UnlockUpdates();
    EXPECT_FALSE(ScreenContains("unsichtbar"));
    // Cleared by the window (the view that clears an event leaves itself in InfoPtr).
    EXPECT_EQ(Message(w, evBroadcast, cmEdRedraw, nullptr), w);
    EXPECT_EQ(ScreenText(1, 2, 10), "unsichtbar");

    w->Editor->FileName = "/neuer/name.txt";
    EXPECT_FALSE(ScreenContains("/neuer/name.txt"));
    EXPECT_EQ(Message(w, evBroadcast, cmEdUpdateTitle, nullptr), w);
    EXPECT_TRUE(ScreenContains(" /neuer/name.txt "));
}

TEST_F(EditorWindowTest, AnUnreadableFileOpensNoWindow)
{
    TScriptedHook hook;
    ASSERT_EQ(::mkdir((dir / "ordner").c_str(), 0755), 0);
    EXPECT_EQ(Open(dir / "ordner"), nullptr);
    EXPECT_EQ(hook.Script.Kinds(), std::vector<int>{dkReadError});
    EXPECT_EQ(TProgram::DeskTop->FirstThat([](TView* p) { return dynamic_cast<TEditorWindow*>(p) != nullptr; }),
              nullptr);
}

// Closing a changed window with the program's own boxes: the question, then what each
// answer does.
TEST_F(EditorWindowTest, ClosingAChangedWindowAsksWithTheProgramsBoxes)
{
    EditorDialogHook = ShowEditorDialog;
    struct Case {
        const char* What;
        uint16_t Key;
        bool Closed;
        std::string FileAfter;
    };
    const Case cases[] = {
        {"Abbruch", kbEsc, false, "alt"},
        {"Nein", kbAltN, true, "alt"},
        {"Ja", kbAltJ, true, "neualt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(WriteWholeFile(dir / "a.txt", "alt"));
        TEditorWindow* w = Open(dir / "a.txt");
        Type(w->Editor, "neu");
        std::string title, text;
        TModalScript script(screen.Backend);
        script.Run({{[&] {
                         title = TopDialog() != nullptr ? TopDialog()->Title : "";
                         text = MessageText();
                     },
                     {c.Key}}});
        Message(w, evCommand, cmClose, nullptr);
        EXPECT_EQ(title, "Best\x84tigung");
        EXPECT_EQ(text, dir / "a.txt" + " wurde ver\x84ndert. Speichern?");
        EXPECT_EQ(OnDesktop(w), !c.Closed);
        EXPECT_EQ(ReadWholeFile(dir / "a.txt"), c.FileAfter);
        if (!c.Closed) Destroy(w);
    }
}

TEST_F(EditorWindowTest, SaveAsAsksBeforeOverwritingWithTheProgramsDialogs)
{
    EditorDialogHook = ShowEditorDialog;
    ASSERT_TRUE(WriteWholeFile(dir / "da.txt", "vorhanden"));
    TSavedCurrentDirectory saved;
    ASSERT_EQ(SetCurDir(dir.Path().string()), 0);
    TEditorWindow* w = Open("");
    Type(w->Editor, "Text");
    for (uint16_t answer : {kbAltN, kbAltJ}) {
        SCOPED_TRACE(answer == kbAltJ ? "Ja" : "Nein");
        std::string question;
        TModalScript script(screen.Backend);
        script.Run({{nullptr, {kbCtrlY}},
                    {nullptr, {kbEnter}, "da.txt"},
                    {[&] { question = MessageText(); }, {answer}}});
        Keys({kbCtrlK, 'F'});
        EXPECT_EQ(script.StepsRun(), 3u);
        EXPECT_EQ(question, dir / "da.txt" + " existiert bereits. \x9A" "berschreiben?");
        const bool yes = answer == kbAltJ;
        EXPECT_EQ(ReadWholeFile(dir / "da.txt"), yes ? "Text" : "vorhanden");
        EXPECT_EQ(w->Editor->FileName, yes ? dir / "da.txt" : "");
        EXPECT_EQ(ScreenRow(1).find(" " + dir / "da.txt" + " ") != std::string::npos, yes) << ScreenRow(1);
    }
}

TEST_F(EditorWindowTest, YesForAnUntitledTextOpensSpeichernAlsAndCancellingKeepsTheWindow)
{
    EditorDialogHook = ShowEditorDialog;
    TEditorWindow* w = Open("");
    Type(w->Editor, "Text");
    std::string question, saveAsTitle;
    TModalScript script(screen.Backend);
    script.Run({
        {[&] { question = MessageText(); }, {kbAltJ}},
        {[&] { saveAsTitle = TopDialog() != nullptr ? TopDialog()->Title : ""; }, {kbEsc}},
    });
    Message(w, evCommand, cmClose, nullptr);
    EXPECT_EQ(script.StepsRun(), 2u);
    EXPECT_EQ(question, "Unbenannte Datei speichern?");
    EXPECT_EQ(saveAsTitle, "Speichern als");
    EXPECT_TRUE(OnDesktop(w));
    EXPECT_TRUE(w->Editor->Modified);
}

}  // namespace
