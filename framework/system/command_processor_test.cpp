/*
 * Tests the order in which CommandProcessor consults the environment, FindProgram's checks on
 * explicit paths and along PATH, and ShellQuoted by letting a real shell print a quoted text back.
 */
#include "framework/system/command_processor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "framework/testing/environment_variable.h"
#include "framework/testing/temp_directory.h"

namespace {

TEST(CommandProcessor, ComspecThenShellThenBinSh)
{
    {
        TEnvironmentVariable comspec("COMSPEC", "/opt/cmd");
        TEnvironmentVariable shell("SHELL", "/bin/zsh");
        EXPECT_EQ(CommandProcessor(), "/opt/cmd");
    }
    {
        // An empty COMSPEC counts as unset, so SHELL is taken.
        TEnvironmentVariable comspec("COMSPEC", "");
        TEnvironmentVariable shell("SHELL", "/bin/zsh");
        EXPECT_EQ(CommandProcessor(), "/bin/zsh");
    }
    {
        TEnvironmentVariable comspec("COMSPEC", nullptr);
        TEnvironmentVariable shell("SHELL", nullptr);
        EXPECT_EQ(CommandProcessor(), "/bin/sh");
    }
}

TEST(CommandProcessor, FindProgramNeedsAnExecutableRegularFile)
{
    TTempDirectory dir;
    const std::string tool = dir.File("werkzeug", "#!/bin/sh\n").string();
    const std::string data = dir.File("daten", "").string();
    ::chmod(tool.c_str(), 0755);
    dir.Directory("ordner");
    EXPECT_EQ(FindProgram(tool), tool);
    EXPECT_EQ(FindProgram(data), "") << "not executable";
    EXPECT_EQ(FindProgram(dir / "ordner"), "") << "a directory";
    EXPECT_EQ(FindProgram(dir / "fehlt"), "");
    EXPECT_EQ(FindProgram(""), "");
    // A bare name is looked for along PATH.
    TEnvironmentVariable path("PATH", (dir.Dir() + "leer:" + dir.Path().string()).c_str());
    EXPECT_EQ(FindProgram("werkzeug"), dir.Path().string() + "/werkzeug");
    // daten lies in a PATH directory but is refused for lacking execute permission.
    EXPECT_EQ(FindProgram("daten"), "");
}

TEST(CommandProcessor, ShellQuotingKeepsBlanksAndQuotes)
{
    EXPECT_EQ(ShellQuoted("/bin/sh"), "'/bin/sh'");
    EXPECT_EQ(ShellQuoted("/mein ordner/it's"), "'/mein ordner/it'\\''s'");
    // What the shell makes of it is the text itself.
    TTempDirectory dir;
    const std::string out = dir / "aus";
    const std::string text = "a b'c\"$HOME`x`";
    // The text holds a blank, both quotes, "$" and backquotes. printf %s writes it back unchanged
    // only if the shell expanded none of them, and the output path is quoted the same way.
    ASSERT_EQ(std::system(("printf %s " + ShellQuoted(text) + " > " + ShellQuoted(out)).c_str()), 0);
    EXPECT_EQ(ReadWholeFile(out), text);
}

}  // namespace
