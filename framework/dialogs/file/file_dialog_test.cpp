// Screen tests of the standard file dialog, each in a fresh temporary directory.
#include "framework/dialogs/file/file_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/format_str.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/file/file_info_pane.h"
#include "framework/dialogs/file/file_list.h"
#include "framework/dialogs/history.h"
#include "framework/dialogs/input_line.h"
#include "framework/dialogs/label.h"
#include "framework/testing/app_fixture.h"
#include "framework/testing/ordinary_user.h"
#include "framework/testing/temp_directory.h"
#include "framework/views/desktop.h"
#include "framework/views/scroll_bar.h"

namespace {

using V = std::vector<std::string>;

// Collects the text of every item from 0 to Range - 1, each cut at 255 characters.
V Texts(TFileList* list)
{
    V texts;
    for (int i = 0; i < list->Range; ++i) texts.push_back(list->GetText(i, 255));
    return texts;
}

template <class T>
T* Find(TGroup* g)
{
    // FirstThat hands back the first subview, front to back, for which the predicate holds. The
    // second cast only gives it the type T.
    return dynamic_cast<T*>(g->FirstThat([](TView* v) { return dynamic_cast<T*>(v) != nullptr; }));
}

std::string Row(const TView* v, int y)
{
    // Reads the v->Size.X screen cells of row y of the view, in global coordinates.
    const TPoint g = v->MakeGlobal({0, y});
    return ScreenText(g.X, g.Y, v->Size.X);
}

// The first cells of a list item's text, as shown (item in the first column at row y).
std::string ListCell(const TView* list, int column, int y, int n)
{
    // Columns start 16 cells apart, so column 1 at row 0 is read from x 17 of the list.
    const TPoint g = list->MakeGlobal({column * 16 + 1, y});
    return ScreenText(g.X, g.Y, n);
}

class FileDialogTest : public ::testing::Test {
protected:
    // The temporary directory goes last, after the application, and puts the current
    // directory back.
    TTempDirectory Tmp;
    TTestScreen Screen;
    TShownApplication App;
    THeadlessBackend& Backend = Screen.Backend;

    // A dialog shown modeless on the desktop (the desktop owns it).
    TFileDialog* Show(const std::string& wildCard, uint16_t options = fdOpenButton)
    {
        // Every dialog gets history 100 and the same title and name label. The desktop then owns
        // it, and each test removes it with Destroy.
        auto* d = new TFileDialog(wildCard, "\x99" "ffnen", "~N~ame", options, 100);
        TProgram::DeskTop->Insert(d);
        Pump(App);
        return d;
    }
    void Click(TPoint where, bool twice = false)
    {
        // Two down/up pairs in a row make a double click.
        for (int i = 0; i < (twice ? 2 : 1); ++i) {
            Backend.PushMouse(evMouseDown, where);
            Backend.PushMouse(evMouseUp, where);
        }
        Backend.AdvanceMs(1000);
    }
};

// Files matching the mask come first, sorted without regard to case, then every visible directory
// whatever the mask, then "../". Names starting with "." and the fifo are never listed.
TEST_F(FileDialogTest, ListsMatchingFilesThenDirectoriesThenTheParent)
{
    Tmp.File("b.txt");
    Tmp.File("A.TXT");
    Tmp.File("c.doc");
    Tmp.File("notiz");
    Tmp.File(".versteckt.txt");
    Tmp.Directory("zeta");
    Tmp.Directory("Alpha");
    Tmp.Directory(".git");
    ASSERT_EQ(mkfifo((Tmp.Path() / "rohr.txt").c_str(), 0644), 0);

    struct Case {
        const char* Mask;
        V Expected;
    };
    // The mask matches without regard to case, so "?.DOC" finds "c.doc". "x*" matches no file yet
    // still lists the directories and the parent.
    const Case cases[] = {
        {"*.txt", {"A.TXT", "b.txt", "Alpha/", "zeta/", "../"}},
        {"*.*", {"A.TXT", "b.txt", "c.doc", "notiz", "Alpha/", "zeta/", "../"}},
        {"?.DOC", {"c.doc", "Alpha/", "zeta/", "../"}},
        {"x*", {"Alpha/", "zeta/", "../"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mask);
        TFileDialog* d = Show(Tmp.Dir() + c.Mask);
        EXPECT_EQ(d->Directory, Tmp.Dir());
        EXPECT_EQ(d->WildCard, c.Mask);
        EXPECT_EQ(Texts(d->FileList), c.Expected);
        // The name line keeps the wildcard; the list shows its entries in rows.
        EXPECT_EQ(d->FileName->Data, c.Mask);
        for (size_t i = 0; i < c.Expected.size(); ++i)
            EXPECT_EQ(ListCell(d->FileList, 0, static_cast<int>(i), static_cast<int>(c.Expected[i].size())),
                      c.Expected[i]);
        auto* pane = Find<TFileInfoPane>(d);
        ASSERT_NE(pane, nullptr);
        // The pane's first row is a blank followed by Directory and the mask.
        EXPECT_EQ(Row(pane, 0).substr(0, Tmp.Dir().size() + 1 + strlen(c.Mask)), " " + Tmp.Dir() + c.Mask);
        Destroy(d);
    }

    // The root has no parent entry.
    TFileDialog* root = Show("/*.*");
    const V texts = Texts(root->FileList);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "../"), 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "tmp/"), 1);
    Destroy(root);
}

