// Tests of the file service beyond what the file editor's and the settings file's tests
// show through their callers: the difference between replacing whole and writing in
// place, the reasons given for failures, the link-hop limit, and writing to a pipe.
#include "framework/system/file_service.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/testing/ordinary_user.h"
#include "framework/testing/temp_directory.h"

namespace {

namespace fs = std::filesystem;

TEST(FileService, DirectoryAndBackupNames)
{
    const struct {
        const char* path;
        const char* directory;
        const char* backup;
    } cases[] = {
        {"/usr/local/bin/klx", "/usr/local/bin/", "/usr/local/bin/klx.BAK"},
        {"/klx", "/", "/klx.BAK"},
        {"klx", "", "klx.BAK"},
        {"build//klx", "build//", "build//klx.BAK"},
        {"/d/TEXT.TXT", "/d/", "/d/TEXT.BAK"},
        {"/d.x/TEXT", "/d.x/", "/d.x/TEXT.BAK"},
        {"/d/a.b.c", "/d/", "/d/a.b.BAK"},
        {"/d/.profile", "/d/", "/d/.profile.BAK"},  // a leading dot belongs to the name
        {"X.BAK", "", "X.BAK"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
        EXPECT_EQ(BackupFileName(c.path), c.backup) << c.path;
    }
}

TEST(FileService, PartsBecomeTheWholeFileAndNothingIsLeftBeside)
{
    TTempDirectory dir;
    const std::string name = dir / "a.dat";
    ASSERT_TRUE(WriteFileSafely(name, {"erster ", "", "zweiter Teil"}).Ok());
    EXPECT_EQ(ReadWholeFile(name), "erster zweiter Teil");
    ASSERT_TRUE(WriteFileSafely(name, {}).Ok());
    EXPECT_EQ(ReadWholeFile(name), "");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.dat"});
}

// NewOnly never replaces anything: an existing file, a link (even a dangling one) and a
// directory stay as they are, and the new file is made only under a free name.
TEST(FileService, NewOnlyWritesOnlyUnderAFreeName)
{
    TTempDirectory dir;
    dir.File("alt", "alter Text");
    ASSERT_EQ(::symlink("nirgends", (dir / "link").c_str()), 0);
    dir.Directory("verz");
    for (const char* taken : {"alt", "link", "verz"}) {
        SCOPED_TRACE(taken);
        const TFileWriteResult result = WriteFileSafely(dir / taken, {"neu"}, {.NewOnly = true});
        EXPECT_EQ(result.Failure, TFileWriteFailure::Exists);
        EXPECT_EQ(FileWriteErrorText(result), "existiert bereits");
    }
    EXPECT_EQ(ReadWholeFile(dir / "alt"), "alter Text");
    EXPECT_FALSE(std::filesystem::exists(dir / "nirgends"));

    ::umask(022);
    ASSERT_TRUE(WriteFileSafely(dir / "frei", {"ne", "u"}, {.NewOnly = true, .OwnerOnly = true}).Ok());
    EXPECT_EQ(ReadWholeFile(dir / "frei"), "neu");
    struct stat st;
    ASSERT_EQ(::stat((dir / "frei").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(WriteFileSafely(dir / "offen", {"x"}, {.NewOnly = true}).Ok());
    ASSERT_EQ(::stat((dir / "offen").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"alt", "frei", "link", "offen", "verz"}));
}

// Without InPlace a file is replaced whole: its other hard links keep the old bytes. With
// it, the file keeps its inode and every link sees the new bytes.
TEST(FileService, HardLinksAreCutByAReplacementAndKeptInPlace)
{
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        TTempDirectory dir;
        dir.File("a", "alter Text");
        ASSERT_EQ(::link((dir / "a").c_str(), (dir / "b").c_str()), 0);
        ASSERT_TRUE(WriteFileSafely(dir / "a", {"neu"}, {.InPlace = inPlace}).Ok());
        EXPECT_EQ(ReadWholeFile(dir / "a"), "neu");
        EXPECT_EQ(ReadWholeFile(dir / "b"), inPlace ? "neu" : "alter Text");
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a", "b"}));
    }
}

// In a directory that takes no new files, only InPlace writes a file that may be written;
// a replacement fails and leaves it alone. Run as an ordinary user in a child process.
TEST(FileServiceDeathTest, AWriteProtectedDirectoryRefusesAReplacement)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        TTempDirectory dir;
        const std::string name = dir / "a";
        dir.File("a", "alt");
        ASSERT_EQ(::chmod(name.c_str(), 0666), 0);
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
        EXPECT_EXIT(
            {
                BecomeOrdinaryUser();
                const TFileWriteResult r = WriteFileSafely(name, {"neu"}, {.InPlace = inPlace});
                const bool expected = inPlace ? r.Ok()
                                              : r.Failure == TFileWriteFailure::CreateFailed && r.Error == EACCES;
                std::_Exit(expected ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(ReadWholeFile(name), inPlace ? "neu" : "alt");
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"a"});
    }
}

TEST(FileService, FailuresNameTheirReason)
{
    TTempDirectory dir;
    dir.Directory("verzeichnis");
    ASSERT_EQ(::symlink("kreis2", (dir / "kreis1").c_str()), 0);
    ASSERT_EQ(::symlink("kreis1", (dir / "kreis2").c_str()), 0);
    const struct {
        std::string path;
        TFileWriteOptions options;
        TFileWriteFailure failure;
        int error;
        std::string text;
    } cases[] = {
        {dir / "verzeichnis", {}, TFileWriteFailure::IsDirectory, EISDIR, "ist ein Verzeichnis"},
        {"/dev/null", {}, TFileWriteFailure::NotAFile, 0, "ist keine gew\x94hnliche Datei"},
        {dir / "kreis1", {}, TFileWriteFailure::Unreachable, ELOOP, "Too many levels of symbolic links"},
        {dir / "fehlt/a", {}, TFileWriteFailure::CreateFailed, ENOENT,
         "neue Datei nicht anlegbar: No such file or directory"},
    };
    for (const auto& c : cases) {
        const TFileWriteResult r = WriteFileSafely(c.path, {"x"}, c.options);
        EXPECT_EQ(r.Failure, c.failure) << c.path;
        EXPECT_EQ(r.Error, c.error) << c.path;
        // The system's texts depend on the locale; the tests run in the C locale.
        EXPECT_EQ(FileWriteErrorText(r), c.text) << c.path;
    }
    EXPECT_TRUE(fs::is_directory(dir / "verzeichnis"));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"kreis1", "kreis2", "verzeichnis"}));

    // A character device is written directly only in place.
    EXPECT_TRUE(WriteFileSafely("/dev/null", {"x"}, {.InPlace = true}).Ok());
    EXPECT_EQ(FileWriteErrorText({}), "");
    EXPECT_EQ(FileWriteErrorText({.Failure = TFileWriteFailure::WriteFailed}), "Schreibfehler");
}

