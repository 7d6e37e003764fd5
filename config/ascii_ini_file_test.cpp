/*
 * Checks TAsciiIniFile and CompareIniNames by writing an input file into a temporary directory,
 * opening it, making reads and writes, and comparing the values read with the text that Text or
 * Refresh produces. The table kFileCases drives one parameterised test through the reading rules
 * and the written layout. Further tests cover ReadBool, a start without any file, damaged or
 * binary input, and Refresh. For Refresh they check writing only on change, merging with edits
 * made meanwhile, keeping mode bits, and refusing directories, links and FIFOs. Death tests run
 * their body in a child process as an ordinary user, so that file modes take effect.
 */
#include "config/ascii_ini_file.h"

#include <gtest/gtest.h>

#include <cctype>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "framework/testing/ordinary_user.h"
#include "framework/testing/temp_directory.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

const char* const kKonf = "Konfiguration";
// These section and key names are shared by several tests. The escaped bytes lie above 0x7F, so
// CompareIniNames leaves them unfolded, and they must match byte for byte.
const char* const kArbeit = "Arbeitsoberfl\x84" "cheSichern";
const char* const kEinruecken = "AutoEinr\x81" "cken";

// CompareIniNames returns only a sign: below zero, zero or above zero. The checks below compare
// that sign and never an exact value.
TEST(CompareIniNames, FoldsOnlyAsciiLettersAndSortsPrefixesFirst)
{
    EXPECT_EQ(CompareIniNames("Konfiguration", "kONFIGURATION"), 0);
    EXPECT_EQ(CompareIniNames("", ""), 0);
    EXPECT_LT(CompareIniNames("", "a"), 0);
    EXPECT_LT(CompareIniNames("Gruppe", "gruppe1"), 0);
    // The first six bytes are equal, so the longer name sorts after the shorter one.
    EXPECT_GT(CompareIniNames("Gruppe10", "Gruppe1"), 0);
    // Folding is to small letters: "_" (0x5F) lies between "C" (0x43) and "c" (0x63).
    EXPECT_LT(CompareIniNames("AB_", "abc"), 0);
    // Swapping the case on both sides gives the same sign, which shows that both names are folded
    // to small letters before they are compared.
    EXPECT_LT(CompareIniNames("ab_", "ABC"), 0);
    // Umlauts are not folded, and bytes above 0x7F count as unsigned.
    EXPECT_NE(CompareIniNames("\x8E", "\x84"), 0);
    // Compared as unsigned bytes, 0x84 is below 0x8E.
    EXPECT_LT(CompareIniNames("\x84", "\x8E"), 0);
    // 0x84 sorts above 'z' (0x7A) only because bytes count as unsigned; as a signed char it would
    // be negative and sort first.
    EXPECT_GT(CompareIniNames("\x84", "z"), 0);
}

// One WriteString call, made before any of the case's reads.
struct TWrite {
    std::string Section, Key, Value;
};
// One ReadString call. The default "?" tells a missing key apart from a key whose value is empty.
struct TRead {
    std::string Section, Key, Expected;  // read with the default "?"
};
// A named parse-and-rewrite scenario. Name is used for the trace and for the generated test name.
struct TFileCase {
    const char* Name;
    std::string Input;
    std::vector<TWrite> Writes;
    std::vector<TRead> Reads;  // after the writes
    std::string Expected;      // the file as Refresh writes it
};