// A typed letter searches the file names from their start without regard to case, and the found
// entry goes into the name line. With Shift the search covers the directories instead, and a
// directory puts "name/" plus the mask into the line.
TEST_F(FileDialogTest, TypedNamesSearchFilesAndWithShiftDirectories)
{
    Tmp.File("alpha.txt");
    Tmp.File("Beta.txt");
    Tmp.File("gamma.txt");
    Tmp.Directory("Bilder");
    TFileDialog* d = Show(Tmp.Dir() + "*.*");
    ASSERT_EQ(Texts(d->FileList), (V{"alpha.txt", "Beta.txt", "gamma.txt", "Bilder/", "../"}));
    d->FileList->Select();
    Backend.PushText("b");
    Pump(App);
    // "Beta.txt" is item 1.
    EXPECT_EQ(d->FileList->Focused, 1);
    EXPECT_EQ(d->FileName->Data, "Beta.txt");
    Backend.PushKey(kbBack);
    Backend.PushKey(0x3042, kbLeftShift);  // Shift+B
    Pump(App);
    // "Bilder/" is item 3, after the three files.
    EXPECT_EQ(d->FileList->Focused, 3);
    EXPECT_EQ(d->FileName->Data, "Bilder/*.*");
    Destroy(d);
}

TEST_F(FileDialogTest, EnterAndDoubleClickChangeDirectoriesAndOpenFiles)
{
    Tmp.File("aussen.txt");
    Tmp.Directory("sub");
    Tmp.File("sub/innen.txt");
    auto* d = new TFileDialog(Tmp.Dir() + "*.*", "\x99" "ffnen", "~N~ame", fdOpenButton, 100);
    TInputScript script(Backend);
    // Tab moves to the list and Down focuses "sub/", item 1. Enter on a directory changes into it
    // and leaves the list selected.
    script.Keys({kbTab, kbDown})
        .Then([&](THeadlessBackend& b) {
            EXPECT_EQ(d->FileName->Data, "sub/*.*");
            b.PushKey(kbEnter);
        })
        .Then([&](THeadlessBackend&) {
            EXPECT_EQ(d->Directory, Tmp.Dir() + "sub/");
            EXPECT_EQ(Texts(d->FileList), (V{"innen.txt", "../"}));
            EXPECT_TRUE(d->FileList->GetState(sfSelected));
            EXPECT_EQ(ListCell(d->FileList, 0, 0, 9), "innen.txt");
            // In sub, row 1 holds "../", below "innen.txt".
            Click(d->FileList->MakeGlobal({3, 1}), true);  // ".."
        })
        .Then([&](THeadlessBackend&) {
            EXPECT_EQ(d->Directory, Tmp.Dir());
            EXPECT_EQ(Texts(d->FileList), (V{"aussen.txt", "sub/", "../"}));
            // A double click on a file broadcasts cmFileDoubleClicked, which the dialog turns into
            // cmOK.
            Click(d->FileList->MakeGlobal({3, 0}), true);  // "aussen.txt"
        });
    EXPECT_EQ(ExecOnDesktop(d), cmOK);
    // Every scripted step must have run.
    EXPECT_EQ(script.Left(), 0u);
    std::vector<char> rec(d->DataSize());
    d->GetData(rec.data());
    EXPECT_STREQ(rec.data(), (Tmp.Dir() + "aussen.txt").c_str());
    Destroy(d);
}

