// Screen tests of the program's file dialog, each in a fresh temporary directory.
#include "dialogs/klx_file_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "dialogs/file_dialog_commands.h"
#include "dialogs/tracking_scroll_bar.h"
#include "framework/dialogs/file/file_info_pane.h"
#include "framework/testing/app_fixture.h"
#include "framework/testing/ordinary_user.h"
#include "framework/testing/temp_directory.h"
#include "framework/views/desktop.h"

namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// Every entry's text in list order. Directories carry a trailing "/" and "../" comes last, as the
// expectations show.
V Texts(TFileList* list)
{
    V texts;
    for (int i = 0; i < list->Range; ++i) texts.push_back(list->GetText(i, 255));
    return texts;
}

// Returns the current directory with its trailing slash, or "?" when GetCurDir fails.
std::string Cwd()
{
    std::string dir;
    return GetCurDir(dir) ? dir : std::string("?");
}

class KlxFileDialogTest : public ::testing::Test {
protected:
    TTempDirectory Tmp;
    TTestScreen Screen;
    TShownApplication App;
    THeadlessBackend& Backend = Screen.Backend;

    TKlxFileDialog* Make(const std::string& wildCard)
    {
        // Uses the open button and history id 100; the wildcard decides the first directory read.
        return new TKlxFileDialog(wildCard, "\x99" "ffnen", "~N~ame", fdOpenButton, 100);
    }
    // The focused entry's line of the information pane.
    static std::string InfoLine(TFileDialog* d)
    {
        // Finds the information pane among the dialog's subviews. Without one, InfoLine returns
        // "?" so the comparison fails.
        auto* pane = dynamic_cast<TFileInfoPane*>(
            d->FirstThat([](TView* v) { return dynamic_cast<TFileInfoPane*>(v) != nullptr; }));
        if (pane == nullptr) return "?";
        // Row 1 of the pane holds the focused entry's name, size and time.
        const TPoint g = pane->MakeGlobal({0, 1});
        return ScreenText(g.X, g.Y, pane->Size.X);
    }
};

TEST_F(KlxFileDialogTest, UsesTheProgramsControlsAndShowsGermanDates)
{
    // A file of 1234 bytes with a fixed modification time, so the pane line can be compared
    // character for character.
    ASSERT_TRUE(SetModified(Tmp.File("brief.txt", std::string(1234, 'x')), 1998, 3, 5, 14, 7));
    TKlxFileDialog* d = Make(Tmp.Dir() + "*.*");
    TProgram::DeskTop->Insert(d);
    Pump(App);
    EXPECT_NE(dynamic_cast<TWordInputLine*>(d->FileName), nullptr);
    EXPECT_NE(dynamic_cast<TKlxFileList*>(d->FileList), nullptr);
    EXPECT_NE(dynamic_cast<TTrackingScrollBar*>(d->FileList->VScrollBar), nullptr);
    EXPECT_EQ(d->FileName->MaxLen, 79);
    std::string expected = " brief.txt    1234       5.M\x84r.1998  14:07";
    // The pane line is padded with blanks to the pane's 47 columns, since ScreenText reads the
    // pane's full width.
    expected.resize(47, ' ');
    EXPECT_EQ(InfoLine(d), expected);

    // The name line moves word by word, as every line of the program does.
    d->FileName->Select();
    // From CurPos 10, the end of "alpha beta", Ctrl+Left goes to 6, the start of "beta".
    d->FileName->Data = "alpha beta";
    d->FileName->CurPos = 10;
    Backend.PushKey(kbCtrlLeft);
    Pump(App);
    EXPECT_EQ(d->FileName->CurPos, 6);
    Destroy(d);
}

TEST_F(KlxFileDialogTest, ShownDirectoryIsCurrentWhileOpenAndTheOldOneComesBack)
{
    Tmp.Directory("start");
    Tmp.Directory("andere/unter");
    ASSERT_EQ(SetCurDir(Tmp.Dir() + "start"), 0);
    TKlxFileDialog* d = Make(Tmp.Dir() + "andere/*.*");
    // Construction alone reads "andere" and makes it current, before the dialog runs.
    EXPECT_EQ(Cwd(), Tmp.Dir() + "andere/");
    TInputScript script(Backend);
    // Tab focuses the list, and Enter on its first entry, "unter/", changes into it.
    script.Keys({kbTab, kbEnter})  // into "unter/"
        .Then([&](THeadlessBackend& b) {
            EXPECT_EQ(d->Directory, Tmp.Dir() + "andere/unter/");
            EXPECT_EQ(Cwd(), Tmp.Dir() + "andere/unter/");
            // A relative name now resolves against the shown directory.
            EXPECT_EQ(FExpand("neu.txt"), Tmp.Dir() + "andere/unter/neu.txt");
            b.PushKey(kbEsc);
        });
    EXPECT_EQ(ExecOnDesktop(d), cmCancel);
    EXPECT_EQ(script.Left(), 0u);
    // It is still the shown directory after execution ends. Only destroying the dialog restores
    // "start".
    EXPECT_EQ(Cwd(), Tmp.Dir() + "andere/unter/");
    Destroy(d);
    EXPECT_EQ(Cwd(), Tmp.Dir() + "start/");
}

