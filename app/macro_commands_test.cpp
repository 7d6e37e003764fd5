// Screen tests of the macro commands in the whole application: the name dialog, recording
// and playing through the real event fetch, nesting, the abort question, the list, the
// deletion, the limits, failures of the files, damaged files, and the Makros menu with
// its keys.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <random>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/editor_application.h"
#include "app/file_commands.h"
#include "config/ascii_ini_file.h"
#include "editor/editor_flags.h"
#include "editor/editor_window.h"
#include "editor/file_text_editor.h"
#include "editor/testing/editor_globals_guard.h"
#include "editor/testing/marked_text.h"
#include "editor/testing/modal_script.h"
#include "framework/core/event_queue.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "macros/macro_dialogs.h"
#include "macros/macro_files.h"
#include "macros/testing/macro_dir.h"

namespace {

using namespace macrotest;
using modaltest::MessageText;
using modaltest::TopDialog;

class MacroCommandsTest : public ::testing::Test {
protected:
    TEditorGlobalsGuard globals;
    TMacroDir dir;
    TTestScreen screen;
    std::unique_ptr<TEditorApplication> app;

    void SetUp() override
    {
        SetProgramDir(dir.Path().string());
        EditorFlags = efConfirmReplace;
        app = std::make_unique<TEditorApplication>();
    }
    void TearDown() override
    {
        screen.Backend.OnIdle = nullptr;
        app.reset();
        IniFile.reset();
    }

    THeadlessBackend& Input() { return screen.Backend; }

    // Handles events through the application's fetch until nothing is queued or pending
    // and no macro plays; then one idle pass.
    void Run()
    {
        for (int i = 0; i < 1000000; ++i) {
            TEventQueue::Poll();
            if (!Playing && Input().QueuedEvents() == 0 && !TEventQueue::HasEvent() &&
                TProgram::Pending.What == evNothing)
                break;
            TEvent e;
            app->GetEvent(e);
            app->HandleEvent(e);
        }
        app->Idle();
    }

    TEditorWindow* NewWindow()
    {
        TEditorWindow* w = OpenEditor("", true);
        EXPECT_NE(w, nullptr);
        return w;
    }

