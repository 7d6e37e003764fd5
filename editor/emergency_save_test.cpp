// Emergency saves of changed texts and finding them again: names beside the file or in the
// rescue folder, numbers instead of overwriting, the original untouched, and only the
// file's own copies of the user found again.
#include "editor/emergency_save.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/editor_globals.h"
#include "editor/file_text_editor.h"
#include "editor/testing/editor_globals_guard.h"
#include "editor/testing/hook_script.h"
#include "framework/system/directory.h"
#include "framework/testing/environment_variable.h"
#include "framework/testing/temp_directory.h"
#include "framework/views/group.h"

namespace {

class EmergencySaveTest : public ::testing::Test {
protected:
    TEditorGlobalsGuard globals;

    // Changing into the scratch directory is needed because untitled texts are saved into the
    // current directory, so their KLX-<pid>-<n>.SAV copies land where the test reads them.
    void SetUp() override { ASSERT_EQ(SetCurDir(Dir.Dir()), 0); }

    // Through the constructor a named text is expanded and loaded, a missing file being created
    // empty. Typed bytes go in at the cursor at the start, so "MARKE " on "Original\r\n" gives
    // "MARKE Original\r\n". An empty string types nothing and leaves the text unchanged.
    TFileTextEditor* Add(const std::string& name, const std::string& typed)
    {
        auto* editor = new TFileTextEditor(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, name);
        Root.Insert(editor);
        if (!typed.empty()) editor->InsertChars(typed, false);
        return editor;
    }
    static void SetModified(const std::string& path, time_t seconds)
    {
        // For utimensat the first entry is the access time and the second the modification time;
        // both are set, and FindEmergencySaves compares modification times.
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
    }
    // A copy as the program leaves one: readable by its owner alone.
    static void WriteCopy(const std::string& path, std::string_view text, time_t seconds)
    {
        ASSERT_TRUE(WriteWholeFile(path, text));
        // Written files may come out with a mode others can read, which FindEmergencySaves
        // refuses; 0600 makes the copy count.
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        SetModified(path, seconds);
    }
    static std::vector<std::string> Files(const std::vector<TFoundEmergencySave>& found)
    {
        std::vector<std::string> files;
        for (const TFoundEmergencySave& f : found) files.push_back(f.File);
        return files;
    }

