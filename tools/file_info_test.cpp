// Screen tests of the file information: the notice box and the command from the file
// dialog to the result box.
#include "tools/file_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/dialogs/dialog.h"
#include "framework/testing/app_fixture.h"
#include "framework/testing/temp_directory.h"
#include "framework/views/desktop.h"
#include "help/help_contexts.h"
#include "tools/notice_dialog.h"

namespace {

// The members are built in this order: the temporary directory, the test screen, then the
// application shown on it.
class FileInfoTest : public ::testing::Test {
protected:
    TTempDirectory dir;
    TTestScreen screen;
    TShownApplication app;
};

TEST_F(FileInfoTest, OneNoticeAtATimeCentredWithoutCloseBox)
{
    // The %s takes Zeilen from the list, which gives the notice text of the line pass.
    ShowNotice(30, 5, "\r   Moment, z\x84hle %s...", {"Zeilen"});
    ASSERT_TRUE(NoticeShown);
    TNoticeDialog* first = NoticeDlg;
    EXPECT_EQ(first->Flags & wfClose, 0);
    EXPECT_EQ(first->Title, "");
    // Centred on the 80 x 23 desktop: columns 25-54, rows 9-13 of the desktop.
    EXPECT_EQ(first->GetBounds(), TRect(25, 9, 55, 14));
    // The desktop begins on screen row 1, so the box's top frame is on screen row 10. Its text
    // follows the empty line that the leading CR makes, which puts it on row 12, starting at
    // column 26, the first column inside the frame.
    EXPECT_EQ(ScreenText(26, 12, 26), "   Moment, z\x84hle Zeilen...");
    EXPECT_EQ(ScreenText(27, 10, 3), "\xCD\xCD\xCD") << "no close box in the frame";

    // A second notice while one is shown is ignored: the same box stays, and its text never
    // appears.
    ShowNotice(30, 5, "zweite");
    EXPECT_EQ(NoticeDlg, first);
    EXPECT_FALSE(ScreenContains("zweite"));

    HideNotice();
    EXPECT_FALSE(NoticeShown);
    EXPECT_EQ(NoticeDlg, nullptr);
    EXPECT_FALSE(ScreenContains("Moment"));
    HideNotice();  // nothing shown: nothing happens
}

TEST_F(FileInfoTest, ChosenFileIsCountedAndShownWithDots)
{
    std::string text;
    for (int i = 0; i < 100; ++i) text += "Wort Wort\r\n";
    dir.File("brief.txt", text);
    std::string seen;
    bool noticeLeft = true;
    // The script types the path into the file dialog and presses Enter to open it. The Then step
    // reads rows 6-14 while the result box is running, and a second Enter closes the box.
    TInputScript script(screen.Backend);
    script.Text(dir / "brief.txt")
        .Keys({kbEnter})
        .Then([&] {
            noticeLeft = NoticeShown;
            for (int y = 6; y <= 14; ++y) seen += ScreenRow(y) + "\n";
        })
        .Keys({kbEnter});
    ShowFileInfo();
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(noticeLeft);
    EXPECT_NE(seen.find("Dateiinformation"), std::string::npos) << seen;
    EXPECT_NE(seen.find(" Dateiname: " + (dir / "brief.txt")), std::string::npos) << seen;
    // 100 lines of Wort Wort with CR LF take 11 bytes each, which makes 1.100 bytes, 200 words,
    // and 100 lines that need 2 pages of 66.
    EXPECT_NE(seen.find(" Dateigr\x94\xE1" "e: 1.100 Bytes"), std::string::npos) << seen;
    EXPECT_NE(seen.find(" Format: ASCII, CR LF"), std::string::npos) << seen;
    EXPECT_NE(seen.find(" Anzahl W\x94rter: 200"), std::string::npos) << seen;
    EXPECT_NE(seen.find(" Anzahl Seiten: 2"), std::string::npos) << seen;
    EXPECT_NE(seen.find(" Anzahl Zeilen: 100"), std::string::npos) << seen;
    EXPECT_FALSE(ScreenContains("Dateiinformation"));
}

// A long path is shortened from the left, so that all four counts stay in the box.
TEST_F(FileInfoTest, ALongPathLeavesEveryCountInTheBox)
{
    const std::string folder = "ein_langer_ordnername/noch_ein_langer_name";
    std::filesystem::create_directories(dir.Path() / folder);
    const std::string path = dir / (folder + "/brief.txt");
    // At least 66 characters, more than the 46 the name line allows, so the path has to be
    // shortened.
    ASSERT_GE(path.size(), 66u);
    std::ofstream(path) << "Wort\r\n";
    std::string seen;
    TInputScript script(screen.Backend);
    script.Text(path)
        .Keys({kbEnter})
        .Then([&] {
            for (int y = 7; y <= 13; ++y) seen += ScreenRow(y) + "\n";
        })
        .Keys({kbEnter});
    ShowFileInfo();
    EXPECT_TRUE(script.Done());
    EXPECT_NE(seen.find(" Dateiname: .../noch_ein_langer_name/brief.txt"), std::string::npos) << seen;
    for (const char* count : {" Dateigr\x94\xE1" "e: 6 Bytes", " Anzahl W\x94rter: 1", " Anzahl Seiten: 1",
                              " Anzahl Zeilen: 1"})
        EXPECT_NE(seen.find(count), std::string::npos) << count << "\n" << seen;
}

// The file dialog still returns a name that does not exist. Every count is then 0, and while the
// box runs the help context is the result box's.
TEST_F(FileInfoTest, AFileThatVanishedShowsZeros)
{
    std::string seen;
    uint16_t help = 0;
    TInputScript script(screen.Backend);
    script.Text(dir / "weg.txt")
        .Keys({kbEnter})
        .Then([&] {
            help = TProgram::Application->GetHelpCtx();
            for (int y = 6; y <= 14; ++y) seen += ScreenRow(y) + "\n";
        })
        .Keys({kbEsc});
    ShowFileInfo();
    EXPECT_EQ(help, hcDateiinformationDialog);
    EXPECT_NE(seen.find(" Dateigr\x94\xE1" "e: 0 Bytes"), std::string::npos) << seen;
    EXPECT_NE(seen.find(" Anzahl Zeilen: 0"), std::string::npos) << seen;
}

TEST_F(FileInfoTest, CancelledFileDialogShowsNothing)
{
    TInputScript script(screen.Backend);
    script.Keys({kbEsc});
    ShowFileInfo();
    EXPECT_TRUE(script.Done());
    // Cancelling the file dialog leaves no box on the desktop.
    EXPECT_EQ(TProgram::DeskTop->Current, nullptr);
}

}  // namespace