TEST_F(KlxFileDialogTest, DelAsksAndDeletesOnlyOnYes)
{
    struct Case {
        const char* Answer;
        uint16_t Key;
        uint16_t Shift;
        bool Deleted;
    };
    // Enter picks the default answer, Ja. Alt+N answers Nein, and Esc cancels the question.
    const Case cases[] = {
        {"Ja", kbEnter, 0, true},
        {"Nein", kbAltN, 0, false},
        {"Abbruch (Esc)", kbEsc, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer);
        // Both files are made anew in each case, because the Ja case deletes a.txt.
        Tmp.File("a.txt");
        Tmp.File("b.txt");
        TKlxFileDialog* d = Make(Tmp.Dir() + "*.txt");
        TInputScript script(Backend);
        // Tab focuses the list on its first entry, a.txt, and Del asks about it by its full path.
        script.Keys({kbTab, kbDel})
            .Then([&](THeadlessBackend& b) {
                EXPECT_TRUE(ScreenContains("Best\x84tigung"));
                EXPECT_TRUE(ScreenContains(Tmp.Dir() + "a.txt")) << ScreenDump();
                EXPECT_TRUE(ScreenContains("wirklich")) << ScreenDump();
                EXPECT_TRUE(ScreenContains("l\x94schen?")) << ScreenDump();
                b.PushKey(c.Key, c.Shift);
            })
            .Then([&](THeadlessBackend& b) {
                EXPECT_FALSE(ScreenContains("Best\x84tigung"));
                // The dialog is still modal after every answer, so Del never closes it.
                EXPECT_TRUE(d->GetState(sfModal));
                EXPECT_EQ(fs::exists(Tmp.Path() / "a.txt"), !c.Deleted);
                EXPECT_TRUE(fs::exists(Tmp.Path() / "b.txt"));
                // When deleted, a.txt is gone from the reread list. Otherwise the list is
                // unchanged.
                EXPECT_EQ(Texts(d->FileList), c.Deleted ? (V{"b.txt", "../"}) : (V{"a.txt", "b.txt", "../"}));
                b.PushKey(kbEsc);
            });
        EXPECT_EQ(ExecOnDesktop(d), cmCancel);
        EXPECT_EQ(script.Left(), 0u);
        Destroy(d);
    }
}

TEST_F(KlxFileDialogTest, DelOnADirectoryOrTheParentChangesIntoIt)
{
    Tmp.Directory("sub");
    Tmp.File("sub/drin.txt");
    TKlxFileDialog* d = Make(Tmp.Dir() + "*.*");
    TInputScript script(Backend);
    // The first entry is "sub/", so Del changes into it without asking.
    script.Keys({kbTab, kbDel})
        .Then([&](THeadlessBackend& b) {
            EXPECT_FALSE(ScreenContains("wirklich"));
            EXPECT_EQ(d->Directory, Tmp.Dir() + "sub/");
            EXPECT_EQ(Texts(d->FileList), (V{"drin.txt", "../"}));
            // Down moves from "drin.txt" to "../", and Del goes back up.
            b.PushKey(kbDown);
            b.PushKey(kbDel);
        })
        .Then([&](THeadlessBackend& b) {
            EXPECT_EQ(d->Directory, Tmp.Dir());
            EXPECT_EQ(Texts(d->FileList), (V{"sub/", "../"}));
            b.PushKey(kbEsc);
        });
    EXPECT_EQ(ExecOnDesktop(d), cmCancel);
    EXPECT_EQ(script.Left(), 0u);
    // Del on the directory deleted nothing inside it.
    EXPECT_TRUE(fs::exists(Tmp.Path() / "sub/drin.txt"));
    Destroy(d);
}

TEST_F(KlxFileDialogTest, AFailedDeletionIsReportedAndTheListIsReadAgain)
{
    Tmp.File("a.txt");
    Tmp.File("b.txt");
    TKlxFileDialog* d = Make(Tmp.Dir() + "*.txt");
    TInputScript script(Backend);
    script.Keys({kbTab, kbDel})
        .Then([&](THeadlessBackend& b) {
            // Someone else deletes the file while the question is open.
            fs::remove(Tmp.Path() / "a.txt");
            b.PushKey(kbEnter);
        })
        .Then([&](THeadlessBackend& b) {
            EXPECT_TRUE(ScreenContains("Datei konnte nicht gel\x94scht")) << ScreenDump();
            EXPECT_TRUE(ScreenContains("werden!"));
            // The error box carries the error title.
            EXPECT_TRUE(ScreenContains("Fehler"));
            b.PushKey(kbEnter);
        })
        .Then([&](THeadlessBackend& b) {
            EXPECT_TRUE(d->GetState(sfModal));
            // The list was reread despite the failure, so a.txt is gone and the dialog is still
            // open.
            EXPECT_EQ(Texts(d->FileList), (V{"b.txt", "../"}));
            b.PushKey(kbEsc);
        });
    EXPECT_EQ(ExecOnDesktop(d), cmCancel);
    EXPECT_EQ(script.Left(), 0u);
    Destroy(d);
}