// Each name is typed in turn. Its message is checked and dismissed with Enter, and the dialog must
// still be modal, with Directory unchanged and the name line selected.
TEST_F(FileDialogTest, InvalidNamesAreReportedAndAValidOneEndsTheDialog)
{
    Tmp.Directory("da");
    auto* d = new TFileDialog(Tmp.Dir() + "*.txt", "\x99" "ffnen", "~N~ame", fdOpenButton, 100);
    struct Case {
        std::string Typed;
        std::vector<std::string> Message;  // parts of the message shown
    };
    // Characters such as ";" or brackets, or a plain name in a missing directory, give the file
    // message. A wildcard or a trailing "/" in a missing directory goes through CheckDirectory and
    // gives the directory message, which is checked in two parts.
    const Case cases[] = {
        {"a;b.txt", {"Ung\x81ltiger Dateiname!"}},
        {"x[1].txt", {"Ung\x81ltiger Dateiname!"}},
        {"fehlt/x.txt", {"Ung\x81ltiger Dateiname!"}},
        {"fehlt/*.txt", {"Ung\x81ltiger Datei-", "Verzeichnisname!"}},
        {"fehlt/", {"Ung\x81ltiger Datei-", "Verzeichnisname!"}},
    };
    TInputScript script(Backend);
    for (const Case& c : cases) {
        script.Text("\x19" + c.Typed + "\r").Then([&](THeadlessBackend& b) {
            SCOPED_TRACE(c.Typed);
            for (const std::string& part : c.Message) EXPECT_TRUE(ScreenContains(part)) << ScreenDump();
            b.PushKey(kbEnter);
        });
        script.Then([&](THeadlessBackend&) {
            EXPECT_TRUE(d->GetState(sfModal));
            EXPECT_EQ(d->Directory, Tmp.Dir());
            EXPECT_TRUE(d->FileName->GetState(sfSelected)) << c.Typed;
        });
    }
    // A directory name changes into it; a plain name gets the wildcard's extension.
    script.Text("\x19" "da\r").Then([&](THeadlessBackend&) {
        EXPECT_EQ(d->Directory, Tmp.Dir() + "da/");
        EXPECT_FALSE(ScreenContains("Ung\x81ltig"));
    });
    // Shift+Tab goes from the list back to the name line. Typed in "da", "neu" completes to
    // "da/neu.txt", and the open button ends the dialog with cmFileOpen.
    script.Keys({kbShiftTab}).Text("\x19" "neu\r");
    EXPECT_EQ(ExecOnDesktop(d), cmFileOpen);
    EXPECT_EQ(script.Left(), 0u);
    EXPECT_EQ(d->GetFileName(), Tmp.Dir() + "da/neu.txt");
    Destroy(d);
}

TEST_F(FileDialogTest, FileNamesAreCompletedFromDirectoryAndWildcard)
{
    Tmp.Directory("sub");
    // fdNoLoadDir leaves the list unread. Each case sets WildCard and the line directly, so only
    // GetFileName's completion is exercised.
    TFileDialog* d = Show(Tmp.Dir() + "*.txt", fdOKButton | fdNoLoadDir);
    struct Case {
        const char* WildCard;
        const char* Typed;
        std::string Expected;
    };
    const std::string dir = Tmp.Dir();
    // A name ending in "/" takes the wildcard, and a directory without one stays as it is. "*.*"
    // and "a?.c*" add only the extension's plain characters, or nothing when just "." is left.
    const Case cases[] = {
        {"*.txt", "brief", dir + "brief.txt"},
        {"*.txt", "brief.doc", dir + "brief.doc"},
        {"*.txt", "", dir + "*.txt"},
        {"*.txt", "b*", dir + "b*.txt"},
        {"*.txt", "sub", dir + "sub"},
        {"*.txt", "sub/", dir + "sub/*.txt"},
        {"*.txt", "sub/../x", dir + "x.txt"},
        {"*.txt", "/abs/y", "/abs/y.txt"},
        {"*.*", "Makefile", dir + "Makefile"},
        {"*.*", ".profile", dir + ".profile"},
        {"a?.c*", "z", dir + "z.c"},
    };
    for (const Case& c : cases) {
        d->WildCard = c.WildCard;
        d->FileName->Data = c.Typed;
        EXPECT_EQ(d->GetFileName(), c.Expected) << c.WildCard << " " << c.Typed;
    }
    Destroy(d);
}

