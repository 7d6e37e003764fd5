// Marks of edited files: taken and counted within one process, a running holder named, a
// holder that ended (or whose process id was used again) counting as none.
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/testing/temp_directory.h"
#include "platform/testing/other_program.h"

namespace {

std::string Target(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::read_symlink(path, ec).string();
}

TEST(FileLock, TakenOncePerProcessAndGoneWithTheLastRelease)
{
    TTempDirectory dir;
    const std::string file = dir / "brief.txt";
    EXPECT_EQ(FileLockName(file), dir / ".brief.txt.klxlock");
    TFileLockState state = AcquireFileLock(file);
    EXPECT_TRUE(state.Ours);
    EXPECT_EQ(Target(FileLockName(file)).rfind("klx:" + std::to_string(::getpid()) + ":", 0), 0u);
    EXPECT_TRUE(AcquireFileLock(file).Ours) << "a second window on the same file";
    ReleaseFileLock(file);
    EXPECT_TRUE(std::filesystem::is_symlink(FileLockName(file)));
    ReleaseFileLock(file);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

TEST(FileLock, ARunningHolderIsNamedAndOneThatEndedCountsAsNone)
{
    TTempDirectory dir;
    const std::string file = dir / "brief.txt";
    TOtherProgram other;
    ASSERT_TRUE(other.Edit(file));
    TFileLockState state = AcquireFileLock(file);
    EXPECT_FALSE(state.Ours);
    EXPECT_EQ(state.OtherPid, other.Pid());
    EXPECT_EQ(Target(FileLockName(file)), other.Mark()) << "the holder's mark is left alone";
    ReleaseFileLock(file);  // not ours: nothing happens
    EXPECT_EQ(Target(FileLockName(file)), other.Mark());

    other.End();  // killed: its mark stays behind
    state = AcquireFileLock(file);
    EXPECT_TRUE(state.Ours);
    ReleaseFileLock(file);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

TEST(FileLock, AProcessIdUsedAgainByAnotherProcessIsNoHolder)
{
    TTempDirectory dir;
    const std::string file = dir / "brief.txt";
    TOtherProgram other;
    const std::string wrongStart = "klx:" + std::to_string(other.Pid()) + ":1";
    ASSERT_EQ(::symlink(wrongStart.c_str(), FileLockName(file).c_str()), 0);
    EXPECT_TRUE(AcquireFileLock(file).Ours);
    ReleaseAllFileLocks();
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

TEST(FileLock, WhatIsNoMarkOfOursIsLeftAloneAndNothingStops)
{
    TTempDirectory dir;
    std::ofstream(dir / ".a.txt.klxlock") << "eine Datei";
    ASSERT_EQ(::symlink("irgendwohin", FileLockName(dir / "b.txt").c_str()), 0);
    for (const char* name : {"a.txt", "b.txt", "fehlt/c.txt"}) {
        SCOPED_TRACE(name);
        const TFileLockState state = AcquireFileLock(dir / name);
        EXPECT_FALSE(state.Ours);
        EXPECT_EQ(state.OtherPid, 0);
    }
    EXPECT_EQ(ReadWholeFile(dir / ".a.txt.klxlock"), "eine Datei");
    EXPECT_EQ(Target(dir / ".b.txt.klxlock"), "irgendwohin");
}

TEST(FileLock, ReleasingAllRemovesEveryMarkWhateverItsTakes)
{
    TTempDirectory dir;
    AcquireFileLock(dir / "a.txt");
    AcquireFileLock(dir / "a.txt");
    AcquireFileLock(dir / "b.txt");
    ReleaseAllFileLocks();
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
    EXPECT_TRUE(AcquireFileLock(dir / "a.txt").Ours) << "taken anew afterwards";
    ReleaseFileLock(dir / "a.txt");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

}  // namespace
