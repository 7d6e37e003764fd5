#pragma once
// The console phase of a start: the program directory, the parameters, their syntax
// check, the help page and the parameter error. Everything here runs before the screen is
// taken over, so it prints to a plain stream and knows no views.
//
// Strings are code page 850 bytes; the console texts are converted to UTF-8 only when
// they are written.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The directory of the running executable (/proc/self/exe; when that cannot be read, the
// path in argv0, looked up in PATH when it names no directory), as the system names it,
// without a trailing "/": the program's own files are ProgramDir() + "/" + name.
// Never fails: "." when nothing else is known.
std::string FindProgramDir(const char* argv0);

// The program directory of this run. Unset, it is found from /proc/self/exe on first use;
// main sets it once at start, tests may point it at a fixture directory.
void SetProgramDir(std::string dir);
const std::string& ProgramDir();

// The classic limit of a parameter. A parameter that names a file is never cut to it (a cut
// name would open or create another file); only its check and its display use the first
// kMaxParameterLength characters.
constexpr std::size_t kMaxParameterLength = 255;

// argv[1..argc-1] as the system gave them: file names keep their bytes, whatever characters
// they hold; they are converted to code page 850 only to be checked and shown
// (NameForDisplay).
std::vector<std::string> CommandLineParameters(int argc, const char* const* argv);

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

// The syntax check of every parameter in order; the first error ends it.
std::optional<TParameterError> ValidateCommandLine(const std::vector<std::string>& params);

// Whether the help page is asked for: some parameter is exactly "/?" or "--help".
bool ShowCommandLineHelp(const std::vector<std::string>& params);

// The console texts, code page 850, one string per line without line end.
std::vector<std::string> BannerLines();
std::vector<std::string> HelpPageLines();  // the banner lines included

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
// "--help", exit code 0), "--version" (the banner, exit code 0), and on a normal start
// the banner. Returns the exit code when the program is to end now, else kGoOn; in both
// cases everything the phase prints has been appended to out.
constexpr int kGoOn = -1;
int RunConsolePhase(const std::vector<std::string>& params, std::string& out, TConsoleColour colour);
