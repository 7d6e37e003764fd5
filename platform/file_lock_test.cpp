// Marks of edited files: taken and counted within one process, a running holder named, the
// mark of a holder that ended taken over, and one mark for every way to the same file.
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/testing/temp_directory.h"
#include "platform/testing/other_program.h"

namespace {

TEST(FileLock, TakenOncePerProcessAndGoneWithTheLastRelease)
{
    TTempDirectory dir;
    const std::string file = dir / "brief.txt";
    EXPECT_EQ(FileLockName(file), dir / ".brief.txt.klxlock");
    TFileLockState state = AcquireFileLock(file);
    EXPECT_TRUE(state.Ours);
    EXPECT_EQ(ReadWholeFile(FileLockName(file)), "klx:" + std::to_string(::getpid()) + "\n");
    EXPECT_TRUE(AcquireFileLock(file).Ours) << "a second window on the same file";
    ReleaseFileLock(file);
    EXPECT_TRUE(std::filesystem::is_regular_file(FileLockName(file)));
    ReleaseFileLock(file);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

// The kernel's lock says who edits: the holder is named while it runs, and once it has
// ended (killed, its mark file left behind) the mark is simply taken over.
TEST(FileLock, ARunningHolderIsNamedAndTheMarkOfOneThatEndedIsTakenOver)
{
    TTempDirectory dir;
    const std::string file = dir / "brief.txt";
    TOtherProgram other, third;  // both started before this process holds anything
    ASSERT_TRUE(other.Edit(file));
    TFileLockState state = AcquireFileLock(file);
    EXPECT_FALSE(state.Ours);
    EXPECT_EQ(state.OtherPid, other.Pid());
    EXPECT_EQ(ReadWholeFile(FileLockName(file)), other.Mark()) << "the holder's mark is left alone";
    ReleaseFileLock(file);  // not ours: nothing happens
    EXPECT_EQ(ReadWholeFile(FileLockName(file)), other.Mark());

    other.End();
    EXPECT_EQ(dir.Names(), std::vector<std::string>{".brief.txt.klxlock"}) << "left behind";
    state = AcquireFileLock(file);
    EXPECT_TRUE(state.Ours);
    EXPECT_EQ(ReadWholeFile(FileLockName(file)), "klx:" + std::to_string(::getpid()) + "\n");
    EXPECT_FALSE(third.Edit(file)) << "ours now";
    ReleaseFileLock(file);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

// The same file through a symbolic link, or a path of other parts, has the same mark.
TEST(FileLock, EveryWayToTheSameFileFindsTheSameMark)
{
    TTempDirectory dir;
    dir.Directory("echt");
    ASSERT_TRUE(WriteWholeFile(dir / "echt/brief.txt", "Text"));
    ASSERT_EQ(::symlink("echt/brief.txt", (dir / "verweis.txt").c_str()), 0);
    EXPECT_EQ(FileLockName(dir / "verweis.txt"), dir / "echt/.brief.txt.klxlock");
    TOtherProgram other;
    ASSERT_TRUE(other.Edit(dir / "verweis.txt"));
    for (const std::string& way : {dir / "echt/brief.txt", dir / "verweis.txt"}) {
        SCOPED_TRACE(way);
        const TFileLockState state = AcquireFileLock(way);
        EXPECT_FALSE(state.Ours);
        EXPECT_EQ(state.OtherPid, other.Pid());
    }
}

TEST(FileLock, WhatIsNoMarkFileIsLeftAloneAndNothingStops)
{
    TTempDirectory dir;
    dir.Directory(".a.txt.klxlock");
    ASSERT_EQ(::symlink("irgendwohin", FileLockName(dir / "b.txt").c_str()), 0);
    for (const char* name : {"a.txt", "b.txt", "fehlt/c.txt"}) {
        SCOPED_TRACE(name);
        const TFileLockState state = AcquireFileLock(dir / name);
        EXPECT_FALSE(state.Ours);
        EXPECT_EQ(state.OtherPid, 0);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / ".a.txt.klxlock"));
    EXPECT_EQ(std::filesystem::read_symlink(dir / ".b.txt.klxlock"), "irgendwohin");
    EXPECT_FALSE(std::filesystem::exists(dir / "irgendwohin"));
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