// The rows are read against the layout that Text produces. Unnamed entries come first with no
// header. Each named section then becomes "[name]", an empty line, its entries sorted by
// CompareIniNames, and one more empty line. Every line ends in CR LF. Worked example for the
// over-long line: "k=" plus 300 'a' is cut to 255 bytes, which is "k=" plus 253 'a'. A line of 260
// 'x' followed by "=v" keeps 255 'x' and loses its "=", so it becomes a key with an empty value.
const TFileCase kFileCases[] = {
    {"lower-case header and key are found and keep their spelling",
     "[konfiguration]\r\nautoeinr\x81" "cken=FALSE\r\n",
     {{kKonf, kEinruecken, "True"}},
     {{kKonf, kEinruecken, "True"}, {"KONFIGURATION", "AUTOEINR\x81" "CKEN", "True"}},
     "[konfiguration]\r\n\r\nautoeinr\x81" "cken=True\r\n\r\n"},
    {"comment lines are dropped, only the first character counts",
     ";Kommentar\r\n#x=1\r\n%\r\n[S]\r\n;k=1\r\nk=v;#%\r\n",
     {},
     {{"S", ";k", "?"}, {"", "#x", "?"}, {"S", "k", "v;#%"}},
     "[S]\r\n\r\nk=v;#%\r\n\r\n"},
    {"a comment line starting with a blank is an entry",
     "[S]\r\n ; kein Kommentar\r\n",
     {},
     {{"S", "; kein Kommentar", ""}},
     "[S]\r\n\r\n; kein Kommentar=\r\n\r\n"},
    {"a line of blanks is an entry with empty key and value",
     "[S]\r\n    \r\n",
     {},
     {{"S", "", ""}},
     "[S]\r\n\r\n=\r\n\r\n"},
    {"unknown sections and keys are kept and sorted",
     "[Zeta]\r\nb=2\r\na=1\r\n[alpha]\r\nZ=26\r\ny=25\r\n",
     {{kKonf, "BackupDateien", "True"}},
     {{"zeta", "A", "1"}, {"Alpha", "z", "26"}},
     "[alpha]\r\n\r\ny=25\r\nZ=26\r\n\r\n[Konfiguration]\r\n\r\nBackupDateien=True\r\n\r\n"
     "[Zeta]\r\n\r\na=1\r\nb=2\r\n\r\n"},
    {"a stray word becomes a key with an empty value",
     "[S]\r\nWort\r\n",
     {},
     {{"S", "wort", ""}},
     "[S]\r\n\r\nWort=\r\n\r\n"},
    {"lines before the first header form the unnamed section, written first",
     "vorne=1\r\n[A]\r\nx=1\r\n[]\r\nauch=2\r\n",
     {{"", "neu", "3"}},
     {{"", "vorne", "1"}, {"", "auch", "2"}},
     "auch=2\r\nneu=3\r\nvorne=1\r\n\r\n[A]\r\n\r\nx=1\r\n\r\n"},
    {"duplicate keys stay twice in file order; the first is read and written",
     "[S]\r\nk=1\r\nb=0\r\nK=2\r\n",
     {{"S", "K", "3"}},
     {{"S", "k", "3"}},
     "[S]\r\n\r\nb=0\r\nk=3\r\nK=2\r\n\r\n"},
    {"a key written twice appears once, in its first spelling",
     "",
     {{"S", "Umlaut", "True"}, {"s", "UMLAUT", "False"}},
     {{"S", "umlaut", "False"}},
     "[S]\r\n\r\nUmlaut=False\r\n\r\n"},
    {"blanks inside the brackets name a different section",
     "[ Konfiguration ]\r\nBackupDateien=True\r\n",
     {{kKonf, "BackupDateien", "False"}},
     {{" konfiguration ", "BackupDateien", "True"}, {kKonf, "BackupDateien", "False"}},
     "[ Konfiguration ]\r\n\r\nBackupDateien=True\r\n\r\n[Konfiguration]\r\n\r\nBackupDateien=False\r\n\r\n"},
    {"a header ends at the first ] or at the line end; a repeated one adds to the first",
     "[A] Rest ] \r\nx=1\r\n[B\r\ny=2\r\n[a]\r\nz=3\r\n[Leer]\r\n",
     {},
     {{"A", "z", "3"}, {"B", "y", "2"}},
     "[A]\r\n\r\nx=1\r\nz=3\r\n\r\n[B]\r\n\r\ny=2\r\n\r\n[Leer]\r\n\r\n\r\n"},
    {"key and value are split at the first = and trimmed of blanks only",
     "[S]\r\n  k \t = \t v  \r\na==b=\r\n  =x\r\n",
     {},
     {{"S", "k \t", "\t v"}, {"S", "a", "=b="}, {"S", "", "x"}},
     "[S]\r\n\r\n=x\r\na==b=\r\nk \t=\t v\r\n\r\n"},
    {"capital and small umlauts are different keys",
     "[S]\r\n\x8E=gross\r\n\x84=klein\r\n",
     {},
     {{"S", "\x8E", "gross"}, {"S", "\x84", "klein"}},
     "[S]\r\n\r\n\x84=klein\r\n\x8E=gross\r\n\r\n"},
    {"a shorter name sorts first, letters folded to small",
     "[S]\r\nabc=1\r\nab=2\r\nAB_=3\r\n",
     {},
     {},
     "[S]\r\n\r\nab=2\r\nAB_=3\r\nabc=1\r\n\r\n"},
    {"CR alone ends a line, also the last one may lack an end",
     "[S]\rk=v\r\rz=1",
     {},
     {{"S", "z", "1"}},
     "[S]\r\n\r\nk=v\r\nz=1\r\n\r\n"},
    {"LF alone ends a line; LF CR is two line ends",
     "[S]\nk=v\n\n\r\nz=1\n\r",
     {},
     {{"S", "k", "v"}},
     "[S]\r\n\r\nk=v\r\nz=1\r\n\r\n"},
    {"Ctrl-Z ends the file, also inside a line",
     "[S]\r\nk=v\x1Aweg=1\r\nz=1\r\n",
     {},
     {{"S", "k", "v"}, {"S", "z", "?"}},
     "[S]\r\n\r\nk=v\r\n\r\n"},
    {"an over-long line is cut to 255 bytes and its rest skipped",
     "[S]\r\nk=" + std::string(300, 'a') + "\r\n" + std::string(260, 'x') + "=v\r\nz=1\r\n",
     {},
     {{"S", "k", std::string(253, 'a')}, {"S", std::string(255, 'x'), ""}, {"S", "z", "1"}},
     "[S]\r\n\r\nk=" + std::string(253, 'a') + "\r\n" + std::string(255, 'x') + "=\r\nz=1\r\n\r\n"},
    {"NUL bytes are ordinary characters",
     "[S]\r\nk=a\0b\r\n\0\0\0\r\n"s,
     {},
     {{"S", "k", "a\0b"s}},
     "[S]\r\n\r\n\0\0\0=\r\nk=a\0b\r\n\r\n"s},
};

