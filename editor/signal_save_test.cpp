// The emergency save from a signal handler: the same copies under the same names as the
// save of the main loop, and a report of the same lines.
#include "editor/signal_save.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_globals.h"
#include "editor/emergency_save.h"
#include "editor/file_text_editor.h"
#include "editor/testing/editor_globals_guard.h"
#include "editor/testing/hook_script.h"
#include "framework/testing/environment_variable.h"
#include "framework/testing/temp_directory.h"

namespace {

// The guard puts the editor globals back after each test, and SetUp makes Dir the current
// directory, so untitled copies land in Dir. XDG_STATE_HOME points into Dir, and the test below
// expects the rescue folder at Dir/state/klx.
class SignalSaveTest : public ::testing::Test {
protected:
    TEditorGlobalsGuard globals;
    TTempDirectory Dir;
    TEnvironmentVariable state{"XDG_STATE_HOME", (Dir / "state").c_str()};
    hooktest::TScriptedHook Hook;
    std::vector<std::unique_ptr<TFileTextEditor>> Editors;

    void SetUp() override { ASSERT_EQ(SetCurDir(Dir.Dir()), 0); }

    // Each editor registers for the signal save as it is made. An empty typed text leaves the
    // editor unmodified, so the signal save skips it.
    TFileTextEditor& Add(const std::string& name, const std::string& typed)
    {
        Editors.push_back(std::make_unique<TFileTextEditor>(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, name));
        if (!typed.empty()) Editors.back()->InsertChars(typed, false);
        return *Editors.back();
    }
    // Returns only the bytes that SaveChangedTextsFromSignal reports as written.
    static std::string Save()
    {
        char report[4096];
        return std::string(report, SaveChangedTextsFromSignal(report, sizeof report));
    }
};

// a.txt.SAV already exists, so WriteCopy links to the next free name, a.txt.SAV1. The long name
// plus ".SAV" is 254 bytes, and 254 + 3 > 255, so that copy goes to the rescue folder instead. The
// clipboard and the unchanged ruhig.txt are skipped, so the only untitled text saved gets number
// 1.
TEST_F(SignalSaveTest, CopiesGoWhereTheMainLoopPutsThemAndTheMarksGo)
{
    ASSERT_TRUE(WriteWholeFile(Dir / "a.txt", "alt"));
    ASSERT_TRUE(WriteWholeFile(Dir / "a.txt.SAV", "schon da"));
    const std::string longName = Dir / std::string(250, 'l');
    ASSERT_TRUE(WriteWholeFile(longName, "lang"));
    Add(Dir / "a.txt", "neu ");
    Add("", "ohne Namen");
    Add(longName, "auch ");
    Add(Dir / "ruhig.txt", "");
    Clipboard = &Add("", "Zwischenablage");
    // The lock mark exists while a.txt is open; after the save it must be gone.
    ASSERT_TRUE(std::filesystem::is_regular_file(Dir / ".a.txt.klxlock"));

    const std::string report = Save();
    Clipboard = nullptr;
    const std::string pid = std::to_string(::getpid());
    const std::string rescued = Dir / "state/klx/" + RescueCopyName(longName);
    EXPECT_EQ(report, "Notsicherung: " + Dir / "a.txt" + " -> " + Dir / "a.txt.SAV1\n" +
                          "Notsicherung: Unbenannt -> " + Dir / ("KLX-" + pid + "-1.SAV") + "\n" +
                          "Notsicherung: " + longName + " -> " + rescued + "\n");
    EXPECT_EQ(ReadWholeFile(Dir / "a.txt.SAV1"), "neu alt");
    EXPECT_EQ(ReadWholeFile(Dir / "a.txt.SAV"), "schon da");
    EXPECT_EQ(ReadWholeFile(Dir / ("KLX-" + pid + "-1.SAV")), "ohne Namen");
    EXPECT_EQ(ReadWholeFile(rescued), "auch lang");
    // The copy is a hard link to the temporary file, which was created with mode 0600.
    EXPECT_EQ(FileMode(Dir / "a.txt.SAV1"), 0600u);
    EXPECT_EQ(FileMode(Dir / "state/klx"), 0700u);
    EXPECT_FALSE(std::filesystem::exists(Dir / ".a.txt.klxlock"));
    // Every temporary file is linked or renamed to its final name and then unlinked, so none may
    // remain.
    for (const std::string& name : Dir.Names())
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << ": a temporary file is left";
}

TEST_F(SignalSaveTest, AReportTooSmallKeepsWholeLinesAndAGoneEditorIsNotSaved)
{
    // Erasing the first editor unregisters it, so "zwei" becomes untitled number 1. Its report
    // line is longer than the 19 bytes that fit, so the line is cut back to nothing and the length
    // is 0.
    Add("", "eins");
    Add("", "zwei");
    Editors.erase(Editors.begin());
    char report[20];
    const size_t length = SaveChangedTextsFromSignal(report, sizeof report);
    EXPECT_EQ(length, 0u) << "no line fits, none is cut";
    const std::string pid = std::to_string(::getpid());
    EXPECT_EQ(ReadWholeFile(Dir / ("KLX-" + pid + "-1.SAV")), "zwei");
    EXPECT_FALSE(std::filesystem::exists(Dir / ("KLX-" + pid + "-2.SAV")));
}

}  // namespace
