/*
 * Tests the console phase of a start: the syntax check of the parameters, the option rule, the
 * parameter list taken from argv, when help is asked for, the help page with the program's
 * folders, the parameter error text with and without colour, and the exit code RunConsolePhase
 * picks. The syntax cases form one table that a parameterized suite runs; each case's name becomes
 * its test name, and PrintTo shows the parameters and the expected error when a case fails. The
 * help page test changes the program directory, which later tests share, and sets it back to the
 * running executable's directory at its end.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "framework/testing/environment_variable.h"
#include "framework/testing/temp_directory.h"

namespace {

using Params = std::vector<std::string>;

// One row of the table: name becomes the test's suffix, so it must be unique and made of letters,
// digits and underscores; an empty expected means every parameter passes.
struct ValidationCase {
    const char* name;
    Params params;
    std::optional<TParameterError> expected;
};

// gtest finds this through argument lookup and prints it in failure messages in place of the
// struct's raw bytes.
void PrintTo(const ValidationCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.params) << " -> ";
    if (c.expected)
        *os << "error in parameter " << c.expected->Index << " at " << c.expected->Position;
    else
        *os << "no error";
}

class ValidateCommandLineTest : public testing::TestWithParam<ValidationCase> {};

TEST_P(ValidateCommandLineTest, FindsTheFirstError)
{
    const ValidationCase& c = GetParam();
    EXPECT_EQ(ValidateCommandLine(c.params), c.expected);
}

// Traces through CheckOption, "/" at j = 1: "/G123" reads first '1', second '2', after '3', which
// is not a blank, so position 5. "/G 1" reads first ' ', which is no digit, after ' ' and second
// '1', so position 4. In "/BC" the 'C' stands where a blank must follow 'B', so position 3.
// "--hilfe" has '-' as its second character, so position 3.
const ValidationCase kValidationCases[] = {
    {"NoParameters", {}, std::nullopt},
    {"EveryOptionAlone", {"/?", "/B", "/C", "/D", "/I", "/G0", "/G99"}, std::nullopt},
    {"LowerCaseOptions", {"/b", "/c", "/d", "/i", "/g7", "/g42"}, std::nullopt},
    {"OptionFollowedByBlank", {"/B x", "/G5  y", "/G12 z"}, std::nullopt},
    {"TwoOptionsInOneParameter", {"/BC"}, TParameterError{0, 3}},
    {"GroupNumberTooLong", {"/G123"}, TParameterError{0, 5}},
    {"GroupWithoutNumber", {"/G"}, TParameterError{0, 3}},
    {"GroupWithLetter", {"/GX"}, TParameterError{0, 3}},
    {"GroupDigitThenLetter", {"/G1X"}, TParameterError{0, 4}},
    {"GroupBlankThenDigit", {"/G 1"}, TParameterError{0, 4}},
    {"GroupTwoDigitsThenWord", {"/G12 ab", "/G1 x"}, TParameterError{1, 5}},
    {"UnknownOption", {"/X"}, TParameterError{0, 2}},
    {"LoneSlash", {"/"}, TParameterError{0, 2}},
    {"SlashBlank", {"/ "}, TParameterError{0, 2}},
    {"UmlautIsNoOption", {"/\x84"}, TParameterError{0, 2}},
    // "/B/C" and "/G1.txt" hold a second "/" or a ".", so they are file names.
    {"SlashesMakeAFileName", {"/B/C", "/G1.txt", "/home/user/brief.txt", "texte/a.txt"},
     std::nullopt},
    {"PlusInFileName", {"a+b.txt"}, TParameterError{0, 2}},
    {"SemicolonInPath", {"dir/x;y"}, TParameterError{0, 6}},
    {"ForbiddenAfterOption", {"/B+"}, TParameterError{0, 3}},
    {"AllowedPunctuation", {"a b:c\\d.e*f?g\"h!#$%&()-_{}~@\x81\xE1"}, std::nullopt},
    {"ControlCharacter", {"ab\tc"}, TParameterError{0, 3}},
    {"Delete", {"x\x7F"}, TParameterError{0, 2}},
    {"FirstErrorWins", {"ok.txt", "/X", "a+b"}, TParameterError{1, 2}},
    {"ErrorBeforeHelp", {"/X", "/?"}, TParameterError{0, 2}},
    // The GNU options: the two known ones, "--" ending the options, any other refused like
    // "/X" (the first character after the option sign marked); a lone "-" is a file name.
    {"GnuOptions", {"--help", "--version", "-", "a-b"}, std::nullopt},
    {"UnknownLongOption", {"--hilfe"}, TParameterError{0, 3}},
    {"LongOptionsAreExact", {"--HELP"}, TParameterError{0, 3}},
    {"UnknownShortOption", {"x.txt", "-x"}, TParameterError{1, 2}},
    {"DashesOnly", {"---"}, TParameterError{0, 3}},
    {"AfterTheEndOfOptionsOnlyFileNames", {"/B", "--", "/B", "-x", "--hilfe", "/G123", "--"}, std::nullopt},
    {"ForbiddenStaysForbiddenAfterTheEnd", {"--", "a+b"}, TParameterError{1, 2}},
    {"OptionErrorBeforeTheEnd", {"/X", "--", "/B"}, TParameterError{0, 2}},
};

// The generator turns each case's name into the test name, for example
// Table/ValidateCommandLineTest.GroupWithLetter/GroupWithLetter.
INSTANTIATE_TEST_SUITE_P(Table, ValidateCommandLineTest, testing::ValuesIn(kValidationCases),
                         [](const testing::TestParamInfo<ValidationCase>& entry) {
                             return std::string(entry.param.name);
                         });

// Each forbidden character comes after "ab", so the error is at position 3; a control code stands
// alone, so it is at position 1. The NUL code is included and is checked like the others, since
// std::string(1, c) keeps it.
TEST(ValidateCommandLineTest, EveryForbiddenCharacterIsReported)
{
    const std::string forbidden = "'+,;<=>[]^`|\x7F";
    for (char c : forbidden) {
        EXPECT_EQ(ValidateCommandLine({std::string("ab") + c}), (TParameterError{0, 3}))
            << "character " << static_cast<int>(static_cast<unsigned char>(c));
    }
    for (int c = 0; c < 32; ++c) {
        EXPECT_EQ(ValidateCommandLine({std::string(1, static_cast<char>(c))}), (TParameterError{0, 1}))
            << "control code " << c;
    }
}

// A lone "/" counts as an option, so its error comes from CheckOption at position 2; "/G12 x" is
// still an option because a blank is neither "/" nor ".".
TEST(CommandLineTest, OptionParameterRule)
{
    EXPECT_TRUE(IsOptionParameter("/B"));
    EXPECT_TRUE(IsOptionParameter("/"));
    EXPECT_TRUE(IsOptionParameter("/G12 x"));
    EXPECT_FALSE(IsOptionParameter(""));
    EXPECT_FALSE(IsOptionParameter("B"));
    EXPECT_FALSE(IsOptionParameter("/B/C"));
    EXPECT_FALSE(IsOptionParameter("/a.txt"));
    EXPECT_FALSE(IsOptionParameter("x/B"));
}

// File names stay as the system gave them, never cut; they are checked as shown.
TEST(CommandLineTest, ParametersKeepTheirBytes)
{
    const std::string longName(300, 'x');
    const char* argv[] = {"klx", "gr\xC3\xBC\xC3\x9F" "e.txt", "\xE6\x97\xA5\xE6\x9C\xAC.txt", longName.c_str()};
    const Params params = CommandLineParameters(4, argv);
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0], "gr\xC3\xBC\xC3\x9F" "e.txt");
    EXPECT_EQ(params[1], "\xE6\x97\xA5\xE6\x9C\xAC.txt");
    EXPECT_EQ(params[2], longName);
    EXPECT_FALSE(ValidateCommandLine(params).has_value());
}

TEST(CommandLineTest, HelpIsAskedForOnlyByExactParameters)
{
    EXPECT_TRUE(ShowCommandLineHelp({"name", "/?"}));
    EXPECT_TRUE(ShowCommandLineHelp({"--help"}));
    EXPECT_FALSE(ShowCommandLineHelp({"/? ", "x/?", "-help", "--HELP", "/??"}));
    EXPECT_FALSE(ShowCommandLineHelp({}));
    // After "--", "/?" is a file name (a mask).
    EXPECT_FALSE(ShowCommandLineHelp({"--", "/?", "--help"}));
    EXPECT_TRUE(ShowCommandLineHelp({"/?", "--"}));
}

// FindProgramDir(nullptr) must give an absolute path with no trailing "/" that holds the test
// binary klxapp_tests.
TEST(CommandLineTest, ProgramDirIsTheDirectoryOfTheRunningExecutable)
{
    const std::string dir = FindProgramDir(nullptr);
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir[0], '/');
    EXPECT_NE(dir.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(dir + "/klxapp_tests")) << dir;
}

// BannerLines converted to UTF-8: the code page 850 byte 0x81 in "für" becomes C3 BC.
const char* const kBannerText =
    "Kalix Editor Version 1.0 ALPHA 7 - Multifile-Editor f\xC3\xBCr Textdateien\n"
    "Copyright (C) 2026 Die Kalix-Entwickler\n";

// With the program directory set to a bare temporary directory, the data folder and the settings
// folder both show that directory.
TEST(CommandLineTest, HelpPage)
{
    TTempDirectory dir;
    SetProgramDir(dir.Path().string());
    Params expected = {
        "Kalix Editor Version 1.0 ALPHA 7 - Multifile-Editor f\x81r Textdateien",
        "Copyright (C) 2026 Die Kalix-Entwickler",
        "",
        "  Syntax:  KLX [/?] [/BCDGnI] [TextDatei] [TextDatei] [TextDatei] [...]",
        "",
        "  /?         zeigt diese Hilfeseite. Online-Hilfe im Programm \x81" "ber F1.",
        "  /B         keine Sicherungskopien (.BAK) beim Speichern anlegen.",
        "  /C         aktiviert farbige Schreibweise von Texten wie z.B. gequoteten",
        "             Mails im Fido-Net.",
        "  /Gn        \x94" "ffnet die in KLX.INI eingestellte Dateigruppe Nummer n,",
        "             der Parameter n ist dabei eine Zahl zwischen 0 und 99.",
        "  /I         \x94" "ffnet beim Start automatisch die INI-Datei.",
        "  --help     wie /?;  --version  zeigt die Versionsnummer.",
        "  --         beendet die Optionen: was folgt, sind Dateinamen (z.B. /B, -x).",
        "  TextDatei  ist eine Textdatei, die gleich beim Start ge\x94" "ffnet werden soll.",
        "        ",
        "             Sie k\x94nnen mehrere Dateien durch Leerzeichen getrennt angeben,",
        "             ebenso sind Ersatzzeichen wie \"*\" oder \"?\" erlaubt.",
        "Lesen Sie auch bitte die Datei KLX.TXT, die Sie zusammen mit dem Programm",
        "erhalten haben.",
        "KLX.TXT und die Hilfe (KLXHELP.HLP) liegen in:",
        "  " + dir.Path().string(),
        "Einstellungen (KLX.INI, KLX.CFG, KLX.DSK) und Notizen (NOTIZ.KLX) liegen in:",
        "  " + dir.Path().string(),
    };
    EXPECT_EQ(HelpPageLines(), expected);

    // An installed copy names its share folder and the user's own.
    dir.Directory("bin");
    // A bin folder with share/klx beside it makes the copy count as installed: its data folder
    // becomes share/klx, and its settings folder becomes XDG_CONFIG_HOME followed by /klx.
    dir.Directory("share");
    dir.Directory("share/klx");
    TEnvironmentVariable xdg("XDG_CONFIG_HOME", "/home/ich/.config");
    SetProgramDir(dir / "bin");
    // end()[-3] is the line under the data folder heading and end()[-1] the line under the
    // settings heading; the lines before them do not change.
    expected.end()[-3] = "  " + dir / "share/klx";
    expected.end()[-1] = "  /home/ich/.config/klx";
    EXPECT_EQ(HelpPageLines(), expected);
    SetProgramDir(FindProgramDir(nullptr));
}

// head and tail are the fixed text around the parameter; only the part between them differs from
// case to case.
TEST(CommandLineTest, ParameterErrorWithoutColour)
{
    const std::string tail = "\" nicht!\nKLX /? zeigt Kommandozeilenhilfe\n";
    const std::string head = std::string(kBannerText) + "\nFEHLER: Verstehe Parameter \"";
    EXPECT_EQ(ParameterErrorText("/BC", 3, nullptr), head + "/BC" + tail);
    // The parameter appears as typed (not upper-cased), converted back to UTF-8.
    EXPECT_EQ(ParameterErrorText("/\x84x", 2, nullptr), head + "/\xC3\xA4x" + tail);
    // A lone "/" is followed by one blank.
    EXPECT_EQ(ParameterErrorText("/", 2, nullptr), head + "/ " + tail);
    // A tab shows as its PC glyph, white circle U+25CB.
    EXPECT_EQ(ParameterErrorText("a\tb", 2, nullptr), head + "a\xE2\x97\x8B" "b" + tail);
}

// Colour marks that show which colour each character asked for.
std::string Marks(int colour) { return "<" + std::to_string(colour) + ">"; }

// Marks shows each colour switch as "<n>". The text starts in grey 7, adds a mark only when the
// wanted colour changes, and ends with <-1>, so "/BC" with position 3 gives exactly three marks.
// Position 3 lies past the end of "/G", so nothing there is red.
TEST(CommandLineTest, ParameterErrorMarksThePositionInLightRed)
{
    const std::string text = ParameterErrorText("/BC", 3, Marks);
    EXPECT_NE(text.find("\"<7>/B<12>C<-1>\" nicht!"), std::string::npos) << text;
    // The mark in the middle: grey again after it.
    EXPECT_NE(ParameterErrorText("a+b", 2, Marks).find("<7>a<12>+<7>b<-1>"), std::string::npos);
    // A position past the end marks nothing.
    EXPECT_NE(ParameterErrorText("/G", 3, Marks).find("\"<7>/G<-1>\""), std::string::npos);
    // The blank after a lone "/" carries the mark.
    EXPECT_NE(ParameterErrorText("/", 2, Marks).find("\"<7>/<12> <-1>\""), std::string::npos);
    // Only the parameter is coloured.
    EXPECT_EQ(std::count(text.begin(), text.end(), '<'), 3) << text;
}

// startOfOutput is compared as a prefix; an exit code of kGoOn means the editor is to start.
struct PhaseCase {
    Params params;
    int exitCode;
    std::string startOfOutput;
};

// The error outranks help ("/X", "--help" gives 1), and help outranks version ("--version", "/?"
// gives the help page). After "--" neither "--version" nor "/?" counts, so only the banner is
// printed.
TEST(CommandLineTest, ConsolePhaseDecidesHowToGoOn)
{
    const std::string helpStart = std::string(kBannerText) + "\n  Syntax:  KLX";
    const std::string errorStart = std::string(kBannerText) + "\nFEHLER: Verstehe Parameter \"/X\"";
    const PhaseCase cases[] = {
        {{}, kGoOn, kBannerText},
        {{"/b", "datei.txt"}, kGoOn, kBannerText},
        {{"/?"}, 0, helpStart},
        {{"name", "/?"}, 0, helpStart},
        {{"--help"}, 0, helpStart},
        {{"/X", "--help"}, 1, errorStart},
        {{"/X", "/?"}, 1, errorStart},
        {{"--version"}, 0, "klx " KLX_VERSION "\n"},
        {{"/b", "--version", "x.txt"}, 0, "klx " KLX_VERSION "\n"},
        {{"--version", "/?"}, 0, helpStart},
        {{"--version", "--hilfe"}, 1, std::string(kBannerText) + "\nFEHLER: Verstehe Parameter \"--hilfe\""},
        {{"--", "--version", "/?"}, kGoOn, kBannerText},
    };
    for (const PhaseCase& c : cases) {
        std::string out;
        EXPECT_EQ(RunConsolePhase(c.params, out, nullptr), c.exitCode) << testing::PrintToString(c.params);
        EXPECT_EQ(out.substr(0, c.startOfOutput.size()), c.startOfOutput) << testing::PrintToString(c.params);
        // Only the banner and the version line must be the whole output; help and error texts are
        // checked by their start alone.
        if (c.startOfOutput == kBannerText || c.startOfOutput.rfind("klx ", 0) == 0) {
            EXPECT_EQ(out, c.startOfOutput) << "nothing more";
        }
    }
}

// 24 line feeds: 2 banner lines, 16 lines of the classic page, 2 lines of GNU options and 4 folder
// lines. A colour function is passed in, but the help page uses no colour, so no '<' mark appears.
TEST(CommandLineTest, HelpPageOnTheConsoleIsUtf8WithLineFeeds)
{
    std::string text;
    RunConsolePhase({"/?"}, text, Marks);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);
    EXPECT_NE(text.find("Programm \xC3\xBC" "ber F1.\n"), std::string::npos);
    // The line made only of blanks is written unchanged, neither trimmed nor dropped.
    EXPECT_NE(text.find("\n        \n"), std::string::npos);
    EXPECT_EQ(text.find('<'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

}  // namespace