// gtest finds this overload by argument-dependent lookup. Failure messages then show the case's
// name instead of a byte dump of the struct.
void PrintTo(const TFileCase& c, std::ostream* os) { *os << c.Name; }

// The fixture has no state of its own; it only carries TFileCase as the parameter type.
class FileCase : public ::testing::TestWithParam<TFileCase> {};

TEST_P(FileCase, ReadsAndRewrites)
{
    const TFileCase& c = GetParam();
    SCOPED_TRACE(c.Name);
    TTempDirectory dir;
    fs::path path = dir / "KLX.INI";
    // The input is written byte for byte, including the NUL bytes of the rows built with the "s"
    // literal.
    ASSERT_TRUE(WriteWholeFile(path, c.Input));
    TAsciiIniFile ini(path.string());
    // A file that has only been loaded does not count as changed.
    EXPECT_FALSE(ini.Changed());
    for (const TWrite& w : c.Writes) ini.WriteString(w.Section, w.Key, w.Value);
    // All reads come after all writes, so they see the written values.
    for (const TRead& r : c.Reads)
        EXPECT_EQ(ini.ReadString(r.Section, r.Key, "?"), r.Expected) << "[" << r.Section << "] " << r.Key;
    EXPECT_EQ(ini.Text(), c.Expected);
}

// The case's description as a test name: its words run together, each capitalised
// ("blanks inside the brackets ..." becomes BlanksInsideTheBrackets...).
INSTANTIATE_TEST_SUITE_P(AsciiIniFile, FileCase, ::testing::ValuesIn(kFileCases),
                         [](const ::testing::TestParamInfo<TFileCase>& param) {
                             // Each run of alphanumeric characters becomes one word with a capital
                             // first letter; everything else is dropped. For example, "a key
                             // written twice" becomes "AKeyWrittenTwice". gtest accepts only such
                             // letters and digits in a test name.
                             std::string name;
                             bool wordStart = true;
                             for (const char* c = param.param.Name; *c != '\0'; ++c) {
                                 // The cast to unsigned char keeps bytes above 0x7F from reaching
                                 // isalnum as negative values, which the C library does not allow.
                                 const bool alnum = std::isalnum(static_cast<unsigned char>(*c)) != 0;
                                 if (alnum) name += wordStart ? static_cast<char>(std::toupper(*c)) : *c;
                                 // Any character that is not a letter or digit starts a new word,
                                 // so "NUL bytes" gives "NULBytes".
                                 wordStart = !alnum;
                             }
                             return name;
                         });