    // Starts a recording under the name typed into the name dialog.
    void StartRecording(const std::string& typedName)
    {
        Input().PushKey(kbShiftF10);
        Input().PushText(typedName);
        Input().PushKey(kbEnter);
        Run();
        ASSERT_TRUE(Recording);
    }
    void StopRecordingByKey()
    {
        Input().PushKey(kbCtrlF10);
        Run();
        ASSERT_FALSE(Recording);
    }
    // Plays the macro that typing search finds in the list.
    void Play(const std::string& search)
    {
        Input().PushKey(kbAltF10);
        Input().PushText(search);
        Input().PushKey(kbEnter);
        Run();
        EXPECT_FALSE(Playing);
    }
    // Runs look when the dialog titled title waits for input with nothing left to handle,
    // then types answer there. Once.
    void WhenWaiting(std::string title, std::function<void()> look, std::string answer)
    {
        Input().OnIdle = [=, done = false](THeadlessBackend& b) mutable {
            if (done || !Waiting(title)) return;
            done = true;
            look();
            b.PushText(answer);
        };
    }
    // Whether the dialog titled title is on top and has nothing left to handle.
    static bool Waiting(const std::string& title)
    {
        return TopDialog() != nullptr && TopDialog()->Title == title && !TEventQueue::HasEvent() &&
               TProgram::Pending.What == evNothing;
    }
    // A message as its box shows it, without the line feeds of its line breaks.
    static std::string ShownMessage()
    {
        std::string text = MessageText();
        std::erase(text, '\n');
        return text;
    }
};

TEST_F(MacroCommandsTest, NameDialogWritesNamesAsTheListShowsThem)
{
    bool looked = false;
    WhenWaiting(
        "Makro",
        [&] {
            looked = true;
            // (4,6)-(76,13) on the desktop, one row below the menu bar.
            EXPECT_EQ(ScreenText(4, 7, 2), "\xC9\xCD");
            EXPECT_EQ(ScreenText(75, 13, 1), "\xBC");
            EXPECT_EQ(ScreenText(36, 7, 7), " Makro ") << ScreenDump();
            EXPECT_EQ(ScreenText(7, 9, 11), "Makro Name:");
            EXPECT_NE(ScreenText(50, 11, 7).find(" OK "), std::string::npos) << ScreenDump();
            EXPECT_NE(ScreenText(61, 11, 9).find("Abbruch"), std::string::npos) << ScreenDump();
        },
        "my macro a\x84\r");
    Input().PushKey(kbShiftF10);
    Run();
    EXPECT_TRUE(looked);
    ASSERT_TRUE(Recording);
    // The space bar typed an underscore and pressed no button; umlauts stay as typed.
    EXPECT_EQ(CurrentMacro.Name, "MY_MACRO_A\x84");
    EXPECT_EQ(CurrentMacro.Start, 0);
}

TEST_F(MacroCommandsTest, OnASmallDesktopTheDialogsMoveToFit)
{
    dir.Write("KLX.NDX", IndexBytes("EINS", 0, 0));
    Input().SetSize(60, 14);  // a desktop of 60 by 12
    Run();
    std::vector<TRect> bounds;
    Input().OnIdle = [&](THeadlessBackend& b) {
        if (TopDialog() == nullptr || TEventQueue::HasEvent() || bounds.size() >= 2) return;
        bounds.push_back(TopDialog()->GetBounds());
        b.PushKey(kbEsc);
    };
    Input().PushKey(kbShiftF10);
    Run();
    Input().PushKey(kbAltF10);
    Run();
    ASSERT_EQ(bounds.size(), 2u);
    EXPECT_EQ(bounds[0], TRect(0, 5, 72, 12));  // "Makro", 72 by 7: as far left and up as needed
    EXPECT_EQ(bounds[1], TRect(0, 0, 61, 14));  // "Makros", 61 by 14, larger than the desktop
}

TEST_F(MacroCommandsTest, NoNameNoRecording)
{
    const struct {
        const char* Input;
        uint16_t Key;
    } cases[] = {{"", kbEnter}, {"abc", kbEsc}};
    for (const auto& c : cases) {
        Input().PushKey(kbShiftF10);
        Input().PushText(c.Input);
        Input().PushKey(c.Key);
        Run();
        EXPECT_FALSE(Recording) << c.Input;
        EXPECT_EQ(TView::TheTopView, nullptr);
    }
    EXPECT_FALSE(dir.Exists("KLX.MAC"));
}

TEST_F(MacroCommandsTest, TypingAMenuCommandAndASelectionPlayBackInAnotherWindow)
{
    TEditorWindow* first = NewWindow();
    StartRecording("my macro");
    Input().PushText("abc\rdef");
    Input().PushKey(kbAltS);  // Suchen, Textanfang
    Input().PushText("a");
    Input().PushText("X");
    Input().PushKey(kbRight, kbLeftShift);
    Input().PushKey(kbRight, kbLeftShift);
    StopRecordingByKey();
    EXPECT_EQ(Marked(first->Editor), "X[ab|]c\ndef");

    // The index record, and the macro ends with the events that stopped it.
    const std::vector<TMacroIndexRecord> index = IndexRecords(dir.Read("KLX.NDX"));
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].Name, "MY_MACRO");
    EXPECT_EQ(index[0].Start, 0);
    const std::string data = dir.Read("KLX.MAC");
    ASSERT_EQ(data.size(), static_cast<size_t>(index[0].Count) * kMacroEventSize);
    ASSERT_GE(index[0].Count, 2);
    TMacroEventRecord last;
    std::copy_n(data.end() - kMacroEventSize, kMacroEventSize, last.Bytes.begin());
    EXPECT_EQ(RecordToEvent(last).What, evCommand);
    EXPECT_EQ(RecordToEvent(last).Command, cmMacroStop);
    std::copy_n(data.end() - 2 * kMacroEventSize, kMacroEventSize, last.Bytes.begin());
    EXPECT_EQ(RecordToEvent(last).KeyCode, kbCtrlF10);

    TEditorWindow* second = NewWindow();
    Play("m");
    EXPECT_EQ(Marked(second->Editor), "X[ab|]c\ndef");
    EXPECT_EQ(Marked(first->Editor), "X[ab|]c\ndef");
    // The replayed stop key put a second stop command; it was dropped, and nothing else
    // is left to run twice.
    EXPECT_EQ(TProgram::Pending.What, evNothing);
}

// A played macro is one undo step in the text it changes; the typing before it is one
// of its own.
TEST_F(MacroCommandsTest, APlayedMacroIsOneUndoStep)
{
    NewWindow();
    StartRecording("zeilen");
    Input().PushText("abc\rdef");
    Input().PushKey(kbLeft);
    Input().PushText("X");
    StopRecordingByKey();
    TEditorWindow* second = NewWindow();
    Input().PushText("xy");
    Run();
    Play("z");
    EXPECT_EQ(Marked(second->Editor), "xyabc\ndeX|f");
    Input().PushKey(kbCtrlZ);
    Run();
    EXPECT_EQ(Marked(second->Editor), "xy|");
    Input().PushKey(kbCtrlZ);
    Run();
    EXPECT_EQ(Marked(second->Editor), "|");
    Input().PushKey(kbCtrlW);
    Input().PushKey(kbCtrlW);
    Run();
    EXPECT_EQ(Marked(second->Editor), "xyabc\nde[X|]f");  // the last change selected
}

