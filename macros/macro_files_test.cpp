// The macro files: opening and creating them, loading a macro (also from damaged
// records), and deleting one.
#include "macros/macro_files.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>

#include "macros/testing/macro_dir.h"

namespace {

using namespace macrotest;

TEST(MacroFiles, FirstUseCreatesBothFilesEmpty)
{
    TMacroDir dir;
    ASSERT_TRUE(OpenMacroFiles());
    EXPECT_EQ(MacroFile.Size(), 0);
    EXPECT_EQ(MacroIndexFile.Size(), 0);
    CloseMacroFiles();
    EXPECT_TRUE(dir.Exists("KLX.MAC"));
    EXPECT_TRUE(dir.Exists("KLX.NDX"));
    EXPECT_EQ(dir.Read("KLX.MAC"), "");
}

TEST(MacroFiles, AFileThatCannotBeOpenedIsNeitherUsedNorReplaced)
{
    {
        TMacroDir dir;
        fs::create_directory(dir / "KLX.MAC");
        EXPECT_FALSE(OpenMacroFiles());  // message 093
        EXPECT_FALSE(MacroFile.IsOpen());
        EXPECT_FALSE(dir.Exists("KLX.NDX"));  // the index is not tried
    }
    {
        TMacroDir dir;
        dir.Write("KLX.MAC", EventRun(1, 2));
        fs::create_directory(dir / "KLX.NDX");
        EXPECT_FALSE(OpenMacroFiles());  // message 094
        EXPECT_FALSE(MacroFile.IsOpen());
        EXPECT_EQ(dir.Read("KLX.MAC"), EventRun(1, 2));
    }
}

TEST(MacroFiles, LoadMacroPlaysOnlyWhatTheDataFileHolds)
{
    // A data file of 10 events (0 to 9) and a partial eleventh record.
    const struct {
        int16_t Start, Count;
        std::vector<int> Events;
    } cases[] = {
        {2, 3, {2, 3, 4}},
        {0, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {8, 5, {8, 9}},          // Count beyond the data file
        {-2, 4, {0, 1}},         // negative Start
        {-30000, 2, {}},
        {3, 0, {}},
        {3, -5, {}},             // negative Count
        {10, 1, {}},             // the partial record is no event
        {32767, 32767, {}},
        {-32768, -32768, {}},
    };
    for (const auto& c : cases) {
        TMacroDir dir;
        dir.Write("KLX.MAC", EventRun(0, 10) + std::string("\x10\x00\x41", 3));
        dir.Write("KLX.NDX", IndexBytes("A", c.Start, c.Count));
        ASSERT_TRUE(OpenMacroFiles());
        TMacroQueue queue;
        EXPECT_TRUE(LoadMacro(0, queue)) << c.Start << " " << c.Count;
        std::vector<int> loaded;
        while (auto e = queue.Get()) loaded.push_back(RecordToEvent(*e).KeyCode);
        EXPECT_EQ(loaded, c.Events) << c.Start << " " << c.Count;
        CloseMacroFiles();
    }
    TMacroDir dir;
    dir.Write("KLX.NDX", IndexBytes("A", 0, 0) + std::string(20, 'x'));
    ASSERT_TRUE(OpenMacroFiles());
    TMacroQueue queue;
    EXPECT_FALSE(LoadMacro(1, queue));  // only a partial record there
    EXPECT_FALSE(LoadMacro(-1, queue));
    CloseMacroFiles();
}

struct TMacroSpec {
    const char* Name;
    int16_t Start;
    int16_t Count;
};

// The index and data files of three macros of 5, 7 and 9 events (0-4, 5-11, 12-20).
void WriteThreeMacros(const TMacroDir& dir)
{
    dir.Write("KLX.NDX", IndexBytes("ERSTES", 0, 5) + IndexBytes("ZWEITES", 5, 7) + IndexBytes("DRITTES", 12, 9));
    dir.Write("KLX.MAC", EventRun(0, 21));
}

std::vector<int> Range(int first, int count)
{
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(first + i);
    return v;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MacroFiles, DeletingTheFirstMiddleOrLastOfThree)
{
    const struct {
        int Deleted;
        std::vector<TMacroSpec> Index;
        std::vector<int> Events;
    } cases[] = {
        {0, {{"ZWEITES", 0, 7}, {"DRITTES", 7, 9}}, Range(5, 16)},
        {1, {{"ERSTES", 0, 5}, {"DRITTES", 5, 9}}, Join(Range(0, 5), Range(12, 9))},
        {2, {{"ERSTES", 0, 5}, {"ZWEITES", 5, 7}}, Range(0, 12)},
    };
    for (const auto& c : cases) {
        TMacroDir dir;
        WriteThreeMacros(dir);
        ASSERT_TRUE(OpenMacroFiles());
        ASSERT_TRUE(RemoveMacroFromFiles(c.Deleted)) << c.Deleted;
        EXPECT_FALSE(MacroFile.IsOpen());
        const std::vector<TMacroIndexRecord> index = IndexRecords(dir.Read("KLX.NDX"));
        ASSERT_EQ(index.size(), c.Index.size()) << c.Deleted;
        for (size_t i = 0; i < index.size(); ++i) {
            EXPECT_EQ(index[i].Name, c.Index[i].Name) << c.Deleted;
            EXPECT_EQ(index[i].Start, c.Index[i].Start) << c.Deleted;
            EXPECT_EQ(index[i].Count, c.Index[i].Count) << c.Deleted;
        }
        EXPECT_EQ(dir.Read("KLX.NDX").size(), c.Index.size() * kMacroIndexSize);
        EXPECT_EQ(EventNumbers(dir.Read("KLX.MAC")), c.Events) << c.Deleted;
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"KLX.MAC", "KLX.NDX"}));  // no temporary file
    }
}