TEST(AsciiIniFile, FreshStartGivesDefaultsAndWritesTheNineLines)
{
    TTempDirectory dir;
    fs::path path = dir / "KLX.INI";
    {
        TAsciiIniFile ini(path.string());
        // With no file on disk, every read gives the caller's default.
        EXPECT_FALSE(ini.ReadBool(kKonf, kArbeit, false));
        EXPECT_TRUE(ini.ReadBool(kKonf, kEinruecken, true));
        EXPECT_EQ(ini.ReadString(kKonf, "Gruppe1", ""), "");
        // Nothing has been written yet, so Refresh succeeds without creating a file.
        EXPECT_TRUE(ini.Refresh());  // nothing written yet: no file
        EXPECT_FALSE(fs::exists(path));

        // The writes at quit, in their order, UmlautKonvertierung twice.
        ini.WriteBool(kKonf, "UmlautKonvertierung", false);
        ini.WriteBool(kKonf, kEinruecken, true);
        ini.WriteBool(kKonf, "AutoZeilenumbruch", true);
        ini.WriteBool(kKonf, kArbeit, false);
        ini.WriteBool(kKonf, "BackupDateien", true);
        // This second write of the same key leaves a single entry in the file.
        ini.WriteBool(kKonf, "UmlautKonvertierung", false);
        ini.WriteBool(kKonf, "FarbEbenen", false);
        EXPECT_TRUE(ini.Changed());
    }  // the destructor writes
    // Six distinct keys are written, and they come out sorted by CompareIniNames rather than in
    // write order. Together with the header and the two empty lines, that makes nine lines.
    EXPECT_EQ(ReadWholeFile(path),
              "[Konfiguration]\r\n"
              "\r\n"
              "Arbeitsoberfl\x84" "cheSichern=False\r\n"
              "AutoEinr\x81" "cken=True\r\n"
              "AutoZeilenumbruch=True\r\n"
              "BackupDateien=True\r\n"
              "FarbEbenen=False\r\n"
              "UmlautKonvertierung=False\r\n"
              "\r\n");
    // No temporary or backup file is left next to the settings file.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"KLX.INI"});
}

TEST(AsciiIniFile, ReadBoolUnderstandsTrueAndFalseInAnyCaseOnly)
{
    TTempDirectory dir;
    fs::path path = dir / "KLX.INI";
    // The values are chosen to probe what ReadBool accepts: several spellings of true and false,
    // blanks, a tab, a trailing '!' and a digit.
    ASSERT_TRUE(WriteWholeFile(path, "[K]\r\na=true\r\nb=FALSE\r\nc=ja\r\nd=\r\ne= tRUE \r\nf=True!\r\ng=\tTrue\r\nh=0\r\n"));
    TAsciiIniFile ini(path.string());
    // Only "true" and "false" in any case are understood. " tRUE " (row e) is read as true because
    // blanks are trimmed when the line is split. "\tTrue" keeps its tab and, like "ja", "",
    // "True!" and "0", gives the default.
    struct {
        const char* key;
        bool def, expected;
    } cases[] = {
        {"a", false, true}, {"b", true, false}, {"c", true, true},   {"c", false, false},
        {"d", true, true},  {"e", false, true}, {"f", false, false}, {"g", false, false},
        {"h", true, true},  {"x", true, true},  {"x", false, false},
    };
    // The section "k" finds "[K]", because section names are compared with letters folded.
    for (const auto& c : cases) EXPECT_EQ(ini.ReadBool("k", c.key, c.def), c.expected) << c.key << " " << c.def;
    // A missing section gives the default, just as a missing key does.
    EXPECT_EQ(ini.ReadBool("fehlt", "a", true), true);
}