// A paste and the wheel are recorded as they came and played back alike: the text as it
// was pasted (auto-indent is on), and the view scrolled under the pointer.
TEST_F(MacroCommandsTest, APasteAndTheWheelPlayBackAsRecorded)
{
    std::string pasted;
    for (int i = 0; i < 40; ++i) pasted += std::string(static_cast<size_t>(i % 4) * 2, ' ') + "Zeile\n";
    std::string expected;
    for (int i = 0; i < 40; ++i) expected += std::string(static_cast<size_t>(i % 4) * 2, ' ') + "Zeile\r\n";

    const auto text = [](const TTextEditor* e) {
        std::string s;
        for (uint32_t i = 0; i < e->TextLength; ++i) s += static_cast<char>(e->CharAt(i));
        return s;
    };
    TEditorWindow* first = NewWindow();
    ASSERT_TRUE(first->Editor->AutoIndent);
    const TPoint inside = first->Editor->MakeGlobal({3, 3});
    StartRecording("einfuegen");
    Input().PushPaste(pasted);
    Input().PushWheel(inside, mwUp);
    StopRecordingByKey();
    EXPECT_EQ(text(first->Editor), expected);
    const TPoint cursor = first->Editor->CursorPos;
    const int scrolled = first->Editor->ScrollPos.Y;
    EXPECT_EQ(cursor.Y, 40);
    EXPECT_LT(scrolled, cursor.Y - first->Editor->Size.Y + 1);

    TEditorWindow* second = NewWindow();
    ASSERT_TRUE(second->Editor->MouseInView(inside));
    Play("e");
    EXPECT_EQ(text(second->Editor), expected);
    EXPECT_EQ(second->Editor->CursorPos, cursor);
    EXPECT_EQ(second->Editor->ScrollPos.Y, scrolled);
}

TEST_F(MacroCommandsTest, AMenuHotKeyRunsItsCommandOnceWhenPlayed)
{
    StartRecording("neu");
    Input().PushKey(kbAltN);  // a new window: the key, then the command the menu bar put
    StopRecordingByKey();
    int windows = 0;
    TProgram::DeskTop->ForEach([&](TView* v) { windows += dynamic_cast<TEditorWindow*>(v) != nullptr; });
    Play("n");
    int after = 0;
    TProgram::DeskTop->ForEach([&](TView* v) { after += dynamic_cast<TEditorWindow*>(v) != nullptr; });
    EXPECT_EQ(after, windows + 1);
}

// Shift-Ctrl-Right is a hot key of the menu bar: the played command carries the shift
// state of the played key, as the typed one did.
TEST_F(MacroCommandsTest, AShiftedWordMoveSelectsAlsoWhenPlayed)
{
    TEditorWindow* first = NewWindow();
    Input().PushText("eins zwei drei");
    Input().PushKey(kbHome);
    Run();
    StartRecording("worte");
    Input().PushKey(kbCtrlRight, kbCtrlShift | kbLeftShift);
    Input().PushKey(kbCtrlRight, kbCtrlShift | kbLeftShift);
    StopRecordingByKey();
    EXPECT_EQ(Marked(first->Editor), "[eins zwei |]drei");

    TEditorWindow* second = NewWindow();
    Input().PushText("eins zwei drei");
    Input().PushKey(kbHome);
    Run();
    Play("w");
    EXPECT_EQ(Marked(second->Editor), "[eins zwei |]drei");
}

TEST_F(MacroCommandsTest, KeysTypedDuringPlaybackAreLostAndEscAsks)
{
    NewWindow();
    StartRecording("abc");
    Input().PushText("abc");
    StopRecordingByKey();
    TEditorWindow* w = NewWindow();

    // A key typed while the macro plays is lost. Esc asks; "Nein" goes on with the next
    // event, and the Esc is not delivered.
    int polls = 0;
    std::string question;
    Input().OnIdle = [&](THeadlessBackend& b) {
        if (Playing && !AbortPrompting) {
            ++polls;
            if (polls == 1) b.PushText("z");
            if (polls == 2) b.PushKey(kbEsc);
        } else if (AbortPrompting && question.empty()) {
            question = ShownMessage();
            b.PushText("n");
        }
    };
    Play("a");
    EXPECT_EQ(question, "Abspielen des Makros abbrechen?");
    EXPECT_EQ(Marked(w->Editor), "abc|");
    EXPECT_EQ(ScreenText(0, 0, 3), "  \xF0");  // no menu opened by a delivered Esc
}

