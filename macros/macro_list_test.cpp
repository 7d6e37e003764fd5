// The macro list: its order, one item per name, building it from the index file (also
// while a recording has the files open), and the way names are typed.
#include "macros/macro_list.h"

#include <gtest/gtest.h>

#include "macros/macro_dialogs.h"
#include "macros/macro_files.h"
#include "macros/testing/macro_dir.h"

namespace {

using namespace macrotest;

std::vector<std::string> Names(const TMacroCollection& c)
{
    std::vector<std::string> names;
    c.ForEach([&](TMacroListItem* item) { names.push_back(item->Name); });
    return names;
}

TEST(MacroCollection, AscendingByteOrderEachNameOnce)
{
    TMacroCollection c;
    int16_t n = 0;
    for (const char* name : {"Z", "A_B", "AB", "_X", "1", "\x8E", "A", "AB", "A"})
        c.Insert(new TMacroListItem{name, n++});
    // Digits, capitals, the underscore, umlauts; a name that begins another comes first.
    EXPECT_EQ(Names(c), (std::vector<std::string>{"1", "A", "AB", "A_B", "Z", "_X", "\x8E"}));
    // Of equal names the one inserted first (the older macro) stays.
    int index = 0;
    ASSERT_TRUE(c.Search("AB", index));
    EXPECT_EQ(c.At(index)->RecordNo, 2);
    ASSERT_TRUE(c.Search("A", index));
    EXPECT_EQ(c.At(index)->RecordNo, 6);
    EXPECT_EQ(c.Compare("", ""), 0);
    EXPECT_EQ(c.Compare("A", "\x8E"), -1);
    EXPECT_EQ(c.Compare("AB", "A"), 1);
}

TEST(MacroNameChar, BlanksAndSmallLettersOnly)
{
    EXPECT_EQ(MacroNameChar(' '), '_');
    EXPECT_EQ(MacroNameChar('a'), 'A');
    EXPECT_EQ(MacroNameChar('z'), 'Z');
    for (int c : {0x41, 0x5A, 0x5F, 0x30, 0x39, 0x60, 0x7B, 0x40, 0x84, 0x94, 0x81, 0xE1, 0x00, 0x1B})
        EXPECT_EQ(MacroNameChar(static_cast<uint8_t>(c)), c) << c;
}

TEST(BuildMacroList, OneItemPerIndexRecordUnderItsNumber)
{
    TMacroDir dir;
    dir.Write("KLX.NDX", IndexBytes("B", 0, 1) + IndexBytes("A", 1, 1) + IndexBytes("B", 2, 1) + IndexBytes("", 3, 0) +
                             std::string(10, 'x'));
    std::unique_ptr<TMacroCollection> list;
    ASSERT_TRUE(BuildMacroList(list));
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->At(0)->Name, "");  // a damaged record stays reachable, to be deleted
    EXPECT_EQ(list->At(0)->RecordNo, 3);
    EXPECT_EQ(list->At(1)->Name, "A");
    EXPECT_EQ(list->At(1)->RecordNo, 1);
    EXPECT_EQ(list->At(2)->Name, "B");
    EXPECT_EQ(list->At(2)->RecordNo, 0);
    EXPECT_FALSE(MacroFile.IsOpen());
}

TEST(BuildMacroList, NothingToListIsAFailure)
{
    {
        TMacroDir dir;  // no files: they are made, empty
        std::unique_ptr<TMacroCollection> list;
        EXPECT_FALSE(BuildMacroList(list));
        EXPECT_EQ(list, nullptr);
        EXPECT_TRUE(dir.Exists("KLX.NDX"));
    }
    {
        TMacroDir dir;
        fs::create_directory(dir / "KLX.NDX");  // 094, then 090
        std::unique_ptr<TMacroCollection> list;
        EXPECT_FALSE(BuildMacroList(list));
    }
}

TEST(BuildMacroList, ARunningRecordingKeepsItsFilesAndPositions)
{
    TMacroDir dir;
    dir.Write("KLX.NDX", IndexBytes("A", 0, 2));
    dir.Write("KLX.MAC", EventRun(0, 2));
    ASSERT_TRUE(OpenMacroFiles());
    ASSERT_TRUE(MacroFile.Seek(2));
    ASSERT_TRUE(MacroIndexFile.Seek(1));
    Recording = true;
    std::unique_ptr<TMacroCollection> list;
    ASSERT_TRUE(BuildMacroList(list));
    EXPECT_EQ(list->Count(), 1);
    EXPECT_TRUE(MacroFile.IsOpen());
    EXPECT_EQ(MacroFile.Pos(), 2);
    EXPECT_EQ(MacroIndexFile.Pos(), 1);
}

}  // namespace