TEST(AsciiIniFile, RefreshWritesOnlyWhenChanged)
{
    TTempDirectory dir;
    fs::path path = dir / "KLX.INI";
    // The file has LF line ends, a comment and unsorted keys. None of this would survive a
    // rewrite.
    const std::string original = "; von Hand\n[K]\nb=1\na=2\n";
    ASSERT_TRUE(WriteWholeFile(path, original));
    TAsciiIniFile ini(path.string());
    EXPECT_TRUE(ini.Refresh());
    // The file was unchanged, so Refresh did not write it: the comment and the LF line ends are
    // still there.
    EXPECT_EQ(ReadWholeFile(path), original);

    ini.WriteString("K", "c", "3");
    EXPECT_TRUE(ini.Refresh());
    EXPECT_EQ(ini.LastError(), "");
    EXPECT_FALSE(ini.Changed());
    // After a change the whole file is written in the normalised form: the comment is dropped, the
    // keys are sorted and lines end in CR LF.
    EXPECT_EQ(ReadWholeFile(path), "[K]\r\n\r\na=2\r\nb=1\r\nc=3\r\n\r\n");

    // Edited meanwhile (inside the editor, say): the file is read again, the edits stay,
    // and only what this run changed goes over them; a value written as it was read is no
    // change.
    ASSERT_TRUE(WriteWholeFile(path, "[K]\r\na=von Hand\r\nc=9\r\nneu=1\r\n"));
    // Trace of this step. The file now has a=von Hand, c=9 and neu=1. Writing a=2 repeats the
    // value that was read, so it is no change and the hand edit wins. b=5 is a change, so it is
    // added back. c=3 was already saved by the previous Refresh, so c=9 stays. d=4 is new.
    ini.WriteString("K", "d", "4");
    ini.WriteString("K", "a", "2");
    ini.WriteString("K", "b", "5");
    EXPECT_TRUE(ini.Refresh());
    EXPECT_EQ(ReadWholeFile(path), "[K]\r\n\r\na=von Hand\r\nb=5\r\nc=9\r\nd=4\r\nneu=1\r\n\r\n");
    // After Refresh, the in-memory values are those of the merged file.
    EXPECT_EQ(ini.ReadString("K", "a", ""), "von Hand");
    // The file could be read, so no damaged-file note arises.
    EXPECT_EQ(ini.Note(), "");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"KLX.INI"});
}

// A file that could not be read at the start is kept as NAME.DEFEKT before the new one
// takes its place, with a note; one that cannot even be kept is not replaced.
TEST(AsciiIniFileDeathTest, ADamagedFileIsKeptBesideBeforeItIsReplaced)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    TTempDirectory dir;
    const std::string path = dir / "KLX.INI";
    // The child writes the file itself and then makes it write-only (mode 0200), so its owner
    // cannot read it when TAsciiIniFile opens it. The child exits with 0 only when Refresh
    // succeeds, and the regular expression requires the whole note on standard error.
    EXPECT_EXIT(
        {
            BecomeOrdinaryUser();
            if (!WriteWholeFile(path, "[K]\r\nalt=1\r\n") || ::chmod(path.c_str(), 0200) != 0) std::_Exit(2);
            TAsciiIniFile ini(path);  // its owner may not read it: it cannot be read
            ini.WriteString("K", "a", "2");
            const bool ok = ini.Refresh();
            std::fputs(ini.Note().c_str(), stderr);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^Die besch\x84" "digte Datei .*KLX\\.INI wurde als .*KLX\\.INI\\.DEFEKT aufbewahrt\\.$");
    // Both files are made readable again for the checks that follow.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod((path + ".DEFEKT").c_str(), 0644), 0);
    EXPECT_EQ(ReadWholeFile(path + ".DEFEKT"), "[K]\r\nalt=1\r\n");
    // The new file holds only what this run wrote. alt=1 is not carried over, because the old file
    // was never read.
    EXPECT_EQ(ReadWholeFile(path), "[K]\r\n\r\na=2\r\n\r\n");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"KLX.INI", "KLX.INI.DEFEKT"}));
}

