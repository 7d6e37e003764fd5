// Screen tests of the program's change-directory dialog, each in a fresh temporary
// directory.
#include "dialogs/klx_chdir_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/file_dialog_commands.h"
#include "dialogs/tracking_scroll_bar.h"
#include "dialogs/word_input_line.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/file/dir_list_box.h"
#include "framework/testing/app_fixture.h"
#include "framework/testing/ordinary_user.h"
#include "framework/testing/temp_directory.h"
#include "framework/views/desktop.h"

namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// Returns the process's current directory as GetCurDir reports it, or "?" when that call fails, so
// a failed query shows up as a mismatch. The tests compare it with A + "/", so the reported
// directory ends with a slash.
std::string Cwd()
{
    std::string dir;
    return GetCurDir(dir) ? dir : std::string("?");
}

// The names of the subdirectories the tree shows below its current entry.
V Children(TDirListBox* tree)
{
    // Assumes that the entries after the current one, up to Range, are its subdirectories, as the
    // tree lists them directly below it.
    V names;
    for (int i = tree->Cur + 1; i < tree->Range; ++i) {
        const std::string text = tree->GetText(i, 255);
        // Each entry's text has tree graphics before the name, and keeping only what follows the
        // last '\xC4' byte leaves the bare name. Without such a byte, find_last_of gives npos,
        // npos + 1 wraps to 0, and the whole text is kept.
        names.push_back(text.substr(text.find_last_of('\xC4') + 1));
    }
    return names;
}

// Members are built in the order they are declared: the temporary directory first, then the
// screen, then the application. They are destroyed in reverse, so the directory outlives the
// dialog.
class KlxChDirDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A has no trailing slash, matching how the dialog's name line shows a directory.
        A = Tmp.Dir() + "a";
        // The three children are an existing name ("da"), an empty directory ("leer") and a
        // directory holding a file ("voll"), which cannot be removed.
        Tmp.Directory("a/da");
        Tmp.Directory("a/leer");
        Tmp.Directory("a/voll");
        Tmp.File("a/voll/drin.txt");
        // Making A current lets every dialog open with its tree and name line on A.
        ASSERT_EQ(SetCurDir(A), 0);
    }

    TTempDirectory Tmp;
    TTestScreen Screen;
    TShownApplication App;
    // Declared after Screen, so it binds to an already built backend.
    THeadlessBackend& Backend = Screen.Backend;
    std::string A;  // the current directory at the start, without trailing "/"
};