TEST_F(KlxFileDialogTest, DelWithAnInvalidNameReportsIt)
{
    // The ';' makes the base check report an invalid name before any question is asked.
    Tmp.File("a;b.txt");
    TKlxFileDialog* d = Make(Tmp.Dir() + "*.txt");
    TInputScript script(Backend);
    script.Keys({kbTab, kbDel})
        .Then([&](THeadlessBackend& b) {
            EXPECT_TRUE(ScreenContains("Ung\x81ltiger Dateiname!")) << ScreenDump();
            EXPECT_FALSE(ScreenContains("wirklich"));
            b.PushKey(kbEnter);
        })
        .Keys({kbEsc});
    EXPECT_EQ(ExecOnDesktop(d), cmCancel);
    EXPECT_EQ(script.Left(), 0u);
    EXPECT_TRUE(fs::exists(Tmp.Path() / "a;b.txt"));
    Destroy(d);
}

TEST_F(KlxFileDialogTest, TypedUmlautsFindTheirCapitals)
{
    Tmp.File("apfel.txt");
    Tmp.File("zebra.txt");
    // The names are stored as UTF-8. The list shows them with the single-byte codes the next
    // assertion expects, sorted after the ASCII names.
    Tmp.File("\xC3\x84rger.txt");  // Ärger
    Tmp.File("\xC3\x96l.txt");     // Öl
    Tmp.File("\xC3\x9C" "bung.txt");  // Übung
    TKlxFileDialog* d = Make(Tmp.Dir() + "*.txt");
    ASSERT_EQ(Texts(d->FileList), (V{"apfel.txt", "zebra.txt", "\x8Erger.txt", "\x99l.txt", "\x9A" "bung.txt", "../"}));
    struct Case {
        std::string Typed;
        int Focused;
    };
    // Each typed lower-case byte must focus its capital at 2, 3 or 4. "z" finds zebra at 1, and
    // the two-character search stays on entry 2.
    const Case cases[] = {{"\x84", 2}, {"\x94", 3}, {"\x81", 4}, {"z", 1}, {"\x84r", 2}};
    TInputScript script(Backend);
    script.Keys({kbTab});
    for (const Case& c : cases) {
        // The name line follows the focused entry, so it must hold that entry's text.
        script.Text(c.Typed).Then([&](THeadlessBackend& b) {
            EXPECT_EQ(d->FileList->Focused, c.Focused) << c.Typed;
            EXPECT_EQ(d->FileName->Data, d->FileList->GetText(c.Focused, 255));
            // Backspace erases each typed character, so the next case searches from scratch.
            for (size_t i = 0; i < c.Typed.size(); ++i) b.PushKey(kbBack);
        });
    }
    script.Keys({kbEsc});
    EXPECT_EQ(ExecOnDesktop(d), cmCancel);
    EXPECT_EQ(script.Left(), 0u);
    Destroy(d);
}

// For an ordinary user, a directory without permissions cannot be entered: the dialog
// says so, shows the way back and stays where the process was. Run in a child that gave
// up root.
TEST_F(KlxFileDialogTest, AnUnreadableDirectoryIsReportedAndLeftAgain)
{
    Tmp.Directory("zu");
    Tmp.File("offen.txt");
    ASSERT_EQ(chmod((Tmp.Path() / "zu").c_str(), 0), 0);
    // The relative "*.*" then resolves against the temporary directory.
    ASSERT_EQ(SetCurDir(Tmp.Dir()), 0);
    EXPECT_EXIT(
        {
            BecomeOrdinaryUser();
            TKlxFileDialog* d = Make("*.*");
            std::string report;
            TInputScript script(Backend);
            script.Keys({kbTab, kbDown, kbEnter})
                .Then([&](THeadlessBackend& b) {
                    report += ScreenContains("Verzeichnis kann nicht") ? "message " : "no-message ";
                    b.PushKey(kbEnter);
                })
                .Then([&](THeadlessBackend& b) {
                    const V texts = Texts(d->FileList);
                    // After the failure the list's first entry is "../", the way back. The current
                    // directory should be unchanged.
                    report += "list=" + (texts.empty() ? std::string() : texts[0]) + " ";
                    report += Cwd() == Tmp.Dir() ? "cwd-kept " : "cwd-moved ";
                    // Enter on "../" should bring the dialog back to the temporary directory.
                    b.PushKey(kbEnter);  // ".." again
                })
                .Then([&](THeadlessBackend& b) {
                    report += d->Directory == Tmp.Dir() ? "back" : "lost";
                    b.PushKey(kbEsc);
                });
            ExecOnDesktop(d);
            Destroy(d);
            std::fputs(report.c_str(), stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "message list=\\.\\./ cwd-kept back");
}

}  // namespace