TEST(AsciiIniFile, DamagedOrBinaryFilesLoadAndGiveDefaults)
{
    // A fixed seed makes the garbage the same on every run.
    std::mt19937 random(4711);
    std::string garbage(1 << 20, '\0');
    for (char& b : garbage) {
        // Ctrl-Z (0x1A) would end the file early, so it is drawn again whenever it comes up.
        do b = static_cast<char>(random() & 0xFF);
        while (b == 0x1A);  // so that all of it is read
    }
    // One mebibyte with no line end at all and an '=' every seventh byte. All of it is a single
    // line, cut to 255 bytes.
    std::string noLineEnds(1 << 20, 'x');
    for (size_t i = 0; i < noLineEnds.size(); i += 7) noLineEnds[i] = '=';
    const std::string settings =
        "[Konfiguration]\r\nBackupDateien=Jein\r\nAutoEinr\x81" "cken=\x01\x02\r\nFarbEbenen\r\n";
    // Each input is checked on its own. Every input gives the defaults, including settings whose
    // values are "Jein", control bytes or missing. The exception is input 4: after a 100 KiB line
    // whose rest is skipped, its UmlautKonvertierung=True line is still read, hence i == 4.
    const std::string inputs[] = {
        garbage,
        noLineEnds,
        "\0\0\0\0[\0]\0=\0\r\n"s,
        settings,
        "[Konfiguration]\r\n" + std::string(100 * 1024, 'a') + "\r\nUmlautKonvertierung=True\r\n",
    };
    for (size_t i = 0; i < std::size(inputs); ++i) {
        SCOPED_TRACE("input " + std::to_string(i));
        TTempDirectory dir;
        fs::path path = dir / "KLX.INI";
        ASSERT_TRUE(WriteWholeFile(path, inputs[i]));
        TAsciiIniFile ini(path.string());
        EXPECT_FALSE(ini.ReadBool(kKonf, "BackupDateien", false));
        EXPECT_TRUE(ini.ReadBool(kKonf, kEinruecken, true));
        EXPECT_FALSE(ini.ReadBool(kKonf, "FarbEbenen", false));
        EXPECT_EQ(ini.ReadBool(kKonf, "UmlautKonvertierung", false), i == 4);

        // Whatever was read comes back as lines of at most 256 bytes (a cut line plus "="
        // or a header's brackets), and reading that back gives the same settings.
        ini.WriteBool(kKonf, "FarbEbenen", true);
        ASSERT_TRUE(ini.Refresh()) << ini.LastError();
        std::string text = ReadWholeFile(path);
        // The file on disk is exactly what Text reports.
        EXPECT_EQ(text, ini.Text());
        std::istringstream lines(text);
        std::string line;
        // getline removes the LF. An empty line would therefore mean an LF without a CR.
        while (std::getline(lines, line, '\n')) {
            ASSERT_FALSE(line.empty());
            ASSERT_EQ(line.back(), '\r');
            // The longest line is 255 cut bytes plus "=" plus the CR, which is 257 bytes.
            ASSERT_LE(line.size(), 257u);
            // The only CR is the last byte. A CR anywhere else would split the line when the file
            // is read back.
            ASSERT_EQ(line.find('\r'), line.size() - 1);
        }
        // A new object reads the written file back and must give the same settings, so the rewrite
        // round-trips.
        TAsciiIniFile again(path.string());
        EXPECT_TRUE(again.ReadBool(kKonf, "FarbEbenen", false));
        EXPECT_EQ(again.ReadBool(kKonf, "UmlautKonvertierung", false), i == 4);
    }
}

TEST(AsciiIniFile, RefreshKeepsPermissionBits)
{
    TTempDirectory dir;
    fs::path path = dir / "KLX.INI";
    ASSERT_TRUE(WriteWholeFile(path, "[K]\r\na=1\r\n"));
    // 0640 differs from the usual defaults, so a rewrite that dropped the mode would be noticed.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    TAsciiIniFile ini(path.string());
    ini.WriteString("K", "a", "2");
    ASSERT_TRUE(ini.Refresh()) << ini.LastError();
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask 07777 also covers the set-id and sticky bits, so the mode must match exactly after
    // the file is replaced.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadWholeFile(path), "[K]\r\n\r\na=2\r\n\r\n");
}

TEST(AsciiIniFile, RefreshFailsOnADirectoryAndLeavesItAlone)
{
    TTempDirectory dir;
    fs::path path = dir / "KLX.INI";
    fs::create_directory(path);
    // The directory has content, so removing or replacing it would show.
    ASSERT_TRUE(WriteWholeFile(path / "inhalt", "x"));
    TAsciiIniFile ini(path.string());
    // A directory is read as a file with no settings.
    EXPECT_EQ(ini.ReadString("K", "a", "?"), "?");
    ini.WriteString("K", "a", "1");
    EXPECT_FALSE(ini.Refresh());
    // The error message names the path that could not be written.
    EXPECT_NE(ini.LastError().find(path.string()), std::string::npos) << ini.LastError();
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(ReadWholeFile(path / "inhalt"), "x");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"KLX.INI"});
    // The failed save leaves the change still counted as unsaved.
    EXPECT_TRUE(ini.Changed());
}