// A paste that arrives while a macro plays is dropped as typed keys are, and an Esc
// typed behind it still brings the question.
TEST_F(MacroCommandsTest, APasteDuringPlaybackIsDroppedAndEscBehindItAsks)
{
    NewWindow();
    StartRecording("abc");
    Input().PushText("abcdef");
    StopRecordingByKey();
    TEditorWindow* w = NewWindow();
    int polls = 0;
    std::string question;
    Input().OnIdle = [&](THeadlessBackend& b) {
        if (Playing && !AbortPrompting) {
            if (++polls == 2) {
                b.PushPaste("xyz");
                b.PushKey(kbEsc);
            }
        } else if (AbortPrompting && question.empty()) {
            question = ShownMessage();
            b.PushText("j");
        }
    };
    Play("a");
    EXPECT_EQ(question, "Abspielen des Makros abbrechen?");
    const std::string text = Marked(w->Editor);
    EXPECT_LT(text.size(), 7u) << text;  // stopped before its end
    EXPECT_EQ(text.find_first_of("xyz"), std::string::npos) << text;
}

// The screen follows a long macro as it plays: the terminal is sent what changed at
// least every 100 ms of its time.
TEST_F(MacroCommandsTest, ThePlayingMacroIsShownAsItGoes)
{
    NewWindow();
    StartRecording("lang");
    Input().PushText(std::string(60, 'a'));
    StopRecordingByKey();
    NewWindow();
    Run();
    int polls = 0;
    int flushes = Input().FlushCount();
    int sinceFlush = 0, longest = 0;  // ms of the fake clock without a flush
    std::vector<size_t> shown;  // the a's the terminal shows, poll by poll
    Input().OnIdle = [&](THeadlessBackend& b) {
        if (!Playing) return;
        ++polls;
        if (b.FlushCount() != flushes) {
            flushes = b.FlushCount();
            sinceFlush = 0;
        }
        b.AdvanceMs(30);
        sinceFlush += 30;
        longest = std::max(longest, sinceFlush);
        const std::string row = b.Text(2);
        shown.push_back(static_cast<size_t>(std::count(row.begin(), row.end(), 'a')));
    };
    Play("l");
    EXPECT_GE(polls, 60);
    // Flushes come at the first event at least 100 ms after the last: with an event
    // every 30 ms, no more than 120 ms apart.
    EXPECT_LE(longest, 120);
    // Partly typed text was on the terminal while the macro played.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](size_t n) { return n > 5 && n < 55; }));
}

TEST_F(MacroCommandsTest, ARunningRecordingIsMarkedOnTheStatusLine)
{
    NewWindow();
    EXPECT_EQ(ScreenRow(24).find("Makroaufnahme"), std::string::npos);
    StartRecording("m");
    EXPECT_NE(ScreenRow(24).find(" Makroaufnahme "), std::string::npos) << ScreenRow(24);
    EXPECT_EQ(ScreenRow(24).rfind(" F1 Hilfe", 0), 0u);  // the keys stay
    StopRecordingByKey();
    EXPECT_EQ(ScreenRow(24).find("Makroaufnahme"), std::string::npos) << ScreenRow(24);
}

// Alt-X while recording asks whether to keep the macro: Ja stores it (without the quit),
// Nein drops it, Abbruch goes on recording and stays in the program.
TEST_F(MacroCommandsTest, EndingTheProgramWhileRecordingAsksWhetherToKeepTheMacro)
{
    const struct {
        const char* Answer;
        size_t Stored;
        bool StillRecording;
    } cases[] = {{"\x1b", 0, true}, {"n", 0, false}, {"j", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer);
        std::string question;
        Input().OnIdle = [&](THeadlessBackend& b) {
            if (!question.empty() || TopDialog() == nullptr || TopDialog()->Title != "Best\x84tigung" ||
                TEventQueue::HasEvent())
                return;
            question = ShownMessage();
            if (c.Answer[0] == '\x1b') b.PushKey(kbEsc);
            else b.PushText(c.Answer);
        };
        if (!Recording) StartRecording("q");
        Input().PushText("ab");
        Input().PushKey(kbAltX);
        Run();
        Input().OnIdle = nullptr;
        EXPECT_EQ(question, "Ein Makro wird aufgenommen. Das bisher Aufgenommene als Makro Q behalten?");
        EXPECT_EQ(Recording, c.StillRecording);
        const auto index = IndexRecords(dir.Read("KLX.NDX"));
        ASSERT_EQ(index.size(), c.Stored);
        if (c.StillRecording) EXPECT_EQ(app->EndState, 0);
    }
    // The macro kept plays the typing, and no quit.
    app->EndState = 0;
    TEditorWindow* w = NewWindow();
    Play("q");
    EXPECT_EQ(Marked(w->Editor), "ab|");
    EXPECT_EQ(app->EndState, 0);
}