TEST_F(KlxChDirDialogTest, LayoutHasTheAddedButtons)
{
    // cdHelpButton adds the seventh button, "Hilfe". The tests built with cdNormal expect no help
    // button.
    auto* d = new TKlxChDirDialog(cdHelpButton, 0);
    TProgram::DeskTop->Insert(d);
    // Running the event loop once lets the desktop place and draw the dialog before its bounds and
    // the screen are read.
    Pump(App);
    EXPECT_EQ(d->GetBounds(), TRect(14, 2, 65, 20));  // 51 x 18, centred in the 80 x 23 desktop
    EXPECT_EQ(d->Title, "Verzeichnis wechseln");
    EXPECT_NE(dynamic_cast<TWordInputLine*>(d->DirInput), nullptr);
    EXPECT_EQ(d->DirInput->GetBounds(), TRect(3, 3, 30, 4));
    EXPECT_EQ(d->DirInput->MaxLen, 68);
    EXPECT_EQ(d->DirList->GetBounds(), TRect(3, 6, 32, 16));
    ASSERT_NE(dynamic_cast<TTrackingScrollBar*>(d->DirList->VScrollBar), nullptr);
    EXPECT_EQ(d->DirList->VScrollBar->GetBounds(), TRect(32, 6, 33, 16));
    // The name line starts out showing the current directory, without a trailing slash.
    EXPECT_EQ(d->DirInput->Data, A);
    EXPECT_TRUE(d->DirInput->GetState(sfFocused));

    struct Button {
        std::string Title;
        uint16_t Command;
    };
    // The buttons are listed top to bottom, the order the dialog's layout places them in.
    const std::vector<Button> expected = {
        {"O~K~", cmOK},           {"~A~bbruch", cmCancel},      {"~W~echsel", cmChangeDir},
        {"~Z~ur\x81" "ck", cmRevert}, {"~E~rstellen", cmDirCreate}, {"~L~\x94schen", cmDirDelete},
        {"Hilfe", cmHelp},
    };
    std::vector<TButton*> buttons;
    // ForEach's visiting order is reversed by inserting each button at the front. The resulting
    // list then runs top to bottom, as the position check below confirms.
    d->ForEach([&](TView* v) {
        if (auto* b = dynamic_cast<TButton*>(v)) buttons.insert(buttons.begin(), b);
    });
    ASSERT_EQ(buttons.size(), expected.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The buttons are two rows apart from row 3: OK at 3, Erstellen (i = 4) at 11, Hilfe (i =
        // 6) at 15. Each is 2 rows tall and 13 columns wide, from 35 to 48.
        const int y = 3 + 2 * static_cast<int>(i);
        EXPECT_EQ(buttons[i]->Title, expected[i].Title);
        EXPECT_EQ(buttons[i]->Command, expected[i].Command) << expected[i].Title;
        EXPECT_EQ(buttons[i]->GetBounds(), TRect(35, y, 48, y + 2)) << expected[i].Title;
        // Only OK is the default button.
        EXPECT_EQ(buttons[i]->AmDefault, i == 0) << expected[i].Title;
    }
    // The dialog's own OkButton and ChDirButton pointers must name the first and third buttons.
    EXPECT_EQ(d->OkButton, buttons[0]);
    EXPECT_EQ(d->ChDirButton, buttons[2]);
    // On the screen: the labels and a button text.
    const TPoint origin = d->MakeGlobal({0, 0});
    EXPECT_NE(ScreenText(origin.X, origin.Y + 2, 20).find("Verz. Name"), std::string::npos);
    EXPECT_NE(ScreenText(origin.X, origin.Y + 5, 20).find("Baum"), std::string::npos);
    EXPECT_NE(ScreenText(origin.X + 35, origin.Y + 11, 13).find("Erstellen"), std::string::npos);
    Destroy(d);
}

TEST_F(KlxChDirDialogTest, CreatingADirectoryAndItsFailures)
{
    struct Case {
        const char* Name;
        bool Drives;     // with the drives entry focused
        bool Created;
    };
    // "da" exists already, so creating it fails. "" fails with the same message. "neu2" is tried
    // with the drives entry focused, which names no directory.
    const Case cases[] = {
        {"neu", false, true},
        {"da", false, false},     // exists already
        {"a;b", false, false},    // a name the file dialog would refuse
        {"", false, false},
        {"neu2", true, false},    // the drives entry has no directory
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // cdNormal leaves out the help button.
        auto* d = new TKlxChDirDialog(cdNormal, 0);
        TDirListBox* tree = d->DirList;
        // This is what the input box's label and, afterwards, the name line show: the focused
        // entry's directory, or the drives entry's text.
        const std::string target = c.Drives ? "Laufwerke" : A;
        TInputScript script(Backend);
        // Alt+B focuses the tree through its "~B~aum" label. Home then moves to the first entry,
        // the drives entry.
        script.Keys({kbAltB});
        if (c.Drives) script.Keys({kbHome});
        // Alt+E presses "~E~rstellen" and opens the input box.
        script.Keys({kbAltE})
            .Then([&](THeadlessBackend& b) {
                EXPECT_TRUE(ScreenContains("Verzeichnis erstellen"));
                EXPECT_TRUE(ScreenContains("Erstelle " + target + "/")) << ScreenDump();
                // 14 characters, one more than NewNameLength, to show that the line stops at 13.
                b.PushText(std::string(14, 'x'));  // one more than the line takes
            })
            .Then([&](THeadlessBackend& b) {
                // The line holds at most 13 characters.
                EXPECT_TRUE(ScreenContains(std::string(13, 'x')));
                EXPECT_FALSE(ScreenContains(std::string(14, 'x')));
                // The trailing carriage return confirms the input box with the name.
                b.PushText(std::string("\x19") + c.Name + "\r");
            });
        // Only the failing cases show the error box, and Enter closes it.
        if (!c.Created) {
            script.Then([&](THeadlessBackend& b) {
                EXPECT_TRUE(ScreenContains("Verzeichnis konnte nicht angelegt")) << ScreenDump();
                b.PushKey(kbEnter);
            });
        }
        // After the box is gone, the name line shows the entry's directory and the tree has the
        // focus. For a directory entry, the tree is back on A and lists its children sorted, with
        // "neu" between "leer" and "voll" when it was created.
        script.Then([&](THeadlessBackend& b) {
            EXPECT_FALSE(ScreenContains("nicht angelegt"));
            EXPECT_EQ(d->DirInput->Data, target);
            EXPECT_TRUE(tree->GetState(sfFocused));
            if (!c.Drives) {
                EXPECT_EQ(tree->Entry(tree->Cur)->Directory, A);
                EXPECT_EQ(Children(tree), c.Created ? (V{"da", "leer", "neu", "voll"}) : (V{"da", "leer", "voll"}));
            }
            b.PushKey(kbEsc);
        });
        // Esc ends the dialog with cmCancel.
        EXPECT_EQ(ExecOnDesktop(d), cmCancel);
        // Nothing left means every step of the script ran.
        EXPECT_EQ(script.Left(), 0u);
        Destroy(d);
        // Only the "neu" case leaves a/neu behind. Removing it after each case keeps the tree the
        // same for the next one; fs::remove on a missing path just returns false.
        EXPECT_EQ(fs::is_directory(Tmp.Path() / "a" / "neu"), c.Created);
        fs::remove(Tmp.Path() / "a" / "neu");
    }
    // A refused name leaves no directory. Neither does the drives case create one named after the
    // entry's text in the current directory.
    EXPECT_FALSE(fs::exists(Tmp.Path() / "a" / "a;b"));
    EXPECT_FALSE(fs::exists("Laufwerke"));
}

TEST_F(KlxChDirDialogTest, DeletingADirectoryAsksAndShowsItsParentOrItself)
{
    struct Case {
        const char* Name;
        uint16_t Answer;
        bool Fails;
        bool Gone;
    };
    // "voll" answered with Alt+N stays. Answered Yes, it fails because it still holds drin.txt.
    // "leer" stays on Esc and is removed on Yes.
    const Case cases[] = {
        {"voll", kbAltN, false, false},
        {"voll", kbEnter, true, false},  // still holds a file
        {"leer", kbEsc, false, false},
        {"leer", kbEnter, false, true},
    };
    for (const Case& c : cases) {
        // The key code is part of the trace because each name appears in two cases.
        SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Answer));
        auto* d = new TKlxChDirDialog(cdNormal, 0);
        TDirListBox* tree = d->DirList;
        // The question names the full path, so the test looks for this string on the screen.
        const std::string dir = A + "/" + c.Name;
        TInputScript script(Backend);
        script.Keys({kbAltB})
            .Then([&](THeadlessBackend& b) {
                // Focus the entry by its place among the children.
                const V children = Children(tree);
                // This is the child's index among the entries below A. From A's entry, at + 1
                // presses of Down reach it, since the children follow A directly.
                const auto at = std::find(children.begin(), children.end(), c.Name) - children.begin();
                for (long i = 0; i <= at; ++i) b.PushKey(kbDown);
                // Alt+L presses "~L~öschen".
                b.PushKey(kbAltL);
            })
            .Then([&](THeadlessBackend& b) {
                EXPECT_TRUE(ScreenContains(dir)) << ScreenDump();
                EXPECT_TRUE(ScreenContains("wirklich l\x94schen?"));
                b.PushKey(c.Answer);
            });
        if (c.Fails) {
            script.Then([&](THeadlessBackend& b) {
                EXPECT_TRUE(ScreenContains("Verzeichnis konnte nicht gel\x94scht")) << ScreenDump();
                EXPECT_TRUE(ScreenContains("Ist es evtl. nicht leer??"));
                b.PushKey(kbEnter);
            });
        }
        script.Then([&](THeadlessBackend& b) {
            // After a removal, the tree and name line fall back to the parent A. Otherwise they
            // show the directory itself.
            const std::string shown = c.Gone ? A : dir;
            EXPECT_EQ(tree->Entry(tree->Cur)->Directory, shown);
            EXPECT_EQ(d->DirInput->Data, shown);
            EXPECT_TRUE(tree->GetState(sfFocused));
            b.PushKey(kbEsc);
        });
        EXPECT_EQ(ExecOnDesktop(d), cmCancel);
        EXPECT_EQ(script.Left(), 0u);
        Destroy(d);
        // The directory still exists unless this case removed it.
        EXPECT_EQ(fs::exists(Tmp.Path() / "a" / c.Name), !c.Gone);
    }
}