// Each case runs in a child process as an ordinary user: Refresh must fail with a message
// on standard error and leave the old file and its directory as they were.
TEST(AsciiIniFileDeathTest, RefreshFailureLeavesTheOldFileIntact)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    struct {
        const char* what;
        mode_t dirMode, fileMode;
    } cases[] = {
        {"directory not writable", 0755, 0666},
        {"file write-protected", 0777, 0444},
        {"file unreadable at start", 0777, 0222},
    };
    const std::string original = "; Kommentar\r\n[K]\r\na=1\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDirectory dir;
        fs::path path = dir / "KLX.INI";
        ASSERT_TRUE(WriteWholeFile(path, original));
        ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(dir.Path().c_str(), c.dirMode), 0);
        // When not running as root, the owner bits of 0755 would still let the directory's owner
        // write. 0555 removes that.
        if (::geteuid() != 0 && c.dirMode == 0755) {
            ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);  // the owner's own directory
        }
        // The exit codes are inverted: 0 means Refresh failed. The regular expression requires the
        // message prefix, the path and a non-empty reason.
        EXPECT_EXIT(
            {
                BecomeOrdinaryUser();
                TAsciiIniFile ini(path.string());
                ini.WriteString("K", "a", "2");
                bool ok = ini.Refresh();
                std::fputs(ini.LastError().c_str(), stderr);
                std::_Exit(ok ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "nicht gespeichert: .*KLX\\.INI: .+");
        // The file is made readable so that the parent can compare its bytes.
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        EXPECT_EQ(ReadWholeFile(path), original);
        // No temporary file is left behind in the directory.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"KLX.INI"});
    }
}

// A settings file that is a link (to someone else's file) is neither read nor replaced,
// and a FIFO in its place does not block; the failure names the file and why.
TEST(AsciiIniFile, ALinkOrAFifoIsNeitherReadNorReplaced)
{
    TTempDirectory dir;
    // The link target holds a key, so any read through the link would show up in ReadString.
    ASSERT_TRUE(WriteWholeFile(dir / "fremd", "[K]\r\ngeheim=1\r\n"));
    ASSERT_EQ(::symlink((dir / "fremd").c_str(), (dir / "KLX.INI").c_str()), 0);
    // This second link is dangling: it points at a name that does not exist.
    ASSERT_EQ(::symlink((dir / "nirgends").c_str(), (dir / "NEU.INI").c_str()), 0);
    // A FIFO opened for reading could block. The test shows that opening one does not block.
    ASSERT_EQ(::mkfifo((dir / "FIFO.INI").c_str(), 0600), 0);
    for (const char* name : {"KLX.INI", "NEU.INI", "FIFO.INI"}) {
        SCOPED_TRACE(name);
        TAsciiIniFile ini(dir / name);
        // Nothing is read through a link or from the FIFO.
        EXPECT_EQ(ini.ReadString("K", "geheim", "-"), "-");
        ini.WriteString("K", "neu", "1");
        EXPECT_FALSE(ini.Refresh());
        // Only FIFO.INI starts with 'F', so it alone gets the reason for a non-regular file; both
        // links get the reason for a symbolic link.
        EXPECT_EQ(ini.LastError(), "Die Einstellungen wurden nicht gespeichert: " + dir / name + ": " +
                                       (name[0] != 'F' ? "ist eine symbolische Verkn\x81pfung und wird nicht benutzt"
                                                       : "ist keine gew\x94hnliche Datei und wird nicht benutzt"));
    }
    // The file behind the link keeps its bytes.
    EXPECT_EQ(ReadWholeFile(dir / "fremd"), "[K]\r\ngeheim=1\r\n");
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "KLX.INI"));
    // The dangling link was not followed to create its target.
    EXPECT_FALSE(fs::exists(dir.Path() / "nirgends")) << "nothing is created where a link points";
}

}  // namespace