TEST_F(FileDialogTest, SetDataAppliesAWildcardAndGetDataGivesTheFullName)
{
    Tmp.Directory("sub");
    Tmp.File("sub/x.doc");
    Tmp.File("sub/y.txt");
    TFileDialog* d = Show(Tmp.Dir() + "*.*");
    std::vector<char> rec(d->DataSize(), '\0');
    ASSERT_EQ(rec.size(), FileDialogRecSize);
    // A relative wildcard in the record is taken under Directory and applied at once, and SetData
    // then selects the name line.
    std::strcpy(rec.data(), "sub/*.doc");
    d->SetData(rec.data());
    EXPECT_EQ(d->Directory, Tmp.Dir() + "sub/");
    EXPECT_EQ(d->WildCard, "*.doc");
    EXPECT_EQ(Texts(d->FileList), (V{"x.doc", "../"}));
    EXPECT_TRUE(d->FileName->GetState(sfSelected));

    // A plain name keeps the directory, and GetData completes it with the mask's extension.
    std::strcpy(rec.data(), "brief");
    d->SetData(rec.data());
    EXPECT_EQ(d->Directory, Tmp.Dir() + "sub/");
    d->GetData(rec.data());
    EXPECT_STREQ(rec.data(), (Tmp.Dir() + "sub/brief.doc").c_str());
    Destroy(d);
}

// Names code page 850 cannot show are listed with replacement glyphs and still name their
// files: focused in the list, given by SetData, or typed back as shown (from the history)
// when just one entry is shown so. A shown name that names no entry, or several, is refused:
// no file is ever made under the name of the glyphs.
TEST_F(FileDialogTest, NamesShownWithReplacementGlyphsStillNameTheirFiles)
{
    const std::string japan = "\xE6\x97\xA5\xE6\x9C\xAC.txt";  // 日本.txt
    Tmp.File(japan);
    Tmp.File("\xFF.txt");  // no UTF-8
    TFileDialog* d = Show(Tmp.Dir() + "*.*", fdOKButton);
    // Each character code page 850 cannot show appears as one replacement glyph, in the list and
    // in the name line alike.
    EXPECT_EQ(Texts(d->FileList), (V{"\xFE.txt", "\xFE\xFE.txt", "../"}));
    // Focused in the list.
    d->FileList->Select();
    // Focusing the entry sets the name line and ShownSystemName, so GetFileName yields the real
    // name.
    d->FileList->FocusItem(1);
    EXPECT_EQ(d->FileName->Data, "\xFE\xFE.txt");
    EXPECT_EQ(d->GetFileName(), Tmp.Dir() + japan);
    // Given by SetData, and given back by GetData.
    std::vector<char> rec(d->DataSize(), '\0');
    std::strcpy(rec.data(), (Tmp.Dir() + japan).c_str());
    d->SetData(rec.data());
    // The line shows the display form of the full path.
    EXPECT_EQ(d->FileName->Data, Tmp.Dir() + "\xFE\xFE.txt");
    std::fill(rec.begin(), rec.end(), '\0');
    d->GetData(rec.data());
    EXPECT_STREQ(rec.data(), (Tmp.Dir() + japan).c_str());
    // Typed as shown, with nothing behind it: the one entry shown so.
    d->ShownSystemName.clear();
    d->FileName->Data = "\xFE\xFE.txt";
    std::string name;
    EXPECT_TRUE(d->SystemNameOfLine(name));
    EXPECT_EQ(name, japan);
    EXPECT_TRUE(d->Valid(cmFileOpen));
    // Two entries shown alike, or none: refused.
    Tmp.File("\xE4\xB8\xAD\xE5\x9B\xBD.txt");  // 中国.txt
    EXPECT_FALSE(d->SystemNameOfLine(name));
    // No entry is shown as "neu" followed by a glyph, so the text names nothing.
    d->FileName->Data = "neu\xFE.txt";
    EXPECT_FALSE(d->SystemNameOfLine(name));
    TInputScript script(Backend);
    script.Then([](THeadlessBackend& b) {
        EXPECT_TRUE(ScreenContains("Ung\x81ltiger Dateiname!"));
        b.PushKey(kbEnter);
    });
    // Valid refuses the name and shows the file message, and no file of the glyph's name appears.
    EXPECT_FALSE(d->Valid(cmFileOpen));
    EXPECT_EQ(script.Left(), 0u);
    EXPECT_FALSE(std::filesystem::exists(Tmp.Path() / "neu\xE2\x96\xA0.txt"));
    Destroy(d);
}

