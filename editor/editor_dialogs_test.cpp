// Screen tests of the editor's dialog function: every message kind with its text, title
// and buttons; the replace prompt's place; the layouts of the find, replace, go-to,
// character-code and right-margin dialogs and the records they fill; the file dialogs of
// Save As and Ctrl-Enter.
#include "editor/editor_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/klx_file_dialog.h"
#include "dialogs/word_input_line.h"
#include "editor/editor_dialog_hook.h"
#include "editor/editor_dialog_records.h"
#include "editor/testing/editor_globals_guard.h"
#include "editor/testing/hook_script.h"
#include "editor/testing/modal_script.h"
#include "framework/core/cp850.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/check_boxes.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/history.h"
#include "framework/dialogs/input_line.h"
#include "framework/dialogs/label.h"
#include "framework/dialogs/static_text.h"
#include "framework/system/directory.h"
#include "framework/testing/app_fixture.h"
#include "framework/testing/ordinary_user.h"
#include "framework/testing/temp_directory.h"
#include "framework/views/desktop.h"
#include "framework/views/frame.h"
#include "help/help_contexts.h"

namespace {

using namespace hooktest;
using namespace modaltest;

// A key code of the test's own for Ctrl-Y. The file dialog steps below send it as their first key,
// before any name is typed.
constexpr uint16_t kbCtrlY = 0x1519;

// Collects the titles of the group's buttons in insertion order, skipping every other kind of
// view, so that tests can compare them with one vector.
std::vector<std::string> ButtonTitles(TGroup* g)
{
    std::vector<std::string> titles;
    for (TView* v : InsertionOrder(g))
        if (auto* b = dynamic_cast<TButton*>(v)) titles.push_back(b->Title);
    return titles;
}

// What a message box showed, and the answer it gave.
struct TShownBox {
    std::string Title;
    std::string Text;
    std::vector<std::string> Buttons;
    // Zero until Show stores the command that closed the box.
    uint16_t Answer = 0;
};

// Each test gets a fresh editor state, test screen and application. Members are constructed in
// declaration order, and script is built from screen.Backend, so screen must stay declared above
// it.
class EditorDialogsTest : public ::testing::Test {
protected:
    TEditorGlobalsGuard globals;
    TTestScreen screen;
    TApplication app;
    TModalScript script{screen.Backend};

