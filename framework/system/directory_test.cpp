// Tests of the directory-search service, in temporary directories.
#include "framework/system/directory.h"

#include "framework/core/cp850.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "framework/testing/ordinary_user.h"
#include "framework/testing/temp_directory.h"

namespace {

namespace fs = std::filesystem;
using fs::path;

// name -> attributes of a listing.
std::map<std::string, int> Listing(const std::string& dir, const std::string& mask, uint8_t attr, int* error = nullptr)
{
    // Keying by name puts the entries in byte order, whatever order the file system gives them.
    std::vector<TSearchRec> entries;
    const int e = ListDirectory(dir, mask, attr, entries);
    // error is optional, and the listing is returned even on failure, holding what was read before
    // it.
    if (error != nullptr) *error = e;
    std::map<std::string, int> names;
    for (const TSearchRec& r : entries) names[r.Name] = r.Attr;
    return names;
}

std::vector<std::string> Names(const std::map<std::string, int>& listing)
{
    std::vector<std::string> names;
    // Names come out in the map's sorted order, which the expected vectors below follow.
    for (const auto& [name, attr] : listing) names.push_back(name);
    return names;
}

TEST(MatchesMask, FollowsDosRulesWithoutRegardToCase)
{
    struct Case {
        const char* Name;
        const char* Mask;
        bool Matches;
    };
    // The cases cover stars and "?", masks ending in ".*" or ".", case folding in both directions
    // for ASCII and for single-byte code page 850 characters, an empty mask, an empty name, and
    // repeated stars that force backtracking. "aa" against "*a*a*a*" needs three a's and fails.
    const Case cases[] = {
        {"brief.txt", "*.*", true},       {"Makefile", "*.*", true},     {"a.b.c", "*.*", true},
        {".profile", "*.*", true},        {"brief.txt", "*", true},      {"brief.txt", "*.txt", true},
        {"BRIEF.TXT", "*.txt", true},     {"brief.txt", "*.TXT", true},  {"brief.txt.bak", "*.txt", false},
        {"a.b.txt", "*.txt", true},       {"brief", "brief.*", true},    {"brief.doc", "brief.*", true},
        {"briefe", "brief.*", false},     {"brief.txt", "?rief.txt", true}, {"rief.txt", "?rief.txt", false},
        {"ab", "a?", true},               {"a", "a?", false},            {"abc", "a*c", true},
        {"ac", "a*c", true},              {"abd", "a*c", false},         {"Makefile", "*.", true},
        {"brief.txt", "*.", false},       {"\x84rger.txt", "\x8E*", true},  {"\x99L", "\x94l", true},
        {"\x81" "ber", "\x9A*", true},     {"\xE1", "\xE1", true},         {"x", "", false},
        {"", "*", true},                  {"aaa", "*a*a*a*", true},      {"aa", "*a*a*a*", false},
    };
    // Each failing case is reported with its name and mask.
    for (const Case& c : cases) EXPECT_EQ(MatchesMask(c.Name, c.Mask), c.Matches) << c.Name << " / " << c.Mask;
    EXPECT_TRUE(IsWild("a*"));
    EXPECT_TRUE(IsWild("a?b"));
    // A full path without "*" or "?" is not wild.
    EXPECT_FALSE(IsWild("/tmp/brief.txt"));
}

TEST(FExpandAndFSplit, ResolveAgainstTheCurrentDirectoryAndSplitNames)
{
    TTempDirectory tmp;
    tmp.Directory("sub/deeper");
    // This test changes the process's current directory, and the expected paths are built from
    // here, so they hold wherever the temporary directory lies.
    ASSERT_EQ(SetCurDir(tmp.Dir() + "sub"), 0);
    const std::string here = tmp.Dir() + "sub/";

    struct Case {
        std::string In, Out;
    };
    const Case cases[] = {
        {"", here},
        {"brief.txt", here + "brief.txt"},
        {"./deeper/../brief.txt", here + "brief.txt"},
        {"deeper/", here + "deeper/"},
        {"..", tmp.Dir().substr(0, tmp.Dir().size() - 1)},
        {"/a//b/./c/../d", "/a/b/d"},
        {"/../..", "/"},
        {"/", "/"},
        {"/x/", "/x/"},
    };
    for (const Case& c : cases) EXPECT_EQ(FExpand(c.In), c.Out) << c.In;

    struct Split {
        const char* Path;
        const char* Dir;
        const char* Name;
        const char* Ext;
    };
    const Split splits[] = {
        {"/a/b/brief.txt", "/a/b/", "brief", ".txt"}, {"brief", "", "brief", ""},
        {"/a/b/", "/a/b/", "", ""},                    {"a.b.c", "", "a.b", ".c"},
        {"/a/.profile", "/a/", ".profile", ""},        {"/a/*.*", "/a/", "*", ".*"},
        {"..", "", "..", ""},                          {"/a/x.", "/a/", "x", "."},
    };
    for (const Split& s : splits) {
        std::string dir, name, ext;
        FSplit(s.Path, dir, name, ext);
        EXPECT_EQ(dir, s.Dir) << s.Path;
        EXPECT_EQ(name, s.Name) << s.Path;
        EXPECT_EQ(ext, s.Ext) << s.Path;
    }
}

TEST(ListDirectory, ListsByAttributeAsTheClassicSearchDoes)
{
    TTempDirectory tmp;
    // With "." and "..", the directory will hold nine entries: two regular-file names, a hidden
    // file and a hidden directory, a plain directory, a fifo, a dangling link and a link to
    // brief.txt.
    tmp.File("brief.txt", "12345");
    tmp.File(".versteckt");
    tmp.Directory("texte");
    tmp.Directory(".config");
    ASSERT_EQ(mkfifo((tmp.Path() / "rohr").c_str(), 0644), 0);
    ASSERT_EQ(symlink("nirgends", (tmp.Path() / "verweis").c_str()), 0);
    ASSERT_EQ(symlink("brief.txt", (tmp.Path() / "auch.txt").c_str()), 0);

    using V = std::vector<std::string>;
    // With attr 0, only entries without the hidden, system and directory attributes appear.
    // auch.txt counts as a regular file because its link is followed.
    EXPECT_EQ(Names(Listing(tmp.Dir(), "*.*", 0)), (V{"auch.txt", "brief.txt"}));
    // Read-only and archive never widen the listing.
    EXPECT_EQ(Names(Listing(tmp.Dir(), "*.*", faReadOnly | faArchive)), (V{"auch.txt", "brief.txt"}));
    // faDirectory adds ".", ".." and texte, but not .config, which is also hidden.
    EXPECT_EQ(Names(Listing(tmp.Dir(), "*.*", faDirectory)), (V{".", "..", "auch.txt", "brief.txt", "texte"}));
    EXPECT_EQ(Names(Listing(tmp.Dir(), "*.*", faHidden)), (V{".versteckt", "auch.txt", "brief.txt"}));
    // The fifo and the dangling link are the system files.
    EXPECT_EQ(Names(Listing(tmp.Dir(), "*.*", faSysFile)), (V{"auch.txt", "brief.txt", "rohr", "verweis"}));
    EXPECT_EQ(Names(Listing(tmp.Dir(), "*.*", faVolumeID)), V{});
    // "*.TXT" matches lowercase names, and faAnyFile lets every attribute through.
    EXPECT_EQ(Names(Listing(tmp.Dir(), "*.TXT", faAnyFile)), (V{"auch.txt", "brief.txt"}));

    const auto all = Listing(tmp.Dir(), "*", faAnyFile);
    EXPECT_EQ(all.size(), 9u);
    EXPECT_EQ(all.at("brief.txt"), faArchive);
    EXPECT_EQ(all.at("auch.txt"), faArchive);  // links are followed
    EXPECT_EQ(all.at(".versteckt"), faArchive | faHidden);
    EXPECT_EQ(all.at(".config"), faDirectory | faHidden);
    EXPECT_EQ(all.at(".."), faDirectory);
    EXPECT_EQ(all.at("texte"), faDirectory);
    // Only the system-file bit is checked for these two; their read-only bit is masked out.
    EXPECT_EQ(all.at("rohr") & ~faReadOnly, faSysFile);
    EXPECT_EQ(all.at("verweis") & ~faReadOnly, faSysFile);

    // The root has no "." and "..".
    const auto root = Listing("/", "*", faDirectory);
    EXPECT_EQ(root.count("."), 0u);
    EXPECT_EQ(root.count(".."), 0u);
    // The root is expected to hold a directory named tmp.
    EXPECT_EQ(root.count("tmp"), 1u);
}

TEST(ListDirectory, GivesSizeAndLocalTime)
{
    TTempDirectory tmp;
    // The listing's time is compared field by field with the date given to SetModified, down to
    // the minute.
    ASSERT_TRUE(SetModified(tmp.File("brief.txt", std::string(1234, 'x')), 1998, 3, 5, 14, 7));
    std::vector<TSearchRec> entries;
    // A mask without wildcards matches just that name.
    ASSERT_EQ(ListDirectory(tmp.Dir(), "brief.txt", 0, entries), 0);
    ASSERT_EQ(entries.size(), 1u);
    const TSearchRec& r = entries[0];
    EXPECT_EQ(r.Size, 1234);
    EXPECT_EQ(r.Time.Year, 1998);
    EXPECT_EQ(r.Time.Month, 3);
    EXPECT_EQ(r.Time.Day, 5);
    EXPECT_EQ(r.Time.Hour, 14);
    EXPECT_EQ(r.Time.Minute, 7);
}

// Names are listed as the system gives them, whatever they hold, and each one opens its
// file again; a typed mask matches them as they are shown.
TEST(ListDirectory, KeepsEveryNameAsTheSystemGivesIt)
{
    TTempDirectory tmp;
    const std::vector<std::string> names = {
        "Gr\xC3\xBC\xC3\x9F" "e.txt",  // Grüße: precomposed
        "\xC3\x84rger",                  // Ärger
        "\xE6\x97\xA5\xE6\x9C\xAC.txt",  // 日本: not in code page 850
        "a\xCC\x88.txt",                 // a + combining diaeresis
        "\xFF\xFE.txt",                  // no UTF-8 at all
    };
    for (const std::string& name : names) tmp.File(name);
    std::vector<std::string> listed = Names(Listing(tmp.Dir(), "*.*", 0));
    std::vector<std::string> expected = names;
    // Both lists are put in byte order before they are compared.
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    // Deleting each file by its listed name shows that the name reached the system unchanged.
    // SCOPED_TRACE prints the name in its display form when a check fails.
    for (const std::string& name : names) {
        SCOPED_TRACE(NameForDisplay(name));
        EXPECT_EQ(DeleteFile(tmp.Dir() + name), 0);
    }
    using V = std::vector<std::string>;
    EXPECT_TRUE(Names(Listing(tmp.Dir(), "*.*", 0)).empty());

    // Typed "ärger" (code page 850) finds "Ärger" by mask regardless of case.
    tmp.File("\xC3\x84rger");
    // The mask is typed in code page 850. It matches the UTF-8 name only after NameForDisplay
    // converts that name and case is folded.
    EXPECT_EQ(Names(Listing(tmp.Dir(), "\x84rger", 0)), (V{"\xC3\x84rger"}));
}

TEST(ListDirectory, ReportsErrorsAsResults)
{
    TTempDirectory tmp;
    tmp.File("datei");
    int error = 0;
    // A missing directory gives ENOENT and a regular file gives ENOTDIR, both with empty listings.
    EXPECT_TRUE(Listing(tmp.Dir() + "fehlt", "*.*", faAnyFile, &error).empty());
    EXPECT_EQ(error, ENOENT);
    EXPECT_TRUE(Listing(tmp.Dir() + "datei", "*.*", faAnyFile, &error).empty());
    EXPECT_EQ(error, ENOTDIR);
}

TEST(CurrentDirectory, IsTheSystemsNameAndRestorable)
{
    TTempDirectory tmp;
    tmp.Directory("\xC3\x84rger");
    tmp.Directory("\xE6\x97\xA5");
    // The lambda lets an EXPECT check GetCurDir while before is being initialised.
    const std::string before = [] {
        std::string d;
        EXPECT_TRUE(GetCurDir(d));
        return d;
    }();
    {
        TSavedCurrentDirectory saved;
        ASSERT_EQ(SetCurDir(tmp.Dir() + "\xC3\x84rger"), 0);
        std::string dir;
        ASSERT_TRUE(GetCurDir(dir));
        EXPECT_EQ(dir, tmp.Dir() + "\xC3\x84rger/");
        // FExpand takes a relative name against the new current directory, whose bytes stay as the
        // system has them.
        EXPECT_EQ(FExpand("x.txt"), tmp.Dir() + "\xC3\x84rger/x.txt");

        // A directory whose name code page 850 cannot show is still the current one.
        ASSERT_EQ(SetCurDir(tmp.Dir() + "\xE6\x97\xA5"), 0);
        ASSERT_TRUE(GetCurDir(dir));
        EXPECT_EQ(dir, tmp.Dir() + "\xE6\x97\xA5/");
        {
            // inside remembers a directory whose name code page 850 cannot show. Restore must
            // return there by descriptor or by raw name.
            TSavedCurrentDirectory inside;
            ASSERT_EQ(SetCurDir("/"), 0);
            ASSERT_TRUE(inside.Restore());
            char native[4096];
            // getcwd is called directly so the check compares against the file system's own path,
            // not against GetCurDir.
            ASSERT_NE(getcwd(native, sizeof native), nullptr);
            EXPECT_EQ(path(native), tmp.Path() / "\xE6\x97\xA5");
        }
        ASSERT_TRUE(saved.Restore());
    }
    std::string after;
    ASSERT_TRUE(GetCurDir(after));
    // After both restores, the current directory is the one from before the block.
    EXPECT_EQ(after, before);
    EXPECT_EQ(SetCurDir(tmp.Dir() + "fehlt"), ENOENT);
    // An empty path is refused with ENOENT.
    EXPECT_EQ(SetCurDir(""), ENOENT);
}

TEST(DirectoriesAndFiles, AreCreatedRemovedAndDeletedWithErrorResults)
{
    TTempDirectory tmp;
    const std::string neu = tmp.Dir() + "Neu\xC3\xA4";  // "Neuä", as the system names it
    EXPECT_EQ(MakeDirectory(neu), 0);
    EXPECT_TRUE(IsDirectory(neu));
    EXPECT_TRUE(fs::is_directory(tmp.Path() / "Neu\xC3\xA4"));
    // A second create gives EEXIST and a missing parent gives ENOENT, both as mkdir reports them.
    EXPECT_EQ(MakeDirectory(neu), EEXIST);
    EXPECT_EQ(MakeDirectory(tmp.Dir() + "fehlt/neu"), ENOENT);

    tmp.File("Neu\xC3\xA4/drin.txt");
    // rmdir of a non-empty directory gives ENOTEMPTY. Unlinking a directory gives EISDIR, as Linux
    // reports it.
    EXPECT_EQ(RemoveDirectory(neu), ENOTEMPTY);
    EXPECT_EQ(DeleteFile(neu), EISDIR);
    EXPECT_EQ(DeleteFile(neu + "/drin.txt"), 0);
    // The file is already gone the second time, so ENOENT.
    EXPECT_EQ(DeleteFile(neu + "/drin.txt"), ENOENT);
    EXPECT_EQ(RemoveDirectory(neu), 0);
    EXPECT_FALSE(IsDirectory(neu));
    EXPECT_EQ(RemoveDirectory(neu), ENOENT);
    EXPECT_EQ(MakeDirectory(""), ENOENT);
}

TEST(IsValidFileName, RefusesTheForbiddenCharactersAndMissingDirectories)
{
    TTempDirectory tmp;
    tmp.Directory("texte");
    // The relative names below are resolved against the temporary directory.
    ASSERT_EQ(SetCurDir(tmp.Dir()), 0);
    struct Case {
        std::string Name;
        bool Valid;
    };
    const Case cases[] = {
        {"brief.txt", true},
        {tmp.Dir() + "texte/brief.txt", true},
        {"texte/brief", true},
        {"mit blank.txt", true},
        {"back\\slash.txt", true},
        {"/brief.txt", true},
        {"fehlt/brief.txt", false},
        {"texte/", false},
        {"", false},
        {std::string(256, 'x'), false},
        {std::string(255, 'x'), true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidFileName(c.Name), c.Valid) << c.Name;
    // Each forbidden character is tried inside a name, at the end of an extension, and in the name
    // of an existing directory.
    for (char bad : std::string(";,=+<>|\"[]")) {
        EXPECT_FALSE(IsValidFileName(std::string("a") + bad + "b.txt")) << bad;
        EXPECT_FALSE(IsValidFileName(std::string("a.t") + bad)) << bad;
        // In the directory part too, even where such a directory exists.
        const std::string dir = std::string("d") + bad;
        tmp.Directory(dir);
        EXPECT_FALSE(IsValidFileName(dir + "/brief.txt")) << bad;
    }
    EXPECT_TRUE(PathValid("/"));
    EXPECT_TRUE(PathValid("texte/"));
    EXPECT_TRUE(PathValid("texte"));
    EXPECT_FALSE(PathValid("fehlt/"));
}

// For an ordinary user, a directory without permissions cannot be read, and a file in a
// directory the user may not write is read-only. Checked in a child that gave up root.
TEST(ListDirectory, PermissionsHoldForAnOrdinaryUser)
{
    TTempDirectory tmp;
    tmp.Directory("zu");
    tmp.Directory("nurlesen");
    tmp.File("nurlesen/fest.txt");
    tmp.File("offen.txt");
    // offen.txt gets every permission bit, so the ordinary user may write it and it is not marked
    // read-only.
    fs::permissions(tmp.Path() / "offen.txt", fs::perms::all);
    ASSERT_EQ(chmod((tmp.Path() / "zu").c_str(), 0), 0);
    // nurlesen keeps read and search but loses write, so its file can be listed but not deleted,
    // and fest.txt itself is read-only.
    ASSERT_EQ(chmod((tmp.Path() / "nurlesen").c_str(), 0555), 0);
    ASSERT_EQ(chmod((tmp.Path() / "nurlesen/fest.txt").c_str(), 0444), 0);
    const std::string dir = tmp.Dir();
    // The child reports on stderr, and EXPECT_EXIT matches the text. locked=13 is EACCES from
    // opening "zu" with no permissions, which leaves entries empty. readonly=1 comes from
    // fest.txt, and open=0 from offen.txt. removed=0 because nurlesen may not be written, so the
    // file stays.
    EXPECT_EXIT(
        {
            BecomeOrdinaryUser();
            std::vector<TSearchRec> entries;
            const int locked = ListDirectory(dir + "zu", "*.*", faAnyFile, entries);
            int readOnly = -1;
            std::vector<TSearchRec> inner;
            if (ListDirectory(dir + "nurlesen", "*.*", 0, inner) == 0 && inner.size() == 1)
                readOnly = inner[0].Attr & faReadOnly;
            int open = -1;
            std::vector<TSearchRec> top;
            if (ListDirectory(dir, "offen.txt", 0, top) == 0 && top.size() == 1) open = top[0].Attr & faReadOnly;
            const bool removed = DeleteFile(dir + "nurlesen/fest.txt") == 0;
            std::fprintf(stderr, "locked=%d entries=%zu readonly=%d open=%d removed=%d", locked, entries.size(),
                         readOnly, open, removed ? 1 : 0);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "locked=13 entries=0 readonly=1 open=0 removed=0");
}

}  // namespace