TEST_F(KlxChDirDialogTest, OkChangesTheDirectoryAndCancelDoesNot)
{
    // Alt+A presses Abbruch and Alt+K presses OK. Both are tried on the same navigation.
    for (const uint16_t key : {kbAltA, kbAltK}) {
        auto* d = new TKlxChDirDialog(cdNormal, 0);
        TInputScript script(Backend);
        // Down moves to the first child, "da". Enter shows it in the name line without closing the
        // dialog.
        script.Keys({kbAltB, kbDown, kbEnter})  // shows "da"
            .Then([&](THeadlessBackend& b) {
                EXPECT_EQ(d->DirInput->Data, A + "/da");
                b.PushKey(key);
            });
        const uint16_t result = ExecOnDesktop(d);
        EXPECT_EQ(script.Left(), 0u);
        Destroy(d);
        // Cancel keeps A current. OK makes the shown directory current.
        if (key == kbAltA) {
            EXPECT_EQ(result, cmCancel);
            EXPECT_EQ(Cwd(), A + "/");
        } else {
            EXPECT_EQ(result, cmOK);
            EXPECT_EQ(Cwd(), A + "/da/");
        }
    }
}

TEST_F(KlxChDirDialogTest, LongNamesAreKeptWhole)
{
    // 120 'z's sort after "da", "leer" and "voll", so Ctrl+PgDn reaches this entry.
    const std::string name = std::string(120, 'z');  // the last child
    Tmp.Directory("a/" + name);
    auto* d = new TKlxChDirDialog(cdNormal, 0);
    TDirListBox* tree = d->DirList;
    TInputScript script(Backend);
    script.Keys({kbAltB, kbCtrlPgDn, kbEnter})
        .Then([&](THeadlessBackend& b) {
            EXPECT_EQ(tree->Entry(tree->Cur)->Directory, A + "/" + name);
            EXPECT_EQ(d->DirInput->Data, A + "/" + name);
            // The tree shows what fits of the name.
            const TPoint g = tree->MakeGlobal({1, tree->Cur});
            // The row, from column 1 across the tree's width less one, is filled up to its last
            // column with the name. The entry's Directory still holds all 120 characters.
            EXPECT_EQ(ScreenText(g.X, g.Y, tree->Size.X - 1).back(), 'z');
            b.PushKey(kbAltK);
        });
    EXPECT_EQ(ExecOnDesktop(d), cmOK);
    EXPECT_EQ(script.Left(), 0u);
    Destroy(d);
    // OK makes the full-length directory current, not the cut text shown in the tree.
    EXPECT_EQ(Cwd(), A + "/" + name + "/");
}

