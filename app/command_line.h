#pragma once
// The console phase of a start: the parameters, their syntax check, the help page and
// the parameter error (the program's folders are in program_files.h). Everything here runs before the screen is
// taken over, so it prints to a plain stream and knows no views.
//
// Strings are code page 850 bytes; the console texts are converted to UTF-8 only when
// they are written.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_files.h"

// The classic limit of a parameter. A parameter that names a file is never cut to it (a cut
// name would open or create another file); only its check and its display use the first
// kMaxParameterLength characters.
constexpr std::size_t kMaxParameterLength = 255;

// argv[1..argc-1] as the system gave them: file names keep their bytes, whatever characters
// they hold; they are converted to code page 850 only to be checked and shown
// (NameForDisplay).
std::vector<std::string> CommandLineParameters(int argc, const char* const* argv);

// The parameter that ends the options: every parameter after it is a file name or mask,
// so that a file named "/B" or "-x" can be opened.
constexpr std::string_view kEndOfOptions = "--";

// Whether a parameter is looked at as an option: it begins with "/" and holds no further
// "/" and no ".". Since "/" also separates directories here, every other parameter is a
// file name or mask, in which "/" is an ordinary character.
bool IsOptionParameter(std::string_view param);

// The first malformed parameter: Index counts from 0 in the parameter list, Position is
// the 1-based offending character in that parameter and may lie past its end.
struct TParameterError {
    int Index = 0;
    int Position = 0;
    friend bool operator==(const TParameterError&, const TParameterError&) = default;
};

// The syntax check of every parameter in order; the first error ends it. Before "--" a
// parameter beginning with "-" must be "--help" or "--version" (any other is refused
// like an unknown "/" option, its first character after "-" or "--" marked); after it,
// only the forbidden characters count.
std::optional<TParameterError> ValidateCommandLine(const std::vector<std::string>& params);

// Whether the help page is asked for: some parameter before "--" is exactly "/?" or
// "--help".
bool ShowCommandLineHelp(const std::vector<std::string>& params);

// The console texts, code page 850, one string per line without line end.
std::vector<std::string> BannerLines();
// The help page: the banner lines, the classic page, the GNU options, and the folders
// this copy keeps its files in (ProgramPlaces).
std::vector<std::string> HelpPageLines();
// The answer to --version: "klx " and the version of the program and its package.
std::string VersionLine();

// Colours console text: the sequence for a classic colour 0..15, or for -1 the one back to
// the terminal's own colours. The entry point hands in the terminal backend's function
// when standard output is a terminal, and nullptr (plain text) otherwise.
using TConsoleColour = std::string (*)(int colour);

// The parameter error as written to the console, in UTF-8 with "\n" line ends. With
// colour, the character at position is marked in light red and the others are light
// grey; without, the text is plain. Control characters of the parameter show as their PC
// glyphs, so a marked tab or escape stays visible and reaches no terminal as a control
// code.
std::string ParameterErrorText(std::string_view param, int position, TConsoleColour colour);

// The whole console phase: syntax check (error text, exit code 1), help page ("/?" or
// "--help", exit code 0), "--version" (VersionLine, exit code 0), and on a normal start
// the banner. Returns the exit code when the program is to end now, else kGoOn; in both
// cases everything the phase prints has been appended to out.
constexpr int kGoOn = -1;
int RunConsolePhase(const std::vector<std::string>& params, std::string& out, TConsoleColour colour);