    TTempDirectory Dir;
    // Declared after Dir, as members are built in order of declaration, so the rescue folder lies
    // inside the scratch directory.
    TEnvironmentVariable state{"XDG_STATE_HOME", (Dir / "state").c_str()};
    // It ends with "/", as RescueDirectory returns it, so a copy's path is Rescue plus its
    // RescueCopyName.
    const std::string Rescue = Dir / "state/klx/";
    hooktest::TScriptedHook Hook;
    TGroup Root{TRect(0, 0, 80, 25)};
};

TEST_F(EmergencySaveTest, ACopyIsNamedAfterTheWholeNameAndItsPathInTheRescueFolder)
{
    EXPECT_EQ(EmergencySaveName("/a/TEXT.TXT"), "/a/TEXT.TXT.SAV");
    EXPECT_EQ(EmergencySaveName("/a/TEXT"), "/a/TEXT.SAV");
    EXPECT_EQ(RescueDirectory(), Rescue);
    {
        // A relative XDG_STATE_HOME is passed over, and HOME gives ~/.local/state/klx/.
        TEnvironmentVariable relative("XDG_STATE_HOME", "state");
        TEnvironmentVariable home("HOME", "/home/anna");
        EXPECT_EQ(RescueDirectory(), "/home/anna/.local/state/klx/") << "a relative XDG_STATE_HOME counts for nothing";
    }
    // "/" becomes "%2F" and "%" becomes "%25", so "/a/b%2Fc.txt" gives "%2Fa%2Fb%252Fc.txt" plus
    // ".SAV", and no escaped path can be mistaken for another.
    EXPECT_EQ(RescueCopyName("/a/b%2Fc.txt"), "%2Fa%2Fb%252Fc.txt.SAV") << "no two paths share a name";
    // An escaped path of over 240 bytes is too long for one name, so both paths get a digest name,
    // and the digests must still differ.
    const std::string longName(240, 'x');
    const std::string a = RescueCopyName("/a/" + longName), b = RescueCopyName("/b/" + longName);
    EXPECT_NE(a, b);
    // The name leaves room for three more characters, such as a number added after ".SAV".
    EXPECT_LE(a.size() + 3, 255u);
    EXPECT_EQ(a.substr(a.size() - 4), ".SAV");
}

TEST_F(EmergencySaveTest, ChangedTextsGoBesideTheirFilesOrIntoTheCurrentDirectory)
{
    ASSERT_TRUE(WriteWholeFile(Dir / "brief.txt", "Original\r\n"));
    ASSERT_TRUE(WriteWholeFile(Dir / "ruhig.txt", "unver\x84ndert"));
    Add(Dir / "brief.txt", "MARKE ");
    Add(Dir / "ruhig.txt", "");
    Add("", "ohne Namen");
    Add("", "noch einer");

    const std::vector<TEmergencySave> saves = SaveChangedTexts(Root);
    // Three entries, not four: ruhig.txt had nothing typed and is not changed.
    ASSERT_EQ(saves.size(), 3u);
    const std::string pid = std::to_string(::getpid());
    EXPECT_EQ(saves[0].Text + "|" + saves[0].File, Dir / "brief.txt" + "|" + Dir / "brief.txt.SAV");
    // Untitled texts are numbered in the order they are found: 1, then 2.
    EXPECT_EQ(saves[1].Text + "|" + saves[1].File, "Unbenannt|" + Dir / ("KLX-" + pid + "-1.SAV"));
    EXPECT_EQ(saves[2].File, Dir / ("KLX-" + pid + "-2.SAV"));
    EXPECT_EQ(ReadWholeFile(Dir / "brief.txt.SAV"), "MARKE Original\r\n");
    EXPECT_EQ(ReadWholeFile(Dir / ("KLX-" + pid + "-2.SAV")), "noch einer");
    // The original keeps its bytes; only the copy holds the change.
    EXPECT_EQ(ReadWholeFile(Dir / "brief.txt"), "Original\r\n");
    EXPECT_EQ(FileMode(Dir / "brief.txt.SAV"), 0600u);
    EXPECT_EQ(EmergencySaveLine(saves[0]), "Notsicherung: " + Dir / "brief.txt" + " -> " + Dir / "brief.txt.SAV");
    EXPECT_TRUE(Hook.Script.Calls.empty()) << "an emergency save asks nothing";
}

// TEXT.TXT and TEXT.DOC each get their copy, and two windows on one file two numbered ones.
TEST_F(EmergencySaveTest, ExistingNamesAreNeverWrittenOverAndTheClipboardIsLeftOut)
{
    ASSERT_TRUE(WriteWholeFile(Dir / "a.txt", ""));
    ASSERT_TRUE(WriteWholeFile(Dir / "a.doc", ""));
    // Since a.txt.SAV already exists, the first window on a.txt gets SAV1 and the second SAV2,
    // while a.doc gets its own plain .SAV.
    ASSERT_TRUE(WriteWholeFile(Dir / "a.txt.SAV", "erste Sicherung"));
    Add(Dir / "a.txt", "zweite");
    Add(Dir / "a.doc", "Dokument");
    Add(Dir / "a.txt", "dritte");
    TFileTextEditor* clip = Add("", "Zwischenablage");
    Clipboard = clip;
    const std::vector<TEmergencySave> saves = SaveChangedTexts(Root);
    // Reset before any ASSERT, which would leave the test with the global still pointing at this
    // editor.
    Clipboard = nullptr;
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(saves[0].File, Dir / "a.txt.SAV1");
    EXPECT_EQ(saves[1].File, Dir / "a.doc.SAV");
    EXPECT_EQ(saves[2].File, Dir / "a.txt.SAV2");
    EXPECT_EQ(ReadWholeFile(Dir / "a.txt.SAV"), "erste Sicherung");
    EXPECT_EQ(ReadWholeFile(Dir / "a.txt.SAV2"), "dritte");
    EXPECT_EQ(ReadWholeFile(Dir / "a.doc.SAV"), "Dokument");
}

// A directory that takes no copy, and a name too long for ".SAV": the rescue folder
// (made with mode 0700), where the copy is found for its own file and no other.
TEST_F(EmergencySaveTest, CopiesThatCannotGoBesideTheFileGoToTheRescueFolder)
{
    Dir.Directory("weg");
    ASSERT_TRUE(WriteWholeFile(Dir / "weg/text.txt", "alt"));
    const std::string longName = Dir / std::string(250, 'l');
    ASSERT_TRUE(WriteWholeFile(longName, "lang"));
    Add(Dir / "weg/text.txt", "neu ");
    Add(longName, "auch ");
    // Removed only after loading, so the text is read beside its file but cannot be saved there.
    std::filesystem::remove_all(Dir.Path() / "weg");
    const std::vector<TEmergencySave> saves = SaveChangedTexts(Root);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].File, Rescue + RescueCopyName(Dir / "weg/text.txt"));
    EXPECT_EQ(saves[1].File, Rescue + RescueCopyName(longName));
    EXPECT_EQ(ReadWholeFile(saves[0].File), "neu alt");
    EXPECT_EQ(ReadWholeFile(saves[1].File), "auch lang");
    // SaveChangedTexts made the rescue folder itself, with mode 0700.
    EXPECT_EQ(FileMode(Rescue), 0700u);
    EXPECT_EQ(Files(FindEmergencySaves(Dir / "weg/text.txt")), std::vector<std::string>{saves[0].File});
    EXPECT_EQ(Files(FindEmergencySaves(longName)), std::vector<std::string>{saves[1].File});
    // Copies in the rescue folder are found only under the name made from their own file's whole
    // path.
    EXPECT_EQ(Files(FindEmergencySaves(Dir / "text.txt")), std::vector<std::string>{}) << "another file";
    EXPECT_EQ(Files(FindEmergencySaves(Dir / "weg/text")), std::vector<std::string>{}) << "another file";
}