TEST(FileService, AsManyLinksAsTheKernelFollowsAndNoMore)
{
    TTempDirectory dir;
    // link0 -> link1 -> ... -> link<n> -> ziel
    auto chain = [&dir](int links) {
        for (int i = 0; i < links; ++i) {
            const std::string to = i + 1 < links ? "link" + std::to_string(i + 1) : "ziel";
            fs::remove(dir / ("link" + std::to_string(i)));
            fs::create_symlink(to, dir / ("link" + std::to_string(i)));
        }
        return dir / "link0";
    };
    ASSERT_TRUE(WriteFileSafely(chain(kMaxLinkHops), {"am Ziel"}).Ok());
    EXPECT_EQ(ReadWholeFile(dir / "ziel"), "am Ziel");
    const TFileWriteResult r = WriteFileSafely(chain(kMaxLinkHops + 1), {"zu weit"});
    EXPECT_EQ(r.Failure, TFileWriteFailure::Unreachable);
    EXPECT_EQ(r.Error, ELOOP);
    EXPECT_EQ(ReadWholeFile(dir / "ziel"), "am Ziel");
}

TEST(FileService, WriteAllToAPipeStopsWhenTheReaderStallsOrLeaves)
{
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    const std::string many(1 << 20, 'x');  // more than a pipe holds
    EXPECT_EQ(WriteAll(fds[1], many, 20), ETIMEDOUT);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ::sigaction(SIGPIPE, &ignore, &previous);
    ::close(fds[0]);
    EXPECT_EQ(WriteAll(fds[1], "x", 20), EPIPE);
    ::sigaction(SIGPIPE, &previous, nullptr);
    ::close(fds[1]);
}