// For each option set, the titles must come in insertion order, each 3 rows below the last
// starting at y 3, and only the first is the default. Cancel is always there.
TEST_F(FileDialogTest, LayoutAndButtonsFollowTheOptions)
{
    struct Case {
        uint16_t Options;
        V Buttons;
    };
    const Case cases[] = {
        {fdOpenButton, {"~\x99~ffnen", "Abbruch"}},
        {fdOKButton | fdReplaceButton | fdClearButton | fdHelpButton,
         {"O~K~", "~E~rsetzen", "~L~\x94schen", "Abbruch", "Hilfe"}},
        {fdOpenButton | fdOKButton, {"~\x99~ffnen", "O~K~", "Abbruch"}},
        {0, {"Abbruch"}},
    };
    for (const Case& c : cases) {
        TFileDialog* d = Show(Tmp.Dir() + "*.*", c.Options | fdNoLoadDir);
        // ForEach runs front to back: the button inserted last comes first.
        std::vector<TButton*> buttons;
        d->ForEach([&](TView* v) {
            if (auto* b = dynamic_cast<TButton*>(v)) buttons.insert(buttons.begin(), b);
        });
        V titles;
        for (TButton* b : buttons) titles.push_back(b->Title);
        EXPECT_EQ(titles, c.Buttons) << c.Options;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const int y = 3 + 3 * static_cast<int>(i);
            EXPECT_EQ(buttons[i]->GetBounds(), TRect(35, y, 46, y + 2)) << buttons[i]->Title;
            EXPECT_EQ(buttons[i]->AmDefault, i == 0) << buttons[i]->Title;
        }
        Destroy(d);
    }

    TFileDialog* d = Show(Tmp.Dir() + "*.*", fdOpenButton);
    // A 49 x 19 dialog in the 80 x 23 desktop lands at x (80 - 49) / 2 = 15 and y (23 - 19) / 2 =
    // 2.
    EXPECT_EQ(d->GetBounds(), TRect(15, 2, 64, 21));  // centred in the 80 x 23 desktop
    EXPECT_EQ(d->FileName->GetBounds(), TRect(3, 3, 31, 4));
    EXPECT_EQ(d->FileName->MaxLen, 79);
    EXPECT_EQ(d->FileList->GetBounds(), TRect(3, 6, 34, 14));
    EXPECT_EQ(d->FileList->NumCols, 2);
    ASSERT_NE(d->FileList->VScrollBar, nullptr);
    EXPECT_EQ(d->FileList->VScrollBar->GetBounds(), TRect(3, 14, 34, 15));
    EXPECT_EQ(Find<THistory>(d)->GetBounds(), TRect(31, 3, 34, 4));
    EXPECT_EQ(Find<TFileInfoPane>(d)->GetBounds(), TRect(1, 16, 48, 18));
    // Labels, front to back: the files label, then the name label.
    EXPECT_EQ(Find<TLabel>(d)->Text, "~D~ateien");
    // Three plus the seven visible letters of "Dateien" give the right edge 10.
    EXPECT_EQ(Find<TLabel>(d)->GetBounds(), TRect(2, 5, 10, 6));
    EXPECT_NE(Row(d, 0).find(" \x99" "ffnen "), std::string::npos);
    EXPECT_NE(Row(d, 2).find("Name"), std::string::npos);
    // The whole word shows.
    EXPECT_EQ(Row(d, 5).substr(2, 9), " Dateien ");
    Destroy(d);
}

// Each row shows the name, the size (or "Katalog" for a directory), the date and the time. The
// long name is cut to fit.
TEST_F(FileDialogTest, InfoPaneShowsSizeDateAndTimeOfTheFocusedEntry)
{
    ASSERT_TRUE(SetModified(Tmp.File("brief.txt", std::string(1234, 'x')), 1998, 3, 5, 14, 7));
    const std::string longName = "ein_sehr_langer_dateiname_fuer_die_anzeige.txt";
    ASSERT_TRUE(SetModified(Tmp.File(longName, "1234567"), 2020, 1, 31, 23, 59));
    ASSERT_TRUE(SetModified(Tmp.Directory("ordner"), 2001, 12, 24, 9, 5));
    TFileDialog* d = Show(Tmp.Dir() + "*.*");
    ASSERT_EQ(Texts(d->FileList), (V{"brief.txt", longName, "ordner/", "../"}));
    auto* pane = Find<TFileInfoPane>(d);
    ASSERT_NE(pane, nullptr);
    // The pane spans columns 1 to 48 of the dialog, which is 47 cells.
    ASSERT_EQ(pane->Size.X, 47);

    struct Case {
        int Item;
        std::string Line;
    };
    const Case cases[] = {
        {0, " brief.txt    1234       5.M\x84r.1998  14:07"},
        // The name gives way so that size, date and time stay in the 47 columns.
        {1, " ein_sehr_langer_\x10 7         31.Jan.2020  23:59"},
        {2, " ordner       Katalog   24.Dez.2001   9:05"},
    };
    for (const Case& c : cases) {
        d->FileList->FocusItemNum(c.Item);
        Pump(App);
        std::string expected = c.Line;
        // Padding with blanks to the pane's width makes the comparison cover the whole row.
        expected.resize(47, ' ');
        EXPECT_EQ(Row(pane, 1), expected);
    }
    EXPECT_EQ(Row(pane, 0).substr(0, Tmp.Dir().size() + 4), " " + Tmp.Dir() + "*.*");
    // The pane's colour: the dialog's entry 30, application entry 61.
    const TPoint corner = pane->MakeGlobal({0, 0});
    // DefaultPalette is indexed from 0, so application entry 61 is index 60.
    EXPECT_EQ(ScreenAttr(corner.X, corner.Y), static_cast<uint8_t>(TProgram::DefaultPalette(apColor)[60]));
    Destroy(d);
}