TEST_F(EmergencySaveTest, TheFilesOwnCopiesNewerThanItAreFoundNewestFirst)
{
    const std::string file = Dir / "t.txt";
    EXPECT_TRUE(FindEmergencySaves(file).empty()) << "nothing there";
    // With no file t.txt, any copy is newer than nothing and is offered.
    WriteCopy(Dir / "t.txt.SAV", "a", 1900000000);
    EXPECT_EQ(Files(FindEmergencySaves(file)), std::vector<std::string>{Dir / "t.txt.SAV"}) << "no file";
    ASSERT_TRUE(WriteWholeFile(file, "Datei"));
    SetModified(file, 2000000000);
    EXPECT_TRUE(FindEmergencySaves(file).empty()) << "older than the file";
    // Made by hand: nothing has saved yet, and the rescue copy below needs the folder.
    Dir.Directory("state");
    Dir.Directory("state/klx");
    // Order goes by time, not by number: SAV7 at …100, the rescue copy at …070, then SAV12 at
    // …050.
    WriteCopy(Dir / "t.txt.SAV7", "b", 2000000100);
    WriteCopy(Dir / "t.txt.SAV12", "c", 2000000050);
    WriteCopy(Rescue + RescueCopyName(file), "d", 2000000070);
    // These are the newest, but none counts: "SAVE" and "SAV1x" have no plain number after ".SAV",
    // and t.SAV and t.doc.SAV belong to other files.
    WriteCopy(Dir / "t.txt.SAVE", "kein Name von uns", 2000000900);
    WriteCopy(Dir / "t.txt.SAV1x", "auch nicht", 2000000900);
    WriteCopy(Dir / "t.SAV", "die Kopie einer anderen Datei", 2000000900);
    WriteCopy(Dir / "t.doc.SAV", "die Kopie einer anderen Datei", 2000000900);
    const std::vector<TFoundEmergencySave> found = FindEmergencySaves(file);
    EXPECT_EQ(Files(found), (std::vector<std::string>{Dir / "t.txt.SAV7", Rescue + RescueCopyName(file),
                                                      Dir / "t.txt.SAV12"}));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].ModifiedAt.tv_sec, 2000000100);
}

// What another user could have planted is never offered, nor opened when it changed
// after it was found.
TEST_F(EmergencySaveTest, OnlyTheUsersOwnPrivateRegularCopiesCount)
{
    const std::string file = Dir / "t.txt";
    ASSERT_TRUE(WriteWholeFile(file, "Datei"));
    SetModified(file, 2000000000);
    ASSERT_TRUE(WriteWholeFile(Dir / "geheim", "nur f\x81r root"));
    ASSERT_EQ(::chmod((Dir / "geheim").c_str(), 0600), 0);
    // A link, a copy others may read and a pipe are each refused, whatever they point at or hold.
    ASSERT_EQ(::symlink((Dir / "geheim").c_str(), (Dir / "t.txt.SAV").c_str()), 0);
    WriteCopy(Dir / "t.txt.SAV1", "lesbar", 2000000100);
    ASSERT_EQ(::chmod((Dir / "t.txt.SAV1").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((Dir / "t.txt.SAV2").c_str(), 0600), 0);
    WriteCopy(Dir / "t.txt.SAV3", "fremd", 2000000100);
    // Only root may give a file to another owner. Run as an ordinary user, SAV3 stays the user's
    // own and, being newer than SAV4, comes first.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown((Dir / "t.txt.SAV3").c_str(), 65534, 65534), 0);
    }
    WriteCopy(Dir / "t.txt.SAV4", "meins", 2000000090);
    const std::vector<std::string> expected =
        root ? std::vector<std::string>{Dir / "t.txt.SAV4"}
             : std::vector<std::string>{Dir / "t.txt.SAV3", Dir / "t.txt.SAV4"};
    EXPECT_EQ(Files(FindEmergencySaves(file)), expected);
    // The user's own private regular copy opens, and its descriptor is closed at once.
    const int fd = OpenEmergencySave(Dir / "t.txt.SAV4");
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
    EXPECT_EQ(OpenEmergencySave(Dir / "t.txt.SAV"), -1) << "a link is not followed";
    EXPECT_EQ(OpenEmergencySave(Dir / "t.txt.SAV1"), -1) << "readable by others";
}

}  // namespace
