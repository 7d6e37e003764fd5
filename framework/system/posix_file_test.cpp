// Tests of the shared file pieces: the reading loop, the descriptor holder, the current
// directory.
#include "framework/system/posix_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/testing/temp_directory.h"

TEST(PosixFile, ReadAllHandsEveryPieceToItsEndOrStopsWhereTakeSays)
{
    TTempDirectory dir;
    const std::string content = "ABCDEFGHIJKLMNOPQRSTUVW";  // 23 bytes: pieces of 5 and a rest of 3
    dir.File("f", content);
    {
        TFileHandle fd(::open((dir / "f").c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(fd.Valid());
        // With a 5-byte chunk, take sees one piece per read; the last read brings 3 bytes, and the
        // next read's 0 ends ReadAll with 0.
        std::string chunk(5, '\0');
        std::vector<std::string> pieces;
        EXPECT_EQ(ReadAll(fd.Get(), chunk, [&](std::string_view piece) {
                      pieces.emplace_back(piece);
                      return 0;
                  }),
                  0);
        EXPECT_EQ(pieces, (std::vector<std::string>{"ABCDE", "FGHIJ", "KLMNO", "PQRST", "UVW"}));
    }
    {
        TFileHandle fd(::open((dir / "f").c_str(), O_RDONLY | O_CLOEXEC));
        std::string chunk(10, '\0');
        int calls = 0;
        // take stops on its second call, so ECANCELED comes back from ReadAll unchanged and no
        // third piece is read.
        EXPECT_EQ(ReadAll(fd.Get(), chunk, [&](std::string_view) { return ++calls == 2 ? ECANCELED : 0; }), ECANCELED);
        EXPECT_EQ(calls, 2);
    }
    // A directory cannot be read: the reason comes back.
    TFileHandle directory(::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(directory.Valid());
    std::string chunk(8, '\0');
    // read on a directory descriptor fails, and ReadAll returns its errno.
    EXPECT_EQ(ReadAll(directory.Get(), chunk, [](std::string_view) { return 0; }), EISDIR);
}

TEST(PosixFile, TheHandleClosesItsDescriptorOnce)
{
    int raw = -1;
    {
        TFileHandle fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        raw = fd.Get();
        ASSERT_GE(raw, 0);
        // FD_CLOEXEC in the flags shows that fcntl reached the open descriptor.
        EXPECT_EQ(::fcntl(raw, F_GETFD), FD_CLOEXEC);
    }
    EXPECT_EQ(::fcntl(raw, F_GETFD), -1);  // closed when the handle went
    TFileHandle fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    // An explicit Close releases the descriptor early; the destructor's Close then finds -1 and
    // does nothing.
    EXPECT_EQ(fd.Close(), 0);
    EXPECT_FALSE(fd.Valid());
    EXPECT_EQ(fd.Close(), 0);  // nothing left to close
}

TEST(PosixFile, CurrentDirectoryIsTheSystemsNameAndEmptyWhenRemoved)
{
    TTempDirectory dir;
    // Two 200-byte names make a path longer than 256 bytes, so the first getcwd in
    // CurrentDirectory fails with ERANGE and it retries with a larger buffer.
    const std::filesystem::path deep = dir.Directory(std::string(200, 'a')) / std::string(200, 'b');
    std::filesystem::create_directory(deep);  // a name longer than the first buffer tried
    ASSERT_EQ(::chdir(deep.c_str()), 0);
    // canonical resolves any link in the temporary directory's path, as the system's own name for
    // the directory does.
    EXPECT_EQ(CurrentDirectory(), std::filesystem::canonical(deep).string());
    const std::filesystem::path gone = dir.Directory("gone");
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    // Once the directory the process stands in is removed, getcwd fails with something other than
    // ERANGE, so there is no retry and the result is "".
    std::filesystem::remove(gone);
    EXPECT_EQ(CurrentDirectory(), "");
}