    // Shows the box of kind, reads it and closes it with key.
    TShownBox Show(int kind, void* info, uint16_t key)
    {
        // Queues one script step before the modal call. Its callback reads the box while it is up,
        // then the step sends key to close it.
        TShownBox box;
        script.Run({{[&] {
                         if (TDialog* d = TopDialog()) {
                             box.Title = d->Title;
                             box.Buttons = ButtonTitles(d);
                         }
                         // Read even when no dialog is on top, so a message shown without one
                         // still gives its text.
                         box.Text = MessageText();
                     },
                     {key}}});
        // Only runs after the step is queued: the modal loop takes its keys from the script and
        // does not return before one of them closes the box.
        box.Answer = ShowEditorDialog(kind, info);
        return box;
    }
};

// Formats a view's bounds in its owner's coordinates as "(ax,ay)-(bx,by)", the form used in the
// expected control lists.
std::string Bounds(const TView* v)
{
    const TRect r = v->GetBounds();
    std::ostringstream s;
    s << "(" << r.A.X << "," << r.A.Y << ")-(" << r.B.X << "," << r.B.Y << ")";
    return s.str();
}

// One line per control: kind, text, bounds and the details that matter.
std::vector<std::string> Describe(TDialog* d)
{
    std::vector<std::string> lines;
    const std::vector<TView*> views = InsertionOrder(d);
    // Position of v in the insertion order, or -1 when v is null or not among the dialog's views.
    // Labels and histories use it to name the control they are linked to.
    auto indexOf = [&](const TView* v) {
        for (size_t i = 0; i < views.size(); ++i)
            if (views[i] == v) return static_cast<int>(i);
        return -1;
    };
    for (TView* v : views) {
        std::ostringstream s;
        // The frame is skipped, but it still counts in the indices. The first control is #1, as
        // the "for #1" entries show.
        if (v == d->Frame) continue;
        if (auto* l = dynamic_cast<TLabel*>(v)) {
            s << "label " << l->Text << " " << Bounds(v) << " for #" << indexOf(l->Link);
        } else if (auto* t = dynamic_cast<TStaticText*>(v)) {
            s << "text " << t->Text << " " << Bounds(v);
        } else if (auto* w = dynamic_cast<TWordInputLine*>(v)) {
            s << "word input " << w->MaxLen << " " << Bounds(v);
        } else if (auto* i = dynamic_cast<TInputLine*>(v)) {
            s << "input " << i->MaxLen << " " << Bounds(v);
        } else if (auto* h = dynamic_cast<THistory*>(v)) {
            s << "history " << int(h->HistoryId) << " " << Bounds(v) << " for #" << indexOf(h->Link);
        } else if (auto* c = dynamic_cast<TCheckBoxes*>(v)) {
            s << "check boxes " << Bounds(v);
            for (const std::string& item : c->Strings) s << " [" << item << "]";
        } else if (auto* b = dynamic_cast<TButton*>(v)) {
            // Shows the command number and marks the default button.
            s << "button " << b->Title << " " << Bounds(v) << " " << b->Command << ((b->Flags & bfDefault) ? " default" : "");
        } else {
            s << "?";
        }
        // Only controls with a help context of their own get this suffix. The dialog's own context
        // is checked apart.
        if (v->HelpCtx != hcNoContext) s << " help " << v->HelpCtx;
        lines.push_back(s.str());
    }
    return lines;
}

// ---- message kinds

TEST_F(EditorDialogsTest, EachMessageKindShowsItsTextTitleAndButtons)
{
    const std::string error = "Fehler";
    const std::string confirmation = "Best\x84tigung";
    const std::string information = "Information";
    const std::vector<std::string> ok = {"O~K~"};
    const std::vector<std::string> yesNoCancel = {"~J~a", "~N~ein", "Abbruch"};
    const std::vector<std::string> yesNo = {"~J~a", "~N~ein"};
    struct Case {
        int Kind;
        std::string Text;  // a line break ("\r", "\n\r") is read back as a blank
        const std::string& Title;
        const std::vector<std::string>& Buttons;
    };
    // Every kind that takes a file name is passed "/d/a.txt". Kinds that need no name get the same
    // pointer and must leave it alone.
    const Case cases[] = {
        {dkOutOfMemory, "Nicht genug freier Arbeitsspeicher!\rFehler Nummer 010", error, ok},
        {dkReadError, "Fehler beim Lesen von /d/a.txt!\rFehler Nummer 021", error, ok},
        {dkWriteError, "Fehler beim Schreiben von /d/a.txt!\rFehler Nummer 022", error, ok},
        {dkCreateError, "Fehler beim Anlegen von /d/a.txt!\rFehler Nummer 023", error, ok},
        {dkSaveModified, "/d/a.txt wurde ver\x84ndert. Speichern?", confirmation, yesNoCancel},
        {dkSaveUntitled, "Unbenannte Datei speichern?", information, yesNoCancel},
        {dkSearchFailed, "Suchstring nicht gefunden!", error, ok},
        {dkOverwrite, "/d/a.txt existiert bereits. \x9A" "berschreiben?", confirmation, yesNoCancel},
        {dkPasteRefused, "Einf\x81gen ist an dieser Stelle leider nicht m\x94glich. Fehler Nummer 070", error, ok},
        {dkReplaceRefused, "Ersetzen ist an dieser Stelle leider nicht m\x94glich. Fehler Nummer 071", error, ok},
        {dkFormatRefused, "Eine Textformatierung ist an dieser Stelle leider nicht m\x94glich.\n\rFehler Nummer 073",
         error, ok},
        {dkWrapNoBlank, "Der Zeilenumbruch ist in Zeilen ohne Leerzeichen nicht m\x94glich. Fehler Nummer 074", error,
         ok},
        {dkMarginTooSmall,
         "Seitenrand mu\xE1 gr\x94\xE1" "er als 9 sein! Verwende Standardeinstellung. Fehler Nummer 072", error, ok},
        {dkBackupDeleteFailed, "L\x94schen der alten .BAK Datei nicht m\x94glich.", error, ok},
        {dkBackupFailed, "Erstellen einer Sicherheitskopie der Datei nicht m\x94glich.", error, ok},
        {dkChangedOnDisk, "/d/a.txt wurde inzwischen von einem anderen Programm ge\x84ndert.\rTrotzdem speichern?",
         confirmation, yesNoCancel},
        {dkUndoImpossible, "Diese \x8E" "nderung kann nicht r\x81" "ckg\x84ngig gemacht werden. Trotzdem ausf\x81hren?",
         confirmation, yesNo},
        {dkPrintFailed, "Drucken nicht m\x94glich: /d/a.txt", error, ok},  // the reason as the string
    };
    // Each box is closed with Esc, which answers cmCancel even for boxes with only an OK button.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        std::string fileName = "/d/a.txt";
        const TShownBox box = Show(c.Kind, &fileName, kbEsc);
        EXPECT_EQ(box.Answer, cmCancel);
        std::string expected = c.Text;
        // The two-character break is collapsed to one blank first. Turning each '\r' into a blank
        // before this would leave the '\n' behind.
        for (size_t at; (at = expected.find("\n\r")) != std::string::npos;) expected.replace(at, 2, " ");
        for (char& ch : expected)
            if (ch == '\r') ch = ' ';
        EXPECT_EQ(box.Text, expected);
        EXPECT_EQ(box.Title, c.Title);
        EXPECT_EQ(box.Buttons, c.Buttons);
        // The message kinds only read the name, so it must come back unchanged.
        EXPECT_EQ(fileName, "/d/a.txt");
    }
    // The umlauts of the undo question, checked as the terminal shows them.
    EXPECT_EQ(Cp850ToUtf8(Show(dkUndoImpossible, nullptr, kbEsc).Text),
              "Diese \xC3\x84nderung kann nicht r\xC3\xBC" "ckg\xC3\xA4ngig gemacht werden. Trotzdem ausf\xC3\xBChren?");
}