TEST_F(FileDialogTest, LongNamesAndManyFilesWork)
{
    const std::string longName = std::string(200, 'l') + ".txt";
    Tmp.File(longName);
    for (int i = 0; i < 3000; ++i) Tmp.File(FormatStr("datei%04d.txt", {i}));
    auto* d = new TFileDialog(Tmp.Dir() + "*.txt", "\x99" "ffnen", "~N~ame", fdOpenButton, 100);
    // The 3000 numbered files plus the long name and "../" make 3002 entries, and the long name
    // sorts after all the "datei" names.
    ASSERT_EQ(d->FileList->Range, 3002);
    EXPECT_EQ(d->FileList->GetText(0, 255), "datei0000.txt");
    EXPECT_EQ(d->FileList->GetText(2999, 255), "datei2999.txt");
    EXPECT_EQ(d->FileList->GetText(3001, 255), "../");
    TInputScript script(Backend);
    // Ctrl+PgDn goes to the last entry, "../" at 3001, and Up to the long name at 3000. That name
    // is longer than NameLength, yet it stands whole in the name line.
    script.Keys({kbTab, kbCtrlPgDn, kbUp})
        .Then([&](THeadlessBackend& b) {
            EXPECT_EQ(d->FileList->Focused, 3000);
            EXPECT_EQ(d->FileName->Data, longName);
            // The list shows the start of the name at the top of the second column.
            EXPECT_EQ(ListCell(d->FileList, 1, 0, 14), std::string(14, 'l'));
            b.PushKey(kbEnter);
        });
    // Enter ends the dialog through the default open button with cmFileOpen, and the full
    // 204-character name comes back.
    EXPECT_EQ(ExecOnDesktop(d), cmFileOpen);
    EXPECT_EQ(d->GetFileName(), Tmp.Dir() + longName);
    Destroy(d);
}

// For an ordinary user a directory without permissions cannot be read: the list says so
// and keeps the way back. Run in a child that gave up root.
TEST_F(FileDialogTest, AnUnreadableDirectoryGivesAMessageAndTheParent)
{
    Tmp.Directory("zu");
    Tmp.File("zu/geheim.txt");
    ASSERT_EQ(chmod((Tmp.Path() / "zu").c_str(), 0), 0);
    // EXPECT_EXIT runs the block in a child process. The child writes whether the message was
    // seen, and the list's single entry, to stderr for the pattern to check; _Exit(0) ends it
    // without running destructors.
    EXPECT_EXIT(
        {
            BecomeOrdinaryUser();
            bool shown = false;
            TInputScript script(Backend);
            script.Then([&](THeadlessBackend& b) {
                // The message appears while the dialog is being constructed and reads the
                // directory. The script checks it, and Enter closes it.
                shown = ScreenContains("Verzeichnis kann nicht") && ScreenContains("werden!");
                b.PushKey(kbEnter);
            });
            auto* d = new TFileDialog(Tmp.Dir() + "zu/*.*", "\x99" "ffnen", "~N~ame", fdOpenButton, 100);
            const V texts = Texts(d->FileList);
            Destroy(d);
            std::fprintf(stderr, "shown=%d entries=%s", shown ? 1 : 0, texts.size() == 1 ? texts[0].c_str() : "?");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "shown=1 entries=\\.\\./");
}

}  // namespace
