// Where the program's files live: a portable copy keeps them beside itself, an installed
// one (../share/klx beside its folder) reads its help from there and keeps the user's files
// in $XDG_CONFIG_HOME/klx, made when missing; a folder that cannot be used is told once.
#include "app/program_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "app/command_line.h"
#include "app/commands.h"
#include "framework/testing/app_fixture.h"
#include "framework/testing/environment_variable.h"
#include "framework/testing/ordinary_user.h"
#include "framework/testing/temp_directory.h"

namespace {

class ProgramFilesTest : public ::testing::Test {
protected:
    TTempDirectory dir;
    TEnvironmentVariable noXdg{"XDG_CONFIG_HOME", nullptr};
    TEnvironmentVariable home{"HOME", (dir / "home").c_str()};

    // An installed layout: <dir>/usr/bin/klx beside <dir>/usr/share/klx.
    std::string InstalledBin()
    {
        dir.Directory("usr");
        dir.Directory("usr/bin");
        dir.Directory("usr/share");
        dir.Directory("usr/share/klx");
        return dir / "usr/bin";
    }
    void TearDown() override { SetProgramDir(FindProgramDir(nullptr)); }
};

TEST_F(ProgramFilesTest, PortableCopyKeepsEverythingBesideItself)
{
    // A share folder elsewhere, or a share without klx, makes no installed copy.
    dir.Directory("share");
    dir.Directory("bin");
    const TProgramPlaces places = FindProgramPlaces(dir / "bin");
    EXPECT_FALSE(places.Installed);
    EXPECT_EQ(places.DataDir, dir / "bin");
    EXPECT_EQ(places.UserDir, dir / "bin");

    SetProgramDir(dir / "bin");
    EXPECT_EQ(ProgramFile("KLX.INI"), dir / "bin/KLX.INI");
    EXPECT_EQ(ProgramDataFile("KLXHELP.HLP"), dir / "bin/KLXHELP.HLP");
    EXPECT_EQ(PrepareUserDir(), "");
    EXPECT_TRUE(UserFilesWritable());
    EXPECT_EQ(dir.Names("bin"), std::vector<std::string>{}) << "nothing made beside a portable copy";
}

TEST_F(ProgramFilesTest, InstalledCopyReadsFromShareAndKeepsTheUsersFilesInTheirConfigFolder)
{
    const std::string bin = InstalledBin();
    struct Case {
        const char* xdg;       // nullptr: unset
        std::string userDir;
    };
    const Case cases[] = {
        {nullptr, dir / "home/.config/klx"},
        {"", dir / "home/.config/klx"},
        // Relative values are ignored, as the XDG rules say.
        {"relative/conf", dir / "home/.config/klx"},
        {"/elsewhere/conf/", "/elsewhere/conf/klx"},
    };
    for (const Case& c : cases) {
        TEnvironmentVariable xdg("XDG_CONFIG_HOME", c.xdg);
        const TProgramPlaces places = FindProgramPlaces(bin);
        EXPECT_TRUE(places.Installed);
        EXPECT_EQ(places.DataDir, dir / "usr/share/klx") << "\"..\" resolved";
        EXPECT_EQ(places.UserDir, c.userDir) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(ProgramFilesTest, InstalledCopyMakesTheUsersFolderForTheUserAlone)
{
    SetProgramDir(InstalledBin());
    EXPECT_EQ(PrepareUserDir(), "");
    EXPECT_TRUE(UserFilesWritable());
    EXPECT_EQ(FileMode(dir.Path() / "home/.config/klx") & 07777, 0700u);
    EXPECT_EQ(FileMode(dir.Path() / "home/.config") & 07777, 0700u);
    EXPECT_EQ(ProgramFile("NOTIZ.KLX"), dir / "home/.config/klx/NOTIZ.KLX");
    EXPECT_EQ(ProgramDataFile("KLX.TXT"), dir / "usr/share/klx/KLX.TXT");
    // Found as it is the second time; an existing folder keeps its mode.
    ASSERT_EQ(::chmod((dir.Path() / "home/.config/klx").c_str(), 0750), 0);
    SetProgramDir(dir / "usr/bin");
    EXPECT_EQ(PrepareUserDir(), "");
    EXPECT_EQ(FileMode(dir.Path() / "home/.config/klx") & 07777, 0750u);
    // Nothing beside the program.
    EXPECT_EQ(dir.Names("usr/bin"), std::vector<std::string>{});
}

TEST_F(ProgramFilesTest, AFolderThatCannotBeMadeIsToldOnceAndNothingIsWritten)
{
    dir.File("plain", "a file where a folder should be");
    TEnvironmentVariable xdg("XDG_CONFIG_HOME", (dir / "plain").c_str());
    SetProgramDir(InstalledBin());
    const std::string message = PrepareUserDir();
    EXPECT_NE(message.find("nicht anlegen"), std::string::npos) << message;
    EXPECT_NE(message.find(dir / "plain/klx"), std::string::npos) << message;
    EXPECT_NE(message.find("Grundeinstellungen"), std::string::npos) << message;
    EXPECT_FALSE(UserFilesWritable());
    // A new program directory (a test's) starts over.
    SetProgramDir(dir / "usr");
    EXPECT_TRUE(UserFilesWritable());
}

TEST_F(ProgramFilesTest, AFolderThatTakesNoFilesIsTold)
{
    // The portable copy's own folder, which an ordinary user may not write.
    dir.Directory("bin");
    ASSERT_EQ(::chmod((dir.Path() / "bin").c_str(), 0555), 0);
    SetProgramDir(dir / "bin");
    EXPECT_EXIT(
        {
            BecomeOrdinaryUser();
            const std::string message = PrepareUserDir();
            std::fputs(message.c_str(), stderr);
            std::_Exit(UserFilesWritable() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "nicht schreiben:\r.*/bin\r");
}

TEST_F(ProgramFilesTest, TheProblemIsShownInOneBoxWideEnoughForTheFolder)
{
    TTestScreen screen;
    TShownApplication app;
    const std::string folder = "/home/ein-langer-benutzername/.config/noch-ein-ordner/klx";
    bool shown = false;
    TInputScript script(screen.Backend);
    script.Then([&] {
        shown = ScreenContains(folder) && ScreenContains("Fehler");
        screen.Backend.PushKey(kbEnter);
    });
    ShowUserDirProblem("Kann im Ordner nicht schreiben:\r" + folder + "\rWeiter.");
    EXPECT_TRUE(shown) << ScreenDump();
    EXPECT_TRUE(script.Done());
}

}  // namespace
