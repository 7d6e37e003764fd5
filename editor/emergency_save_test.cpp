// Emergency saves of changed texts and finding them again: names beside the file or in the
// current directory, numbers instead of overwriting, the original untouched.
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
#include "framework/testing/temp_directory.h"
#include "framework/views/group.h"

namespace {

class EmergencySaveTest : public ::testing::Test {
protected:
    TEditorGlobalsGuard globals;

    void SetUp() override { ASSERT_EQ(SetCurDir(Dir.Dir()), 0); }

    TFileTextEditor* Add(const std::string& name, const std::string& typed)
    {
        auto* editor = new TFileTextEditor(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, name);
        Root.Insert(editor);
        if (!typed.empty()) editor->InsertChars(typed, false);
        return editor;
    }
    static void SetModified(const std::string& path, time_t seconds)
    {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
    }

    TTempDirectory Dir;
    hooktest::TScriptedHook Hook;
    TGroup Root{TRect(0, 0, 80, 25)};
};

TEST_F(EmergencySaveTest, NamesReplaceTheExtensionAsBackupsDo)
{
    EXPECT_EQ(EmergencySaveName("/a/TEXT.TXT"), "/a/TEXT.SAV");
    EXPECT_EQ(EmergencySaveName("/a/TEXT"), "/a/TEXT.SAV");
    EXPECT_EQ(EmergencySaveName("/a/.profile"), "/a/.profile.SAV");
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
    ASSERT_EQ(saves.size(), 3u);
    const std::string pid = std::to_string(::getpid());
    EXPECT_EQ(saves[0].Text + "|" + saves[0].File, Dir / "brief.txt" + "|" + Dir / "brief.SAV");
    EXPECT_EQ(saves[1].Text + "|" + saves[1].File, "Unbenannt|" + Dir / ("KLX-" + pid + "-1.SAV"));
    EXPECT_EQ(saves[2].File, Dir / ("KLX-" + pid + "-2.SAV"));
    EXPECT_EQ(ReadWholeFile(Dir / "brief.SAV"), "MARKE Original\r\n");
    EXPECT_EQ(ReadWholeFile(Dir / ("KLX-" + pid + "-2.SAV")), "noch einer");
    EXPECT_EQ(ReadWholeFile(Dir / "brief.txt"), "Original\r\n");
    EXPECT_EQ(FileMode(Dir / "brief.SAV"), 0600u);
    EXPECT_EQ(EmergencySaveLine(saves[0]), "Notsicherung: " + Dir / "brief.txt" + " -> " + Dir / "brief.SAV");
    EXPECT_TRUE(Hook.Script.Calls.empty()) << "an emergency save asks nothing";
}

TEST_F(EmergencySaveTest, ExistingNamesAreNeverWrittenOverAndTheClipboardIsLeftOut)
{
    ASSERT_TRUE(WriteWholeFile(Dir / "a.txt", ""));
    ASSERT_TRUE(WriteWholeFile(Dir / "a.SAV", "erste Sicherung"));
    ASSERT_TRUE(WriteWholeFile(Dir / "a.SAV1", "zweite Sicherung"));
    Add(Dir / "a.txt", "dritte");
    TFileTextEditor* clip = Add("", "Zwischenablage");
    Clipboard = clip;
    const std::vector<TEmergencySave> saves = SaveChangedTexts(Root);
    Clipboard = nullptr;
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].File, Dir / "a.SAV2");
    EXPECT_EQ(ReadWholeFile(Dir / "a.SAV"), "erste Sicherung");
    EXPECT_EQ(ReadWholeFile(Dir / "a.SAV1"), "zweite Sicherung");
    EXPECT_EQ(ReadWholeFile(Dir / "a.SAV2"), "dritte");
}

TEST_F(EmergencySaveTest, ATextWhoseDirectoryIsGoneIsSavedInTheCurrentDirectory)
{
    Dir.Directory("weg");
    ASSERT_TRUE(WriteWholeFile(Dir / "weg/text.txt", "alt"));
    Add(Dir / "weg/text.txt", "neu ");
    std::filesystem::remove_all(Dir.Path() / "weg");
    const std::vector<TEmergencySave> saves = SaveChangedTexts(Root);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].File, Dir / "text.SAV");
    EXPECT_EQ(ReadWholeFile(Dir / "text.SAV"), "neu alt");
}

TEST_F(EmergencySaveTest, TheNewestSaveNewerThanTheFileIsFound)
{
    const std::string file = Dir / "t.txt";
    EXPECT_EQ(FindEmergencySave(file).File, "") << "nothing there";
    ASSERT_TRUE(WriteWholeFile(Dir / "t.SAV", "a"));
    EXPECT_EQ(FindEmergencySave(file).File, Dir / "t.SAV") << "the file does not exist";
    ASSERT_TRUE(WriteWholeFile(file, "Datei"));
    SetModified(file, 2000000000);
    SetModified(Dir / "t.SAV", 1900000000);
    EXPECT_EQ(FindEmergencySave(file).File, "") << "older than the file";
    ASSERT_TRUE(WriteWholeFile(Dir / "t.SAV7", "b"));
    ASSERT_TRUE(WriteWholeFile(Dir / "t.SAV12", "c"));
    ASSERT_TRUE(WriteWholeFile(Dir / "t.SAVE", "kein Name von uns"));
    ASSERT_TRUE(WriteWholeFile(Dir / "t.SAV1x", "auch nicht"));
    SetModified(Dir / "t.SAV7", 2000000100);
    SetModified(Dir / "t.SAV12", 2000000050);
    SetModified(Dir / "t.SAVE", 2000000900);
    SetModified(Dir / "t.SAV1x", 2000000900);
    const TFoundEmergencySave found = FindEmergencySave(file);
    EXPECT_EQ(found.File, Dir / "t.SAV7");
    EXPECT_EQ(found.ModifiedAt.tv_sec, 2000000100);
}

}  // namespace