// The program's own files: a link in their place is refused, not followed, and so is
// anything that is no regular file; the message names the file.
TEST(FileService, NoFollowRefusesALinkAndWhatIsNoRegularFile)
{
    TTempDirectory dir;
    dir.File("authorized_keys", "geheim");
    ASSERT_EQ(::symlink((dir / "authorized_keys").c_str(), (dir / "KLX.MAC").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "KLX.CFG").c_str(), 0600), 0);
    TFileWriteResult result = WriteFileSafely(dir / "KLX.MAC", {"neu"}, {.NoFollow = true});
    EXPECT_EQ(result.Failure, TFileWriteFailure::IsLink);
    EXPECT_EQ(RefusedFileText("KLX.MAC", result), "Die Datei KLX.MAC ist eine symbolische Verkn\x81pfung und wird nicht benutzt.");
    result = WriteFileSafely(dir / "KLX.CFG", {"neu"}, {.NoFollow = true});
    EXPECT_EQ(result.Failure, TFileWriteFailure::NotAFile);
    EXPECT_EQ(RefusedFileText("KLX.CFG", result), "Die Datei KLX.CFG ist keine gew\x94hnliche Datei und wird nicht benutzt.");
    EXPECT_EQ(RefusedFileText("KLX.CFG", ENOENT), "");
    EXPECT_EQ(ReadWholeFile(dir / "authorized_keys"), "geheim");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "KLX.MAC"));
    EXPECT_TRUE(WriteFileSafely(dir / "KLX.DSK", {"neu"}, {.NoFollow = true}).Ok());
    EXPECT_EQ(ReadWholeFile(dir / "KLX.DSK"), "neu");
}

// The backup is the old file itself under a second name (a hard link made before the new
// file takes its place, so the file is never missing), replacing the old backup in one
// step; written in place, it is a copy. A file named like its own backup gets none.
TEST(FileService, TheBackupIsALinkToTheOldFileOrACopyAndNeverOfItself)
{
    TTempDirectory dir;
    dir.File("a.txt", "alt");
    dir.File("a.BAK", "uralt");
    struct stat before, after;
    ASSERT_EQ(::stat((dir / "a.txt").c_str(), &before), 0);
    ASSERT_TRUE(WriteFileSafely(dir / "a.txt", {"neu"}, {.Backup = true}).Ok());
    EXPECT_EQ(ReadWholeFile(dir / "a.txt"), "neu");
    EXPECT_EQ(ReadWholeFile(dir / "a.BAK"), "alt");
    ASSERT_EQ(::stat((dir / "a.BAK").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the old file itself, not a copy";
    EXPECT_EQ(after.st_nlink, 1u);

    // A file with a second hard link is written in place: its backup is a copy.
    ASSERT_EQ(::link((dir / "a.txt").c_str(), (dir / "b.txt").c_str()), 0);
    ASSERT_TRUE(WriteFileSafely(dir / "a.txt", {"neuer"}, {.Backup = true, .InPlace = true}).Ok());
    EXPECT_EQ(ReadWholeFile(dir / "b.txt"), "neuer");
    EXPECT_EQ(ReadWholeFile(dir / "a.BAK"), "neu");

    dir.File("X.BAK", "alt");
    const TFileWriteResult result = WriteFileSafely(dir / "X.BAK", {"neu"}, {.Backup = true});
    EXPECT_TRUE(result.Ok());
    EXPECT_FALSE(result.BackupFailed);
    EXPECT_EQ(ReadWholeFile(dir / "X.BAK"), "neu");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"X.BAK", "a.BAK", "a.txt", "b.txt"}));
}

}  // namespace
