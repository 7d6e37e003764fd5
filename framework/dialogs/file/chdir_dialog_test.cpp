// Screen tests of the standard change-directory dialog and its directory tree, each in a
// fresh temporary directory.
#include "framework/dialogs/file/chdir_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/dialogs/button.h"
#include "framework/dialogs/file/dir_list_box.h"
#include "framework/dialogs/input_line.h"
#include "framework/testing/app_fixture.h"
#include "framework/testing/ordinary_user.h"
#include "framework/testing/temp_directory.h"
#include "framework/views/desktop.h"

namespace {

using V = std::vector<std::string>;

// Connectors set before each tree line's name. kPath is a line on the way down. kFirst, kMiddle
// and kLast are the first, middle and last of several subdirectories. kEnd closes the tree at that
// line.
const std::string kPath = "\xC0\xC4\xC2";   // └─┬
const std::string kFirst = "\xC0\xC2\xC4";  // └┬─
const std::string kMiddle = " \xC3\xC4";    //  ├─
const std::string kLast = " \xC0\xC4";      //  └─
const std::string kEnd = "\xC0\xC4\xC4";    // └──

V Texts(TDirListBox* tree)
{
    V texts;
    // Width 255, so no line is cut short.
    for (int i = 0; i < tree->Range; ++i) texts.push_back(tree->GetText(i, 255));
    return texts;
}

// The lines of the tree down to dir (an absolute path without trailing "/"): the drives
// entry, the root and one line per part, each indented two more; the last part's line
// uses last (kPath while subdirectories follow).
V PathLines(const std::string& dir, const std::string& last)
{
    // Trace for PathLines("/a/b", kEnd): "Laufwerke", kPath + "/", "  " + kPath + "a", "    " +
    // kEnd + "b".
    V lines{"Laufwerke", (dir == "/" ? last : kPath) + "/"};
    std::string indent = "  ";
    size_t start = 1;
    while (start < dir.size()) {
        size_t slash = dir.find('/', start);
        // The last part has no slash after it, so it runs to the end of dir.
        if (slash == std::string::npos) slash = dir.size();
        lines.push_back(indent + (slash == dir.size() ? last : kPath) + dir.substr(start, slash - start));
        indent += "  ";
        start = slash + 1;
    }
    return lines;
}

std::string Cwd()
{
    std::string dir;
    // "?" never equals a real path, so a failed lookup makes the comparison fail.
    return GetCurDir(dir) ? dir : std::string("?");
}

class ChDirDialogTest : public ::testing::Test {
protected:
    // Three visible subdirectories, a dot-prefixed one and a file. The expected trees list only x,
    // Y and zz.
    void SetUp() override
    {
        A = Tmp.Dir() + "a";
        Tmp.Directory("a/x");
        Tmp.Directory("a/Y");
        Tmp.Directory("a/zz");
        Tmp.Directory("a/.versteckt");
        Tmp.File("a/datei.txt");
        // Stops the test if the start directory cannot be set, since every expectation is relative
        // to A.
        ASSERT_EQ(SetCurDir(A), 0);
    }