// Recording under a name that exists asks first; Ja replaces the old macro in the list
// and the files, anything else records nothing.
TEST_F(MacroCommandsTest, RecordingUnderAnExistingNameAsksAndJaReplaces)
{
    TEditorWindow* w = NewWindow();
    StartRecording("b");
    Input().PushText("1");
    StopRecordingByKey();
    StartRecording("c");
    Input().PushText("3");
    StopRecordingByKey();
    for (const char* answer : {"n", "j"}) {
        std::string question;
        Input().OnIdle = [&](THeadlessBackend& b) {
            if (!question.empty() || TopDialog() == nullptr || TopDialog()->Title != "Best\x84tigung" ||
                TEventQueue::HasEvent())
                return;
            question = ShownMessage();
            b.PushText(answer);
        };
        Input().PushKey(kbShiftF10);
        Input().PushText("b");
        Input().PushKey(kbEnter);
        Run();
        Input().OnIdle = nullptr;
        EXPECT_EQ(question, "Makro B ersetzen?");
        EXPECT_EQ(Recording, answer[0] == 'j');
    }
    Input().PushText("2");
    StopRecordingByKey();
    const auto index = IndexRecords(dir.Read("KLX.NDX"));
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0].Name, "C");
    EXPECT_EQ(index[1].Name, "B");
    EXPECT_EQ(index[0].Start, 0);  // the old B's events are gone from the data file
    EXPECT_EQ(dir.Read("KLX.MAC").size(), 12u * (index[0].Count + index[1].Count));
    TEditorWindow* other = NewWindow();
    Play("b");
    EXPECT_EQ(Marked(other->Editor), "2|");
    EXPECT_EQ(Marked(w->Editor), "132|");
}

TEST_F(MacroCommandsTest, NestedMacrosAndRecordingWhilePlaying)
{
    TEditorWindow* first = NewWindow();
    StartRecording("b");
    Input().PushText("b");
    StopRecordingByKey();
    // A plays B while it is recorded: B's events are played, not recorded.
    StartRecording("a");
    Input().PushText("a1");
    Play("b");
    ASSERT_TRUE(Recording);
    Input().PushText("a2");
    StopRecordingByKey();
    EXPECT_EQ(Marked(first->Editor), "ba1ba2|");

    // A plays B by reference, completely, then goes on after the list dialog's events.
    TEditorWindow* second = NewWindow();
    Play("a");
    EXPECT_EQ(Marked(second->Editor), "a1ba2|");
    EXPECT_EQ(CurrentQueue, nullptr);
    EXPECT_FALSE(QueueStack.NonEmpty());
}

TEST_F(MacroCommandsTest, JaDuringANestedMacroDiscardsEveryMacro)
{
    NewWindow();
    StartRecording("b");
    Input().PushText("b1b2");
    StopRecordingByKey();
    StartRecording("a");
    Input().PushText("a1");
    Play("b");
    Input().PushText("a2");
    StopRecordingByKey();

    TEditorWindow* w = NewWindow();
    std::string question;
    bool escPushed = false;
    Input().OnIdle = [&](THeadlessBackend& b) {
        if (!escPushed && Playing && QueueStack.NonEmpty() && Marked(w->Editor) == "a1b|") {
            escPushed = true;
            b.PushKey(kbEsc);
        }
        if (AbortPrompting && question.empty()) {
            question = ShownMessage();
            b.PushText("j");
        }
    };
    Play("a");
    EXPECT_EQ(question, "Abspielen des Makros abbrechen?");
    EXPECT_EQ(Marked(w->Editor), "a1b|");
    EXPECT_FALSE(Playing);
    EXPECT_EQ(CurrentQueue, nullptr);
    EXPECT_FALSE(QueueStack.NonEmpty());
    EXPECT_EQ(TProgram::Pending.What, evNothing);
}

TEST_F(MacroCommandsTest, AMacroWithoutEventsEndsAtTheFirstFetch)
{
    dir.Write("KLX.NDX", IndexBytes("LEER", 0, 0));
    Input().PushKey(kbAltF10);
    Input().PushKey(kbEnter);
    for (int i = 0; i < 1000 && !Playing; ++i) {
        TEvent e;
        app->GetEvent(e);
        app->HandleEvent(e);
    }
    ASSERT_TRUE(Playing);
    TEvent e;
    app->GetEvent(e);
    EXPECT_EQ(e.What, evNothing);
    EXPECT_FALSE(Playing);
}

TEST_F(MacroCommandsTest, NothingToPickGivesMessage095)
{
    for (uint16_t command : {cmMacroPlay, cmMacroDelete}) {
        std::string message;
        WhenWaiting("Fehler", [&] { message = ShownMessage(); }, "\r");
        Input().PushEvent(TEvent::Message(evCommand, command));
        Run();
        EXPECT_EQ(message, "Keine Makros zum Anw\x84hlen vorhanden! Fehler Nummer 095") << command;
    }
    // Files that cannot be opened: 093, 090, then 095.
    fs::remove(dir / "KLX.MAC");
    fs::create_directory(dir / "KLX.MAC");
    std::vector<std::string> messages;
    Input().OnIdle = [&](THeadlessBackend& b) {
        if (!Waiting("Fehler") || messages.size() >= 3) return;
        messages.push_back(ShownMessage());
        b.PushKey(kbEnter);
    };
    Input().PushKey(kbAltF10);
    Run();
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Kann Makrodatei nicht \x94" "ffnen bzw. erstellen. Fehler Nummer 093",
                            "Kann keine Makroliste erstellen. Fehler Nummer 090",
                            "Keine Makros zum Anw\x84hlen vorhanden! Fehler Nummer 095"}));
}

