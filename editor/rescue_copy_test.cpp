// The rescue copy kept while a text is edited: written after the quiet time and at the
// latest every three quiet times while typing goes on, removed when the text is saved or
// goes, and taken over by an emergency end.
#include "editor/rescue_copy.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "editor/emergency_save.h"
#include "editor/file_text_editor.h"
#include "editor/signal_save.h"
#include "editor/testing/editor_globals_guard.h"
#include "editor/testing/hook_script.h"
#include "framework/testing/environment_variable.h"
#include "framework/testing/temp_directory.h"
#include "framework/views/group.h"

namespace {

namespace fs = std::filesystem;

// Each test edits text.txt, holding "alt", in its own temporary directory made the current
// directory, and expects the copy next to it as text.txt.SAV.
class RescueCopyTest : public ::testing::Test {
protected:
    TEditorGlobalsGuard globals;
    TTempDirectory Dir;
    TEnvironmentVariable state{"XDG_STATE_HOME", (Dir / "state").c_str()};
    hooktest::TScriptedHook Hook;
    std::string File = Dir / "text.txt";
    std::string Copy = Dir / "text.txt.SAV";

    void SetUp() override
    {
        ASSERT_EQ(SetCurDir(Dir.Dir()), 0);
        ASSERT_TRUE(WriteWholeFile(File, "alt"));
        RescueCopySeconds = 10;
    }
    // RescueCopySeconds is a global, so it is restored and a test that sets 0 leaves the others at
    // the default.
    void TearDown() override { RescueCopySeconds = 10; }
    std::unique_ptr<TFileTextEditor> Open()
    {
        return std::make_unique<TFileTextEditor>(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, File);
    }
    static void Type(TFileTextEditor& e, const std::string& text) { ASSERT_TRUE(e.InsertChars(text, false)); }
};

TEST_F(RescueCopyTest, WrittenAfterTheQuietTimeAndRemovedBySaving)
{
    auto e = Open();
    e->TickRescueCopy(1000);
    EXPECT_FALSE(fs::exists(Copy)) << "an unchanged text has none";
    Type(*e, "neu ");
    // The change is first seen by this tick, not when it was typed, so the quiet time counts from
    // 2000 ms and ends at 12000.
    e->TickRescueCopy(2000);
    e->TickRescueCopy(11999);
    EXPECT_FALSE(fs::exists(Copy)) << "not yet ten seconds quiet";
    e->TickRescueCopy(12000);
    EXPECT_EQ(ReadWholeFile(Copy), "neu alt");
    EXPECT_EQ(FileMode(Copy), 0600u);
    EXPECT_EQ(e->RescueCopy().Name(), Copy);
    ASSERT_TRUE(e->SaveFile());
    EXPECT_FALSE(fs::exists(Copy));
    EXPECT_EQ(ReadWholeFile(File), "neu alt");
    EXPECT_TRUE(Hook.Script.Calls.empty());
}

TEST_F(RescueCopyTest, WhileTypingGoesOnAtTheLatestEveryThirtySeconds)
{
    auto e = Open();
    uint64_t now = 0;
    // A change comes each second, so the quiet time is never reached; the pending time, counted
    // from the tick at 0, reaches 30000 ms only after the loop.
    for (; now <= 29000; now += 1000) {
        Type(*e, "x");
        e->TickRescueCopy(now);
    }
    EXPECT_FALSE(fs::exists(Copy));
    Type(*e, "y");
    e->TickRescueCopy(now);  // 30 s after the first change not in a copy
    EXPECT_EQ(ReadWholeFile(Copy), std::string(30, 'x') + "yalt");
    Type(*e, "z");
    e->TickRescueCopy(now + 1000);
    // The change seen at now + 1000 has been quiet ten seconds later, and the same file is written
    // over.
    e->TickRescueCopy(now + 11000);
    EXPECT_EQ(ReadWholeFile(Copy), std::string(30, 'x') + "yzalt") << "written over, the same copy";
    // Besides the text and the lock file there is a single copy.
    EXPECT_EQ(Dir.Names(), (std::vector<std::string>{".text.txt.klxlock", "text.txt", "text.txt.SAV"}));
}

TEST_F(RescueCopyTest, GoneWithTheTextAndNeverWithZeroSeconds)
{
    {
        auto e = Open();
        Type(*e, "neu ");
        e->TickRescueCopy(0);
        e->TickRescueCopy(10000);
        ASSERT_TRUE(fs::exists(Copy));
    }
    // Destroying the editor at the end of the block removed the copy.
    EXPECT_FALSE(fs::exists(Copy)) << "closed without saving";
    RescueCopySeconds = 0;
    auto e = Open();
    Type(*e, "neu ");
    e->TickRescueCopy(0);
    // With 0 seconds Tick removes instead of writing, however long the text stays quiet.
    e->TickRescueCopy(100000);
    EXPECT_FALSE(fs::exists(Copy));
}

// An emergency end writes over this run's copy, from the main loop and from a signal
// handler alike, and leaves another program's copy alone.
TEST_F(RescueCopyTest, AnEmergencyEndTakesTheCopyOver)
{
    // A file not made by this run already has the copy's name, so this run's copy gets that name
    // with "1" added.
    ASSERT_TRUE(WriteWholeFile(Copy, "die Kopie eines anderen"));
    TGroup root(TRect(0, 0, 80, 25));
    auto* e = new TFileTextEditor(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, File);
    root.Insert(e);
    Type(*e, "eins ");
    e->TickRescueCopy(0);
    e->TickRescueCopy(10000);
    EXPECT_EQ(e->RescueCopy().Name(), Copy + "1");
    Type(*e, "zwei ");
    const std::vector<TEmergencySave> saves = SaveChangedTexts(root);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].File, Copy + "1");
    EXPECT_EQ(ReadWholeFile(Copy + "1"), "eins zwei alt");
    Type(*e, "drei ");
    char report[1024];
    // The handler writes its report into the buffer and returns its length, which is read here as
    // a string.
    const std::string lines(report, SaveChangedTextsFromSignal(report, sizeof report));
    EXPECT_EQ(lines, "Notsicherung: " + File + " -> " + Copy + "1\n");
    EXPECT_EQ(ReadWholeFile(Copy + "1"), "eins zwei drei alt");
    EXPECT_EQ(ReadWholeFile(Copy), "die Kopie eines anderen");
}

}  // namespace