TEST_F(EditorDialogsTest, QuestionsAboutAFileNameItAndOneMoreThing)
{
    const struct {
        int Kind;
        TFileQuestion Info;
        std::string Text;
    } cases[] = {
        {dkEmergencySave, {"/d/a.txt", "03.04.2026 17:05"},
         "F\x81r /d/a.txt gibt es eine Notsicherung vom 03.04.2026 17:05. Notsicherung laden?"},
        {dkEditedElsewhere, {"/d/a.txt", "4711"},
         "/d/a.txt wird bereits von einem anderen Kalix bearbeitet (Prozess 4711). Trotzdem \x84ndern?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        // A non-const copy, because the dialog function takes its info as void*.
        TFileQuestion info = c.Info;
        // Alt-J chooses the first button, so the answer is cmYes.
        const TShownBox box = Show(c.Kind, &info, kbAltJ);
        EXPECT_EQ(box.Answer, cmYes);
        EXPECT_EQ(box.Text, c.Text);
        EXPECT_EQ(box.Title, "Best\x84tigung");
        EXPECT_EQ(box.Buttons, (std::vector<std::string>{"~J~a", "~N~ein", "Abbruch"}));
    }
}

// A long path would push the question out of the classic 40 x 9 box: the box grows.
TEST_F(EditorDialogsTest, AFileQuestionShowsALongPathAndTheQuestionWhole)
{
    const std::string path = "/home/benutzer/ein/recht/tief/liegendes/verzeichnis/mit/brief.txt";
    // dkChangedOnDisk takes a plain std::string, while the other two take a TFileQuestion.
    for (int kind : {dkEmergencySave, dkEditedElsewhere, dkChangedOnDisk}) {
        SCOPED_TRACE(kind);
        TFileQuestion question{path, "4711"};
        std::string name = path;
        // The cast to void* gives both branches of the conditional one type, so either record can
        // be passed.
        const std::string text =
            Show(kind, kind == dkChangedOnDisk ? static_cast<void*>(&name) : &question, kbEsc).Text;
        EXPECT_NE(text.find(path), std::string::npos) << text;
        const std::string asked = kind == dkEmergencySave     ? "Notsicherung laden?"
                                     : kind == dkEditedElsewhere ? "Trotzdem \x84ndern?"
                                                                 : "Trotzdem speichern?";
        // The question must come last and complete, so a long path must not push it out of the
        // box.
        EXPECT_EQ(text.substr(text.size() - asked.size()), asked) << text;
    }
}

TEST_F(EditorDialogsTest, TheAnswerIsTheCommandOfTheButtonChosen)
{
    std::string name = "/d/a.txt";
    // A step with no callback only sends its keys: Alt-J answers yes, Alt-N answers no.
    script.Run({{nullptr, {kbAltJ}}});
    EXPECT_EQ(ShowEditorDialog(dkSaveModified, &name), cmYes);
    script.Run({{nullptr, {kbAltN}}});
    EXPECT_EQ(ShowEditorDialog(dkOverwrite, &name), cmNo);
    script.Run({{nullptr, {kbEnter}}});
    // Enter presses the default OK button of an OK-only box, giving cmOK.
    EXPECT_EQ(ShowEditorDialog(dkSearchFailed, nullptr), cmOK);
}

TEST_F(EditorDialogsTest, UnknownKindsShowNothing)
{
    script.Run({{nullptr, {kbEsc}}});
    // None of these values is a kind the function shows. One step is queued for all four calls,
    // and it would be used up by the first dialog that opened.
    for (int kind : {-1, 14, 29, 99}) EXPECT_EQ(ShowEditorDialog(kind, nullptr), cmCancel) << kind;
    // No step ran, so none of the calls opened a modal view.
    EXPECT_EQ(script.StepsRun(), 0u);
}

// ---- the replace prompt

TEST_F(EditorDialogsTest, TheReplacePromptStaysClearOfTheFoundText)
{
    // Desktop rows 1..23 of the screen; the top box covers screen rows 2..8.
    const TRect top(20, 1, 60, 8);
    // Ends at row 21, two rows above the desktop's last row 23.
    const TRect bottom(20, 14, 60, 21);  // two desktop rows free below it
    const struct {
        int CursorRow;
        TRect Box;
    } cases[] = {{1, bottom}, {2, bottom}, {8, bottom}, {10, bottom}, {11, top}, {15, top}, {23, top}};
    // Cursor rows 1 to 10 lie over the top box or at most two rows below it, so the prompt moves
    // down. Row 11 is the first row clear of it, so the prompt stays at the top.
    for (const auto& c : cases) EXPECT_EQ(ReplacePromptBounds({5, c.CursorRow}), c.Box) << c.CursorRow;

    // Checks one case of each placement (row 2 at the bottom, row 15 at the top) through the real
    // dialog, not just the bounds function.
    for (const auto& c : {cases[1], cases[5]}) {
        SCOPED_TRACE(c.CursorRow);
        TRect shown;
        std::string title, text;
        std::vector<std::string> buttons;
        script.Run({{[&] {
                         if (TDialog* d = TopDialog()) {
                             shown = d->GetBounds();
                             title = d->Title;
                             buttons = ButtonTitles(d);
                         }
                         text = MessageText();
                     },
                     {kbAltN}}});
        // For the replace prompt the info pointer is the cursor's global position.
        TPoint cursor{5, c.CursorRow};
        EXPECT_EQ(ShowEditorDialog(dkReplacePrompt, &cursor), cmNo);
        EXPECT_EQ(shown, c.Box);
        EXPECT_EQ(title, "Information");
        EXPECT_EQ(text, "Diesen String ersetzen?");
        EXPECT_EQ(buttons, (std::vector<std::string>{"~J~a", "~N~ein", "Abbruch"}));
    }
}

// ---- the dialogs of the search and formatting parts

TEST_F(EditorDialogsTest, DialogLayouts)
{
    struct Case {
        TDialog* (*Make)();
        std::string Title;
        TRect Bounds;  // on the 80 x 23 desktop once inserted
        uint16_t HelpCtx;
        std::vector<std::string> Controls;
    };
    // In each control list, index 0 is the frame. For example, the find dialog is 38 x 12 and,
    // centred on the 80 x 23 desktop, starts at ((80-38)/2, (23-12)/2) = (21,5).
    const Case cases[] = {
        {MakeFindDialog, "Suchen", TRect(21, 5, 59, 17), 73,
         {"word input 80 (3,3)-(32,4)", "label ~S~uchtext (2,2)-(15,3) for #1", "history 10 (32,3)-(35,4) for #1",
          "check boxes (3,5)-(35,7) [~G~ro\xE1/klein unterscheiden] [Nur ganze ~W~\x94rter]",
          "button O~K~ (10,9)-(22,11) 10 default", "button Abbruch (22,9)-(34,11) 11"}},
        {MakeReplaceDialog, "Ersetzen", TRect(20, 3, 60, 19), 76,
         {"word input 80 (3,3)-(34,4)", "label ~S~uchtext (2,2)-(15,3) for #1", "history 10 (34,3)-(37,4) for #1",
          "word input 80 (3,6)-(34,7)", "label ~N~euer Text (2,5)-(15,6) for #4", "history 11 (34,6)-(37,7) for #4",
          "check boxes (3,8)-(37,12) [~G~ro\xE1/klein unterscheiden] [~N~ur ganze W\x94rter] [~F~ragen vor Ersetzen] "
          "[~A~lle ersetzen]",
          "button O~K~ (13,13)-(25,15) 10 default", "button Abbruch (25,13)-(37,15) 11"}},
        {MakeGotoLineDialog, "Gehe zu", TRect(23, 7, 57, 15), 0,
         {"word input 10 (5,3)-(17,4) help 81", "label ~Z~eile (4,2)-(17,3) for #1", "word input 10 (19,3)-(31,4) help 81",
          "label ~S~palte (18,2)-(31,3) for #3", "button O~K~ (4,5)-(15,7) 10 default help 51",
          "button Abbruch (18,5)-(29,7) 11 help 50"}},
        {MakeCharCodeDialog, "Ascii-Code eingeben", TRect(25, 7, 55, 15), 117,
         {"word input 5 (10,3)-(18,4)", "label ~Z~eichencode (4,2)-(17,3) for #1", "button O~K~ (2,5)-(13,7) 10 default",
          "button Abbruch (15,5)-(26,7) 11"}},
        {MakeRightMarginDialog, "Rechter Rand", TRect(27, 3, 53, 10), 0,
         {"text Position: (3,2)-(12,3)", "input 3 (13,2)-(18,3) help 123", "history 13 (18,2)-(21,3) for #2",
          "button OK (2,4)-(12,6) 10 default help 51", "button ~A~bbruch (13,4)-(24,6) 11 help 50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        // Each maker returns a new dialog not yet inserted anywhere. The test inserts it and
        // destroys it itself.
        TDialog* d = c.Make();
        EXPECT_EQ(d->Title, c.Title);
        EXPECT_EQ(d->HelpCtx, c.HelpCtx);
        EXPECT_EQ(Describe(d), c.Controls);
        // The first control has the focus.
        EXPECT_EQ(d->Current, InsertionOrder(d)[c.Title == "Rechter Rand" ? 2 : 1]);
        // The centred bounds only become final once the dialog is in the desktop, so they are
        // checked after the insert.
        TProgram::DeskTop->Insert(d);
        EXPECT_EQ(d->GetBounds(), c.Bounds);
        Destroy(d);
    }
}

TEST_F(EditorDialogsTest, TheRightMarginDialogMovesIntoASmallDesktop)
{
    // Shrinks the desktop so the right margin dialog's usual place overhangs it.
    TProgram::DeskTop->Locate(TRect(0, 1, 50, 9));  // 50 x 8
    TDialog* d = MakeRightMarginDialog();
    // The 26 x 7 dialog at (27,3) would end at column 53 and row 10. Moving it left by 53-50 = 3
    // and up by 10-8 = 2 gives (24,1)-(50,8). The move is already done when the maker returns,
    // before any insert.
    EXPECT_EQ(d->GetBounds(), TRect(24, 1, 50, 8));
    Destroy(d);
}

TEST_F(EditorDialogsTest, TheDialogsFillTheirRecords)
{
    // Find: the typed text replaces the old one; the boxes change only their own bits.
    TFindDialogRec find{};
    std::strcpy(find.Find, "alt");
    // Bit 1 is clear here. The high bit 0x0100 lies outside the two check boxes.
    find.Options = 0x0105;
    std::string findRow;
    // The row is read before any key, so it shows the old text loaded from the record. As the
    // results show, each step types its text first and then sends its keys.
    script.Run({{[&] {
                     const TPoint g = TopDialog()->MakeGlobal({3, 3});
                     findRow = ScreenText(g.X, g.Y, 5);
                 },
                 {kbAltW, kbEnter}, "neu"}});
    EXPECT_EQ(ShowEditorDialog(dkFind, &find), cmOK);
    EXPECT_EQ(findRow, " alt ");
    EXPECT_STREQ(find.Find, "neu");
    // Alt-W checks the second box and sets bit 1: 0x0105 | 0x0002 = 0x0107. The other bits stay as
    // they were.
    EXPECT_EQ(static_cast<int>(find.Options), 0x0107);

    // Cancelled: the record stays.
    script.Run({{nullptr, {kbAltW, kbEsc}, "weg"}});
    EXPECT_EQ(ShowEditorDialog(dkFind, &find), cmCancel);
    EXPECT_STREQ(find.Find, "neu");
    EXPECT_EQ(static_cast<int>(find.Options), 0x0107);

    TReplaceDialogRec replace{};
    std::strcpy(replace.Find, "a");
    std::strcpy(replace.Replace, "b");
    replace.Options = 0x0114;
    // "x" goes into the search line, Tab moves on, then "y" goes into the replacement line. Alt-A
    // toggles the fourth box and Enter confirms.
    script.Run({{nullptr, {kbTab}, "x"}, {nullptr, {kbAltA, kbEnter}, "y"}});
    EXPECT_EQ(ShowEditorDialog(dkReplace, &replace), cmOK);
    EXPECT_STREQ(replace.Find, "x");
    EXPECT_STREQ(replace.Replace, "y");
    // The fourth box is bit 3: 0x0114 | 0x0008 = 0x011C.
    EXPECT_EQ(static_cast<int>(replace.Options), 0x011C);

    TGotoLineRec gotoLine{};
    std::strcpy(gotoLine.Line, "12");
    std::strcpy(gotoLine.Column, "3");
    // Twelve digits are typed into a line that holds ten. Tab moves to the column line, where "7"
    // is typed.
    script.Run({{nullptr, {kbTab}, "123456789012"}, {nullptr, {kbEnter}, "7"}});
    EXPECT_EQ(ShowEditorDialog(dkGotoLine, &gotoLine), cmOK);
    EXPECT_STREQ(gotoLine.Line, "1234567890");  // at most 10 characters
    EXPECT_STREQ(gotoLine.Column, "7");

    TCharCodeRec code{};
    // The record starts zeroed. The line takes the typed text as it is, with no check of the code.
    script.Run({{nullptr, {kbEnter}, "$41"}});
    EXPECT_EQ(ShowEditorDialog(dkCharCode, &code), cmOK);
    EXPECT_STREQ(code.Code, "$41");

    TRightMarginRec margin{};
    std::strcpy(margin.Margin, "76");
    TRect shown;
    // The margin line holds three characters, so the typed "1000" is cut to "100".
    script.Run({{[&] { shown = TopDialog()->GetBounds(); }, {kbEnter}, "1000"}});
    EXPECT_EQ(ShowEditorDialog(dkRightMargin, &margin), cmOK);
    EXPECT_STREQ(margin.Margin, "100");
    EXPECT_EQ(shown, TRect(27, 3, 53, 10));
}

// ---- the file dialogs

TEST_F(EditorDialogsTest, SaveAsRunsTheFileDialogOnTheName)
{
    TTempDirectory dir;
    // Created before the working directory is changed to the temporary one.
    TSavedCurrentDirectory saved;
    ASSERT_EQ(SetCurDir(dir.Path().string()), 0);
    std::string title, line;
    std::vector<std::string> buttons;
    // The first step reads the dialog and sends Ctrl-Y. The second step types the new name and
    // confirms it.
    script.Run({{[&] {
                     auto* d = dynamic_cast<TKlxFileDialog*>(TopDialog());
                     if (d == nullptr) return;
                     title = d->Title;
                     buttons = ButtonTitles(d);
                     line = d->FileName->Data;
                 },
                 {kbCtrlY}},
                {nullptr, {kbEnter}, "neu.txt"}});
    // Passed as a full path in the temporary directory.
    std::string name = dir / "alt.txt";
    // The test only requires that the dialog was not cancelled, not which command confirmed it.
    EXPECT_NE(ShowEditorDialog(dkSaveAs, &name), cmCancel);
    EXPECT_EQ(title, "Speichern als");
    EXPECT_EQ(buttons, (std::vector<std::string>{"O~K~", "Abbruch"}));
    // The name line opens with the name passed in.
    EXPECT_EQ(line, dir / "alt.txt");
    // The record comes back as the full path of the typed name.
    EXPECT_EQ(name, dir / "neu.txt");

    // After Esc the name keeps its value from the first run.
    script.Run({{nullptr, {kbEsc}, "anders.txt"}});
    EXPECT_EQ(ShowEditorDialog(dkSaveAs, &name), cmCancel);
    EXPECT_EQ(name, dir / "neu.txt");
}

TEST_F(EditorDialogsTest, OpenFileTellsThatItIsUnfinishedThenOffersTheNameAsWildcard)
{
    TTempDirectory dir;
    // A second file, so the listing holds more than the name offered.
    ASSERT_TRUE(WriteWholeFile(dir / "stdio.h", ""));
    ASSERT_TRUE(WriteWholeFile(dir / "andere.h", ""));
    TSavedCurrentDirectory saved;
    ASSERT_EQ(SetCurDir(dir.Path().string()), 0);
    std::string notice, noticeTitle, title, wildCard;
    std::vector<std::string> buttons;
    uint16_t helpCtx = 0;
    // Two dialogs in turn: the notice box, closed with Enter, then the open dialog, confirmed with
    // Enter.
    script.Run({{[&] {
                     notice = MessageText();
                     noticeTitle = TopDialog() != nullptr ? TopDialog()->Title : "";
                 },
                 {kbEnter}},
                {[&] {
                     auto* d = dynamic_cast<TKlxFileDialog*>(TopDialog());
                     if (d == nullptr) return;
                     title = d->Title;
                     buttons = ButtonTitles(d);
                     wildCard = d->WildCard;
                     helpCtx = d->HelpCtx;
                 },
                 {kbEnter}}});
    // The name passed in becomes the open dialog's wildcard.
    std::string name = "stdio.h";
    EXPECT_EQ(ShowEditorDialog(dkOpenFile, &name), cmFileOpen);
    EXPECT_EQ(notice, "Funktion noch nicht vollst\x84ndig implementiert");
    EXPECT_EQ(noticeTitle, "Fehler");
    EXPECT_EQ(title, "\x99" "ffnen");
    EXPECT_EQ(buttons, (std::vector<std::string>{"~\x99~ffnen", "Abbruch"}));
    EXPECT_EQ(wildCard, "stdio.h");
    EXPECT_EQ(helpCtx, 47);
    // The chosen file comes back with its full path.
    EXPECT_EQ(name, dir / "stdio.h");

    // Cancelled after the notice.
    script.Run({{nullptr, {kbEnter}}, {nullptr, {kbEsc}}});
    // Cancelling in the open dialog after the notice leaves the passed name untouched.
    name = "*.*";
    EXPECT_EQ(ShowEditorDialog(dkOpenFile, &name), cmCancel);
    EXPECT_EQ(name, "*.*");
}

TEST_F(EditorDialogsTest, BlockWriteAndFileReadRunTheFileDialog)
{
    TTempDirectory dir;
    ASSERT_TRUE(WriteWholeFile(dir / "da.txt", ""));
    TSavedCurrentDirectory saved;
    ASSERT_EQ(SetCurDir(dir.Path().string()), 0);
    struct Case {
        int Kind;
        const char* Title;
        std::vector<std::string> Buttons;
        uint16_t HelpCtx;
        const char* Typed;
    };
    // Both kinds run the same file dialog with their own title, buttons and help context. The
    // typed name must exist only for reading.
    for (const Case& c : {Case{dkWriteBlock, "Block schreiben", {"O~K~", "Abbruch"}, hcBlockSchreiben, "neu.txt"},
                          Case{dkReadFile, "Datei einlesen", {"~\x99~ffnen", "Abbruch"}, hcDateiEinlesen, "da.txt"}}) {
        std::string title;
        std::vector<std::string> buttons;
        uint16_t helpCtx = 0;
        script.Run({{[&] {
                         auto* d = dynamic_cast<TKlxFileDialog*>(TopDialog());
                         if (d == nullptr) return;
                         title = d->Title;
                         buttons = ButtonTitles(d);
                         helpCtx = d->HelpCtx;
                     },
                     {kbCtrlY}},
                    {nullptr, {kbEnter}, c.Typed}});
        // Starts empty: these kinds need no name going in.
        std::string name;
        EXPECT_NE(ShowEditorDialog(c.Kind, &name), cmCancel) << c.Title;
        EXPECT_EQ(title, c.Title);
        EXPECT_EQ(buttons, c.Buttons) << c.Title;
        EXPECT_EQ(helpCtx, c.HelpCtx) << c.Title;
        EXPECT_EQ(name, dir / c.Typed) << c.Title << ": the full name comes out";

        // Cancelled on the first key, so the name passed in must stay.
        script.Run({{nullptr, {kbEsc}}});
        name = "bleibt";
        EXPECT_EQ(ShowEditorDialog(c.Kind, &name), cmCancel) << c.Title;
        EXPECT_EQ(name, "bleibt");
    }
}

TEST_F(EditorDialogsTest, TheMarkerQuestionsAskForADigit)
{
    // Both kinds fill a std::string with the typed text and answer cmOK on Enter.
    for (auto [kind, title] : {std::pair{dkSetMarker, "Marke setzen"}, std::pair{dkGotoMarker, "Gehe zu Marke"}}) {
        std::string shown;
        script.Run({{[&] { shown = TopDialog() != nullptr ? TopDialog()->Title : ""; }, {kbEnter}, "7"}});
        std::string digit;
        EXPECT_EQ(ShowEditorDialog(kind, &digit), cmOK);
        EXPECT_EQ(shown, title);
        EXPECT_EQ(digit, "7");
    }
}

}  // namespace