    TTempDirectory Tmp;
    TTestScreen Screen;
    TShownApplication App;
    THeadlessBackend& Backend = Screen.Backend;
    std::string A;  // the current directory at the start, without trailing "/"
};

TEST_F(ChDirDialogTest, TreeShowsThePathAndTheSubdirectories)
{
    auto* d = new TChDirDialog(cdNormal, 0);
    TProgram::DeskTop->Insert(d);
    Pump(App);
    TDirListBox* tree = d->DirList;
    V expected = PathLines(A, kPath);
    // The last path line ends with "a", a single character. Removing the connector and that
    // character leaves the line's indent, and two more give the indent of its children.
    const std::string indent(expected.back().size() - kPath.size() - 1 + 2, ' ');
    expected.push_back(indent + kFirst + "x");
    expected.push_back(indent + kMiddle + "Y");
    expected.push_back(indent + kLast + "zz");
    EXPECT_EQ(Texts(tree), expected);
    // The shown directory's line comes right before its three subdirectories.
    EXPECT_EQ(tree->Cur, tree->Range - 4);
    EXPECT_EQ(tree->Focused, tree->Cur);
    EXPECT_EQ(tree->Entry(tree->Cur)->Directory, A);
    EXPECT_EQ(tree->Entry(tree->Range - 1)->Directory, A + "/zz");
    EXPECT_EQ(tree->Entry(1)->Directory, "/");
    EXPECT_EQ(d->DirInput->Data, A);
    EXPECT_TRUE(d->DirInput->GetState(sfFocused));

    // On the screen: the tree's rows with the shown directory's row marked as selected.
    for (int i = 0; i < tree->Range; ++i) {
        const TPoint g = tree->MakeGlobal({1, i});
        EXPECT_EQ(ScreenText(g.X, g.Y, static_cast<int>(expected[i].size())), expected[i]) << i;
    }
    const TPoint cur = tree->MakeGlobal({1, tree->Cur});
    const TPoint other = tree->MakeGlobal({1, tree->Cur + 1});
    EXPECT_EQ(ScreenAttr(cur.X, cur.Y), static_cast<uint8_t>(TProgram::DefaultPalette(apColor)[58]));
    EXPECT_EQ(ScreenAttr(other.X, other.Y), static_cast<uint8_t>(TProgram::DefaultPalette(apColor)[56]));

    // A directory without subdirectories closes the tree at its own line; a single
    // subdirectory is both first and last.
    tree->NewDirectory(A + "/zz");
    EXPECT_EQ(Texts(tree), PathLines(A + "/zz", kEnd));
    Tmp.Directory("a/zz/nur");
    // A trailing slash is accepted and kept in Dir.
    tree->NewDirectory(A + "/zz/");
    V single = PathLines(A + "/zz", kPath);
    // "zz" is two characters, so size minus connector minus 2 is the zz line's indent, plus 2 for
    // its child.
    single.push_back(std::string(single.back().size() - kPath.size() - 2 + 2, ' ') + kEnd + "nur");
    EXPECT_EQ(Texts(tree), single);
    EXPECT_EQ(tree->Dir, A + "/zz/");
    Destroy(d);
}

TEST_F(ChDirDialogTest, EnterAndDoubleClickChangeTheTreeAndTheDrivesEntryListsTheRoot)
{
    auto* d = new TChDirDialog(cdNormal, 0);
    TDirListBox* tree = d->DirList;
    TInputScript script(Backend);
    // Alt+B focuses the tree through its label, and Down moves from the current line to x.
    script.Keys({kbAltB, kbDown})
        .Then([&](THeadlessBackend& b) {
            // While the tree has the focus, Enter presses the change button.
            EXPECT_TRUE(d->ChDirButton->AmDefault);
            EXPECT_FALSE(d->OkButton->AmDefault);
            b.PushKey(kbEnter);
        })
        .Then([&](THeadlessBackend& b) {
            EXPECT_EQ(tree->Dir, A + "/x/");
            EXPECT_EQ(d->DirInput->Data, A + "/x");
            EXPECT_EQ(Texts(tree), PathLines(A + "/x", kEnd));
            EXPECT_TRUE(tree->GetState(sfFocused));
            b.PushKey(kbHome);
            b.PushKey(kbEnter);
        })
        .Then([&](THeadlessBackend&) {
            EXPECT_EQ(Texts(tree), (V{"Laufwerke", kLast + "/"}));
            EXPECT_EQ(tree->Cur, 1);
            EXPECT_EQ(tree->Focused, 1);
            EXPECT_EQ(d->DirInput->Data, "Laufwerke");
            const TPoint g = tree->MakeGlobal({2, 1});
            // Two press-and-release pairs on the root line make a double-click that enters the
            // root.
            Backend.PushMouse(evMouseDown, g);
            Backend.PushMouse(evMouseUp, g);
            Backend.PushMouse(evMouseDown, g);
            Backend.PushMouse(evMouseUp, g);
        })
        .Then([&](THeadlessBackend& b) {
            const V texts = Texts(tree);
            ASSERT_GE(texts.size(), 3u);
            EXPECT_EQ(texts[1], kPath + "/");
            EXPECT_EQ(tree->Cur, 1);
            EXPECT_NE(std::find(texts.begin(), texts.end(), "  " + kMiddle + "tmp"), texts.end());
            EXPECT_EQ(d->DirInput->Data, "/");
            // Alt+Z presses the revert button.
            b.PushKey(kbAltZ);  // revert
        })
        .Then([&](THeadlessBackend& b) {
            EXPECT_EQ(tree->Dir, A + "/");
            EXPECT_EQ(d->DirInput->Data, A);
            b.PushKey(kbEsc);
        });
    EXPECT_EQ(ExecOnDesktop(d), cmCancel);
    EXPECT_EQ(script.Left(), 0u);
    // Walking the tree and cancelling leaves the current directory as it was.
    EXPECT_EQ(Cwd(), A + "/");
    Destroy(d);
}

TEST_F(ChDirDialogTest, OkMakesTheNamedDirectoryCurrentOrComplains)
{
    auto* d = new TChDirDialog(cdHelpButton, 0);
    TInputScript script(Backend);
    script.Text("\x19" "fehlt\r")
        .Then([&](THeadlessBackend& b) {
            EXPECT_TRUE(ScreenContains("Ung\x81ltiges Verzeichnis!"));
            // Enter closes the message box. The dialog must still be modal, with the directory
            // unchanged.
            b.PushKey(kbEnter);
        })
        .Then([&](THeadlessBackend& b) {
            EXPECT_TRUE(d->GetState(sfModal));
            EXPECT_EQ(Cwd(), A + "/");
            // A relative name with ".." is accepted once it is expanded.
            b.PushText("\x19" "zz/../Y/\r");
        });
    EXPECT_EQ(ExecOnDesktop(d), cmOK);
    EXPECT_EQ(script.Left(), 0u);
    EXPECT_EQ(Cwd(), A + "/Y/");
    Destroy(d);
}

// A directory whose name code page 850 cannot show is in the tree with replacement glyphs,
// its last line closed right, and the dialog enters it by the name behind what it shows.
TEST_F(ChDirDialogTest, ADirectoryNamedInCharactersCp850LacksCanBeEntered)
{
    Tmp.Directory("a/zz/\xE6\x97\xA5\xE6\x9C\xAC");  // 日本
    auto* d = new TChDirDialog(cdNormal, 0);
    TProgram::DeskTop->Insert(d);
    Pump(App);
    d->DirList->NewDirectory(A + "/zz/");
    V expected = PathLines(A + "/zz", kPath);
    expected.push_back(std::string(expected.back().size() - kPath.size() - 2 + 2, ' ') + kEnd + "\xFE\xFE");
    EXPECT_EQ(Texts(d->DirList), expected);
    Destroy(d);

    // Started in zz, so the new tree's last line is the subdirectory with the unshowable name.
    ASSERT_EQ(SetCurDir(A + "/zz"), 0);
    auto* ok = new TChDirDialog(cdNormal, 0);
    TInputScript script(Backend);
    script.Then([&](THeadlessBackend& b) {
        ok->DirList->Select();
        ok->DirList->FocusItem(ok->DirList->Range - 1);
        b.PushText("\r");  // Wechsel: the tree and the name line show it
    });
    script.Then([&](THeadlessBackend& b) {
        EXPECT_EQ(ok->DirInput->Data, A + "/zz/\xFE\xFE");
        // With the tree focused, Enter would press the change button, so OK is sent as a command.
        b.PushEvent(TEvent::Message(evCommand, cmOK));
    });
    EXPECT_EQ(ExecOnDesktop(ok), cmOK);
    // The system name is reached even though the name line showed replacement glyphs.
    EXPECT_EQ(Cwd(), A + "/zz/\xE6\x97\xA5\xE6\x9C\xAC/");
    Destroy(ok);
}

TEST_F(ChDirDialogTest, LayoutIsTheClassicOne)
{
    // cdNoLoadDir leaves the tree unloaded, so only the layout is checked.
    auto* d = new TChDirDialog(cdHelpButton | cdNoLoadDir, 7);
    TProgram::DeskTop->Insert(d);
    EXPECT_EQ(d->Size, (TPoint{48, 18}));
    EXPECT_EQ(d->Title, "Verzeichnis wechseln");
    EXPECT_EQ(d->DirInput->GetBounds(), TRect(3, 3, 30, 4));
    EXPECT_EQ(d->DirInput->MaxLen, 68);
    EXPECT_EQ(d->DirList->GetBounds(), TRect(3, 6, 32, 16));
    EXPECT_EQ(d->DirList->Range, 0);  // not loaded
    V titles;
    std::vector<TRect> bounds;
    d->ForEach([&](TView* v) {
        if (auto* b = dynamic_cast<TButton*>(v)) {
            // Inserting at the front reverses ForEach's order, so the lists come out in insertion
            // order.
            titles.insert(titles.begin(), b->Title);
            bounds.insert(bounds.begin(), b->GetBounds());
        }
    });
    EXPECT_EQ(titles, (V{"O~K~", "~W~echsel", "~Z~ur\x81" "ck", "Hilfe"}));
    EXPECT_EQ(bounds, (std::vector<TRect>{{35, 6, 45, 8}, {35, 9, 45, 11}, {35, 12, 45, 14}, {35, 15, 45, 17}}));
    EXPECT_EQ(d->DataSize(), 0u);
    Destroy(d);
}

}  // namespace