TEST(MacroFiles, DeletingTheOnlyMacroLeavesBothFilesEmpty)
{
    TMacroDir dir;
    dir.Write("KLX.NDX", IndexBytes("EINZIG", 0, 3));
    dir.Write("KLX.MAC", EventRun(0, 3));
    ASSERT_TRUE(OpenMacroFiles());
    ASSERT_TRUE(RemoveMacroFromFiles(0));
    EXPECT_EQ(dir.Read("KLX.NDX"), "");
    EXPECT_EQ(dir.Read("KLX.MAC"), "");
}

TEST(MacroFiles, DeletionReadsEachMacroFromItsStartAndLeavesOrphansBehind)
{
    // Events 0-1 belong to no macro (a recording that was never stopped), so do 5-6; the
    // last record points partly beyond the data file and the third one before its start.
    TMacroDir dir;
    dir.Write("KLX.NDX", IndexBytes("A", 2, 3) + IndexBytes("WEG", 7, 2) + IndexBytes("B", 9, 5) +
                             IndexBytes("C", -1, 2) + IndexBytes("D", 3, -1));
    dir.Write("KLX.MAC", EventRun(0, 12));
    ASSERT_TRUE(OpenMacroFiles());
    ASSERT_TRUE(RemoveMacroFromFiles(1));
    const std::vector<TMacroIndexRecord> index = IndexRecords(dir.Read("KLX.NDX"));
    ASSERT_EQ(index.size(), 4u);
    const TMacroSpec expected[] = {{"A", 0, 3}, {"B", 3, 3}, {"C", 6, 1}, {"D", 7, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(index[i].Name, expected[i].Name);
        EXPECT_EQ(index[i].Start, expected[i].Start) << i;
        EXPECT_EQ(index[i].Count, expected[i].Count) << i;
    }
    EXPECT_EQ(EventNumbers(dir.Read("KLX.MAC")), (std::vector<int>{2, 3, 4, 9, 10, 11, 0}));
}

TEST(MacroFiles, AFailedDeletionLeavesTheMacroFilesAsTheyWere)
{
    // A pipe put in a file's place while the files are open cannot be replaced by a file.
    // The new index cannot take its place: nothing changes.
    {
        TMacroDir dir;
        dir.Write("KLX.MAC", EventRun(0, 3));
        ASSERT_TRUE(OpenMacroFiles());
        ASSERT_EQ(::unlink((dir / "KLX.NDX").c_str()), 0);
        ASSERT_EQ(::mkfifo((dir / "KLX.NDX").c_str(), 0600), 0);
        EXPECT_FALSE(RemoveMacroFromFiles(0));
        EXPECT_FALSE(MacroFile.IsOpen());
        EXPECT_EQ(dir.Read("KLX.MAC"), EventRun(0, 3));
        EXPECT_TRUE(fs::is_fifo(dir.Path() / "KLX.NDX"));
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"KLX.MAC", "KLX.NDX"}));
    }
    // The new index has taken its place when the data file fails: the old one comes back.
    {
        TMacroDir dir;
        const std::string index = IndexBytes("A", 0, 1) + IndexBytes("B", 1, 1);
        dir.Write("KLX.NDX", index);
        ASSERT_TRUE(OpenMacroFiles());
        ASSERT_EQ(::unlink((dir / "KLX.MAC").c_str()), 0);
        ASSERT_EQ(::mkfifo((dir / "KLX.MAC").c_str(), 0600), 0);
        EXPECT_FALSE(RemoveMacroFromFiles(0));
        EXPECT_EQ(dir.Read("KLX.NDX"), index);
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"KLX.MAC", "KLX.NDX"}));
    }
}

// Each rename of the deletion fails in turn: the files are the old ones again, or, when
// the old index cannot come back either, the old index waits beside for the user, who is
// told. Nothing else is left beside.
TEST(MacroFiles, AFailedRenameOfTheDeletionPutsBothOldFilesBack)
{
    static int calls, failFrom, failTo;
    MacroFileRename = [](const char* from, const char* to) {
        ++calls;
        return calls >= failFrom && calls <= failTo ? -1 : ::rename(from, to);
    };
    const std::string index = IndexBytes("A", 0, 1) + IndexBytes("B", 1, 2);
    const struct {
        int FailFrom, FailTo;
        bool OldIndexBeside;
    } cases[] = {{1, 1, false}, {2, 2, false}, {2, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FailFrom * 10 + c.FailTo);
        calls = 0;
        failFrom = c.FailFrom;
        failTo = c.FailTo;
        TMacroDir dir;
        dir.Write("KLX.NDX", index);
        dir.Write("KLX.MAC", EventRun(0, 3));
        ASSERT_TRUE(OpenMacroFiles());
        EXPECT_FALSE(RemoveMacroFromFiles(0));
        EXPECT_EQ(dir.Read("KLX.MAC"), EventRun(0, 3));
        if (c.OldIndexBeside) {
            EXPECT_EQ(dir.Read("KLX.NDX.alt"), index);
            EXPECT_EQ(dir.Names(), (std::vector<std::string>{"KLX.MAC", "KLX.NDX", "KLX.NDX.alt"}));
        } else {
            EXPECT_EQ(dir.Read("KLX.NDX"), index);
            EXPECT_EQ(dir.Names(), (std::vector<std::string>{"KLX.MAC", "KLX.NDX"}));
        }
    }
    MacroFileRename = ::rename;
}

}  // namespace