TEST_F(MacroCommandsTest, DeletingFromTheMenuAsksFirst)
{
    dir.Write("KLX.NDX", IndexBytes("EINS", 0, 1) + IndexBytes("ZWEI", 1, 2) + IndexBytes("DREI", 3, 1));
    dir.Write("KLX.MAC", EventRun(0, 4));
    for (const char* answer : {"n", "j"}) {
        std::vector<std::string> seen;
        Input().OnIdle = [&](THeadlessBackend& b) {
            if (seen.empty() && Waiting("Makros")) {
                // The list, sorted.
                seen.push_back(ScreenText(13, 6, 4) + ScreenText(13, 7, 4) + ScreenText(13, 8, 4));
                b.PushKey(kbDown);
                b.PushKey(kbDown);
                b.PushKey(kbEnter);
            } else if (seen.size() == 1 && Waiting("Best\x84tigung")) {
                seen.push_back(ShownMessage());
                b.PushText(answer);
            }
        };
        Input().PushKey(kbAltM);
        Input().PushText("l");
        Run();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], "DREIEINSZWEI");
        EXPECT_EQ(seen[1], "Makro wirklich l\x94schen?");
    }
    const std::vector<TMacroIndexRecord> index = IndexRecords(dir.Read("KLX.NDX"));
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0].Name, "EINS");
    EXPECT_EQ(index[1].Name, "DREI");
    EXPECT_EQ(index[1].Start, 1);
    EXPECT_EQ(EventNumbers(dir.Read("KLX.MAC")), (std::vector<int>{0, 3}));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"KLX.MAC", "KLX.NDX"}));
}

TEST_F(MacroCommandsTest, NoDeletionWhileRecordingOrPlaying)
{
    dir.Write("KLX.NDX", IndexBytes("EINS", 0, 0));
    StartRecording("zwei");
    Input().PushEvent(TEvent::Message(evCommand, cmMacroDelete));
    bool asked = false;
    Input().OnIdle = [&](THeadlessBackend&) { asked = asked || TView::TheTopView != nullptr; };
    Run();
    EXPECT_FALSE(asked);
    EXPECT_EQ(IndexRecords(dir.Read("KLX.NDX")).size(), 1u);
}

TEST_F(MacroCommandsTest, ADoubleClickOnAnEntryPlaysIt)
{
    TEditorWindow* w = NewWindow();
    dir.Write("KLX.NDX", IndexBytes("EINS", 0, 1) + IndexBytes("ZWEI", 1, 1));
    dir.Write("KLX.MAC", Bytes(EventToRecord(TEvent::Key(0x1E31))) + Bytes(EventToRecord(TEvent::Key(0x1E32))));
    Input().OnIdle = [&](THeadlessBackend& b) {
        if (TopDialog() == nullptr) return;
        for (int i = 0; i < 2; ++i) {
            b.PushMouse(evMouseDown, {14, 7});
            b.PushMouse(evMouseUp, {14, 7}, 0);
        }
        b.OnIdle = nullptr;
    };
    Input().PushKey(kbAltF10);
    Run();
    EXPECT_EQ(Marked(w->Editor), "2|");
}

TEST_F(MacroCommandsTest, OfTwoMacrosWithOneNameTheOlderIsListedAndPlayed)
{
    TEditorWindow* w = NewWindow();
    dir.Write("KLX.NDX", IndexBytes("X", 0, 1) + IndexBytes("X", 1, 1));
    dir.Write("KLX.MAC", Bytes(EventToRecord(TEvent::Key(0x1E31))) + Bytes(EventToRecord(TEvent::Key(0x1E32))));
    std::string rows;
    WhenWaiting("Makros", [&] { rows = ScreenText(13, 6, 2) + ScreenText(13, 7, 2); }, "\r");
    Input().PushKey(kbAltF10);
    Run();
    EXPECT_EQ(rows, "X   ");
    EXPECT_EQ(Marked(w->Editor), "1|");
}