// For an ordinary user a directory without permissions can be neither read nor made
// current: the tree says so and shows it without subdirectories, accepting it says
// "Ungültiges Verzeichnis!", and the dialog stays usable. Run in a child that gave up root.
TEST_F(KlxChDirDialogTest, AnUnreadableDirectoryIsReported)
{
    Tmp.Directory("a/zu/innen");
    // Mode 0 takes every permission from a/zu. Root would still get in, which is why the checks
    // run in a child that has given up root.
    ASSERT_EQ(chmod((Tmp.Path() / "a/zu").c_str(), 0), 0);
    EXPECT_EXIT(
        {
            BecomeOrdinaryUser();
            auto* d = new TKlxChDirDialog(cdNormal, 0);
            TDirListBox* tree = d->DirList;
            std::string report;
            TInputScript script(Backend);
            script.Keys({kbAltB, kbCtrlPgDn, kbEnter})  // "zu", the last child
                .Then([&](THeadlessBackend& b) {
                    // EXPECT_EXIT runs the block in a child process, so each check appends a word
                    // to report. The report goes to stderr, where the expected text is matched.
                    report += ScreenContains("Verzeichnis kann nicht") ? "message " : "no-message ";
                    b.PushKey(kbEnter);
                })
                .Then([&](THeadlessBackend& b) {
                    // "zu" must be current and the last entry, meaning its subdirectory "innen" is
                    // not listed below it.
                    report += tree->Entry(tree->Cur)->Directory == A + "/zu" && tree->Cur == tree->Range - 1
                                  ? "tree "
                                  : "no-tree ";
                    b.PushKey(kbAltK);
                })
                .Then([&](THeadlessBackend& b) {
                    report += ScreenContains("Ung\x81ltiges Verzeichnis!") ? "invalid " : "no-invalid ";
                    b.PushKey(kbEnter);
                    // Enter closes the invalid-directory message. Alt+A then cancels, so the
                    // current directory should stay A.
                    b.PushKey(kbAltA);
                });
            const uint16_t result = ExecOnDesktop(d);
            Destroy(d);
            report += result == cmCancel && Cwd() == A + "/" ? "kept" : "moved";
            std::fputs(report.c_str(), stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "message tree invalid kept");
}

}  // namespace
