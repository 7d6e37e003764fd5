// The desktop file KLX.DSK: its records, damaged files, and message 080.
#include "config/desktop_file.h"

#include "config/damaged_file.h"

#include <gtest/gtest.h>

#include "framework/testing/app_fixture.h"
#include "framework/testing/temp_directory.h"
#include "framework/testing/ordinary_user.h"

namespace {

namespace fs = std::filesystem;

// Three records: a selected window with a name, an untitled window, and one with a negative left
// column and a name byte above 0x7F.
const std::vector<TDesktopRecord> kThree = {
    {"/home/anna/brief.txt", TRect(1, 2, 41, 12), true},
    {"", TRect(0, 0, 80, 23), false},
    {"/tmp/\x84rger.txt", TRect(-3, 5, 30, 30), false},
};

TEST(DesktopFileTest, RecordsAre277BytesFrontToBack)
{
    const std::string bytes = DesktopFileBytes(kThree);
    ASSERT_EQ(bytes.size(), 3 * 277u);
    const std::string_view first(bytes.data(), 277);
    // The length byte is 20, the size of the name that follows it.
    EXPECT_EQ(first[0], 20);
    EXPECT_EQ(first.substr(1, 20), "/home/anna/brief.txt");
    // These are 235 bytes padding the 255-byte name field plus the 8 reserved bytes: 21 + 243 =
    // 264.
    EXPECT_EQ(first.substr(21, 243), std::string(243, '\0'));  // the rest of the name, reserved
    // Left column 1 and top row 2, as little-endian words.
    EXPECT_EQ(first.substr(264, 4), std::string("\x01\x00\x02\x00", 4));
    EXPECT_EQ(first.substr(268, 4), std::string(4, '\0'));
    // 41 = 0x29 and 12 = 0x0C: the column right of the window and the row below it.
    EXPECT_EQ(first.substr(272, 4), std::string("\x29\x00\x0C\x00", 4));
    EXPECT_EQ(first[276], 1);
    // The untitled window: an empty name; negative coordinates as signed words.
    EXPECT_EQ(bytes[277], 0);
    // -3 as a signed word is 0xFFFD, stored low byte first.
    EXPECT_EQ(bytes[2 * 277 + 264], '\xFD');
    EXPECT_EQ(bytes[2 * 277 + 265], '\xFF');
    EXPECT_EQ(bytes[2 * 277 + 276], 0);
    EXPECT_EQ(ParseDesktopFile(bytes), kThree);
    // No records give no bytes.
    EXPECT_EQ(DesktopFileBytes({}), "");
}

TEST(DesktopFileTest, ANameTooLongToKeepIsWrittenEmpty)
{
    const std::string longest(255, 'a');
    const std::vector<TDesktopRecord> records = {{longest, TRect(0, 0, 30, 10), false},
                                                 {longest + "b", TRect(0, 0, 30, 10), true}};
    const std::vector<TDesktopRecord> read = ParseDesktopFile(DesktopFileBytes(records));
    ASSERT_EQ(read.size(), 2u);
    // 255 bytes is the longest name kept; one byte more and the name is written empty, while the
    // selection still comes back.
    EXPECT_EQ(read[0].FilePath, longest);
    EXPECT_EQ(read[1].FilePath, "");
    EXPECT_TRUE(read[1].WasSelected);
}

TEST(DesktopFileTest, ADamagedFileGivesItsWholeRecords)
{
    std::string bytes = DesktopFileBytes(kThree);
    // 654 bytes hold two whole records, and 276 bytes hold none.
    EXPECT_EQ(ParseDesktopFile(bytes.substr(0, 2 * 277 + 100)), std::vector<TDesktopRecord>(kThree.begin(), kThree.begin() + 2));
    EXPECT_TRUE(ParseDesktopFile(bytes.substr(0, 276)).empty());
    // A garbage record: every byte 0xFF, so a name of 255 bytes and bounds of -1.
    const std::vector<TDesktopRecord> garbage = ParseDesktopFile(std::string(277, '\xFF'));
    ASSERT_EQ(garbage.size(), 1u);
    EXPECT_EQ(garbage[0].FilePath, std::string(255, '\xFF'));
    // Each word 0xFFFF reads as -1.
    EXPECT_EQ(garbage[0].WindowBounds, TRect(-1, -1, -1, -1));
    // A name's bytes after its length carry no meaning.
    bytes[1 + 20] = 'X';
    EXPECT_EQ(ParseDesktopFile(bytes)[0].FilePath, "/home/anna/brief.txt");
}

TEST(DesktopFileTest, SavedAndLoadedThroughTheFile)
{
    TTempDirectory dir;
    const std::string path = (dir.Path() / "KLX.DSK").string();
    EXPECT_TRUE(LoadDesktopRecords(path).empty());  // no file
    ASSERT_TRUE(SaveDesktopRecords(path, kThree));
    EXPECT_EQ(fs::file_size(path), 3 * 277u);
    EXPECT_EQ(LoadDesktopRecords(path), kThree);
    // Saving no records leaves a 0-byte file, which loads as no records.
    ASSERT_TRUE(SaveDesktopRecords(path, {}));
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_TRUE(LoadDesktopRecords(path).empty());
}

// A file cut short within a record: its whole records still count, and it is kept as
// KLX.DSK.DEFEKT before the next save replaces it.
TEST(DesktopFileTest, ADamagedFileIsKeptAsDefekt)
{
    TTempDirectory dir;
    const std::string path = (dir.Path() / "KLX.DSK").string();
    ASSERT_TRUE(SaveDesktopRecords(path, kThree));
    // The file is cut to 654 bytes: two whole records and 100 bytes of the third.
    const std::string cut = ReadWholeFile(path).substr(0, 2 * 277 + 100);
    ASSERT_TRUE(WriteWholeFile(path, cut));
    // Notes are counted relative to whatever earlier tests in the same process left in the list.
    const size_t notes = DamagedFileNotes().size();
    EXPECT_EQ(LoadDesktopRecords(path), (std::vector<TDesktopRecord>{kThree[0], kThree[1]}));
    EXPECT_EQ(DamagedFileNotes().size(), notes + 1);
    // The save replaces the cut file, while the copy kept at load time still holds the cut bytes
    // unchanged.
    ASSERT_TRUE(SaveDesktopRecords(path, kThree));
    EXPECT_EQ(ReadWholeFile(path + ".DEFEKT"), cut);
    EXPECT_EQ(LoadDesktopRecords(path), kThree);
    EXPECT_EQ(DamagedFileNotes().size(), notes + 1) << "a whole file is no damaged one";
}

TEST(DesktopFileTest, AFileThatCannotBeWrittenGives080AndStaysWhole)
{
    TTempDirectory dir;
    const std::string path = (dir.Path() / "KLX.DSK").string();
    // A 3-byte file is placed in a directory that is then left without write permission, so no new
    // file can be created beside it.
    dir.File("KLX.DSK", "old");
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    TTestScreen screen;
    TApplication app;
    // The block runs in a child process. Its exit code 0 means the save failed and the screen
    // showed the 080 message without "080a".
    EXPECT_EXIT(
        {
            BecomeOrdinaryUser();
            std::string shown;
            TInputScript script(screen.Backend);
            script.Then([&] { shown = ScreenDump(); }).Keys({kbEnter});
            const bool saved = SaveDesktopRecords(path, kThree);
            const bool told = shown.find("Kann Arbeitsoberfl\x84" "che") != std::string::npos &&
                              shown.find("Fehler Nummer 080") != std::string::npos &&
                              shown.find("080a") == std::string::npos;
            std::_Exit(!saved && told ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    fs::permissions(dir.Path(), fs::perms::all);
    // The old 3-byte file is still whole.
    EXPECT_EQ(fs::file_size(path), 3u);
}

}  // namespace