TEST_F(MacroCommandsTest, AFailedWriteEndsTheRecordingWith092)
{
    TEditorWindow* w = NewWindow();
    StartRecording("voll");
    // No file may grow any more while the keys are recorded: every write fails.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit full{0, limit.rlim_max};
    const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    std::string message;
    WhenWaiting("Fehler", [&] { message = ShownMessage(); }, "\r");
    Input().PushText("a");
    Run();
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, oldSignal);
    Input().PushText("b");
    Run();
    EXPECT_EQ(message, "Kann Makrodatei nicht schreiben. Fehler Nummer 092");
    EXPECT_FALSE(Recording);
    // The event that failed is dropped; the next one is the user's again.
    EXPECT_EQ(Marked(w->Editor), "b|");
    EXPECT_EQ(dir.Read("KLX.NDX"), "");
    EXPECT_EQ(dir.Read("KLX.MAC"), "");
}

TEST_F(MacroCommandsTest, ARecordingEndsAtTheLastRecordTheFilesAddress)
{
    TEditorWindow* w = NewWindow();
    dir.Write("KLX.MAC", EventRun(0, kMacroLastRecord - 2));  // records 0 to 32764
    StartRecording("rest");
    std::string message;
    WhenWaiting("Information", [&] { message = ShownMessage(); }, "\r");
    Input().PushText("wxyz");
    Run();
    EXPECT_FALSE(Recording);
    EXPECT_NE(message.find("beendet und gespeichert"), std::string::npos) << message;
    // Nothing the user typed is lost; the three events that fitted are the macro.
    EXPECT_EQ(Marked(w->Editor), "wxyz|");
    const std::vector<TMacroIndexRecord> index = IndexRecords(dir.Read("KLX.NDX"));
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].Start, kMacroLastRecord - 2);
    EXPECT_EQ(index[0].Count, 3);

    // The data file is full: no recording starts.
    WhenWaiting("Fehler", [&] { message = ShownMessage(); }, "\r");
    Input().PushKey(kbShiftF10);
    Input().PushText("mehr\r");
    Run();
    EXPECT_FALSE(Recording);
    EXPECT_NE(message.find("voll"), std::string::npos) << message;
}

TEST_F(MacroCommandsTest, TheMakrosMenuAndItsKeysReachEveryCommand)
{
    // The menu: items, key texts and help contexts.
    std::vector<std::string> rows;
    std::vector<uint16_t> contexts;
    Input().OnIdle = [&](THeadlessBackend& b) {
        if (TView::TheTopView == nullptr || contexts.size() >= 4) return;
        rows.push_back(ScreenText(43, 2 + static_cast<int>(contexts.size()), 28));
        contexts.push_back(app->GetHelpCtx());
        b.PushKey(contexts.size() < 4 ? kbDown : kbEsc);
        if (contexts.size() == 4) b.PushKey(kbEsc);
    };
    Input().PushKey(kbAltM);
    Run();
    EXPECT_EQ(contexts, (std::vector<uint16_t>{91, 91, 92, 93}));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[0].find("Aufnehmen        Umsch-F10"), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find("Aufnahme stoppen  Strg-F10"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find("L\x94schen"), std::string::npos) << rows[2];
    EXPECT_NE(rows[3].find("Abspielen          Alt-F10"), std::string::npos) << rows[3];

    // Each command by its key and by its menu item.
    const struct {
        std::vector<uint16_t> Keys;
        const char* Seen;  // the title of the dialog or the message that comes up
    } cases[] = {
        {{kbShiftF10}, "Makro"},
        {{kbAltM, 'a'}, "Makro"},
        {{kbAltF10}, "Fehler"},
        {{kbAltM, 'b'}, "Fehler"},
        {{kbAltM, 'l'}, "Fehler"},
    };
    for (const auto& c : cases) {
        std::string title;
        Input().OnIdle = [&](THeadlessBackend& b) {
            if (!title.empty() || TopDialog() == nullptr || TEventQueue::HasEvent()) return;
            title = TopDialog()->Title;
            b.PushKey(kbEsc);
        };
        for (uint16_t k : c.Keys) {
            if (k < 0x100)
                Input().PushText(std::string(1, static_cast<char>(k)));
            else
                Input().PushKey(k);
        }
        Run();
        Input().OnIdle = nullptr;
        EXPECT_EQ(title, c.Seen) << c.Keys[0];
        EXPECT_FALSE(Recording);
    }
    for (uint16_t stop : {uint16_t{kbCtrlF10}, uint16_t{kbAltM}}) {
        StartRecording(stop == kbCtrlF10 ? "x" : "y");
        Input().PushKey(stop);
        if (stop == kbAltM) Input().PushText("s");
        Run();
        EXPECT_FALSE(Recording) << stop;
    }
    EXPECT_EQ(IndexRecords(dir.Read("KLX.NDX")).size(), 2u);
}

// A macro data file of damage: every command and broadcast number up to 1023 and a
// spread of higher ones, with stored info values, mouse events far off the screen and
// with odd buttons, keys with every shift state; each followed by an Esc key and a
// cmCancel, which end whatever dialog or menu the command opened.
std::string DamagedEvents(int first, int last, std::mt19937& random)
{
    auto record = [&](uint16_t what, uint16_t word, uint32_t info, int16_t x, int16_t y) {
        TMacroEventRecord r;
        for (uint8_t& b : r.Bytes) b = static_cast<uint8_t>(random());
        r.Bytes[0] = static_cast<uint8_t>(what);
        r.Bytes[1] = static_cast<uint8_t>(what >> 8);
        r.Bytes[2] = static_cast<uint8_t>(word);
        r.Bytes[3] = static_cast<uint8_t>(word >> 8);
        if (what >= evCommand) {
            r.Bytes[4] = static_cast<uint8_t>(info);
            r.Bytes[5] = static_cast<uint8_t>(info >> 8);
            r.Bytes[6] = static_cast<uint8_t>(info >> 16);
            r.Bytes[7] = static_cast<uint8_t>(info >> 24);
        }
        r.Bytes[8] = static_cast<uint8_t>(x);
        r.Bytes[9] = static_cast<uint8_t>(static_cast<uint16_t>(x) >> 8);
        r.Bytes[10] = static_cast<uint8_t>(y);
        r.Bytes[11] = static_cast<uint8_t>(static_cast<uint16_t>(y) >> 8);
        return Bytes(r);
    };
    const std::string end = record(evKeyDown, kbEsc, 0, 0, 0) + record(evCommand, cmCancel, 0, 0, 0) +
                            record(evKeyDown, kbEsc, 0, 0, 0);
    std::string s;
    for (int n = first; n <= last; ++n) {
        const uint16_t command = static_cast<uint16_t>(n < 1024 ? n : 1024 + random() % 64512);
        s += record(evCommand, command, static_cast<uint32_t>(random()), 0, 0) + end;
        s += record(evBroadcast, command, static_cast<uint32_t>(random()), 0, 0) + end;
        if (n % 16 == 0) {
            const int16_t far[] = {-32768, -1, 0, 79, 80, 24, 25, 32767};
            const int16_t x = far[random() % 8];
            const int16_t y = far[random() % 8];
            const uint16_t buttons = static_cast<uint16_t>(random() & 0xFFFF);
            s += record(evMouseDown, buttons, 0, x, y) + record(evMouseAuto, buttons, 0, x, y) +
                 record(evMouseMove, buttons, 0, y, x) + record(evMouseUp, 0, 0, x, y) + end;
            s += record(evKeyDown, static_cast<uint16_t>(random()), 0, 0, 0) + end;
        }
    }
    return s;
}

TEST_F(MacroCommandsTest, DamagedMacroFilesNeverCrash)
{
    // Commands that reach outside run harmless programs.
    ::setenv("KLX_PRINTER", "cat >/dev/null", 1);
    ::setenv("COMSPEC", "true", 1);
    std::mt19937 random(1403);
    // Macros of at most about 2500 events each, so that the test backend, which takes
    // a run of thousands of reads without input for a hang, sees input between them.
    std::string data;
    std::string index;
    int16_t start = 0;
    for (int first = 0; first < 1536; first += 256) {
        const std::string events = DamagedEvents(first, first + 255, random);
        const auto count = static_cast<int16_t>(events.size() / kMacroEventSize);
        index += IndexBytes("M" + std::to_string(first / 256), start, count);
        data += events;
        start = static_cast<int16_t>(start + count);
    }
    // Records that point outside the data file, and names of length 0 and 255.
    index += IndexBytes("VORHER", -100, 120) + IndexBytes("DAHINTER", start, 500);
    std::string badName = IndexBytes("", 0, 1);
    index += badName;
    badName[0] = '\xFF';
    index += badName;
    dir.Write("KLX.NDX", index);
    dir.Write("KLX.MAC", data);

    std::unique_ptr<TMacroCollection> list;
    ASSERT_TRUE(BuildMacroList(list));
    const int count = list->Count();
    for (int item = 0; item < count; ++item) {
        OpenEditor(dir / "a.txt", true);
        // Whatever the macro leaves open is closed once it has ended.
        Input().OnIdle = [](THeadlessBackend& b) {
            if (!Playing && TView::TheTopView != nullptr && !TEventQueue::HasEvent()) b.PushKey(kbEsc);
        };
        Input().PushKey(kbAltF10);
        for (int i = 0; i < item; ++i) Input().PushKey(kbDown);
        Input().PushKey(kbEnter);
        Run();
        Input().OnIdle = nullptr;
        EXPECT_FALSE(Playing) << item;
        EXPECT_EQ(TView::TheTopView, nullptr) << item;
    }
    // The program still works as before.
    TEditorWindow* w = NewWindow();
    Input().PushText("ok");
    Run();
    EXPECT_EQ(Marked(w->Editor), "ok|");
}

}  // namespace
