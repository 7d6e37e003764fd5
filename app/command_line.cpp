#include "app/command_line.h"

#include <climits>
#include <cstdlib>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>

#include "framework/core/cp850.h"
#include "framework/system/file_service.h"

namespace {

// Blanks stand in for positions past the end of a parameter in the option rules.
unsigned char CharAt(std::string_view u, int position)
{
    return position >= 1 && position <= static_cast<int>(u.size())
               ? static_cast<unsigned char>(u[position - 1])
               : ' ';
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsForbidden(unsigned char c)
{
    if (c < 32 || c == 127) return true;
    switch (c) {
    case '\'': case '+': case ',': case ';': case '<': case '=': case '>':
    case '[': case ']': case '^': case '`': case '|':
        return true;
    default:
        return false;
    }
}

// The error position of the option whose "/" stands at j, or 0 when it is well-formed.
int CheckOption(std::string_view u, int j)
{
    switch (CharAt(u, j + 1)) {
    case 'C': case 'B': case 'D': case 'I': case '?':
        return CharAt(u, j + 2) == ' ' ? 0 : j + 2;
    case 'G': {
        const unsigned char first = CharAt(u, j + 2);
        const unsigned char second = CharAt(u, j + 3);
        const unsigned char after = CharAt(u, j + 4);
        if (IsDigit(first) && (second == ' ' || IsDigit(second)) && after == ' ') return 0;
        if (after != ' ') return j + 4;
        if (second != ' ') return j + 3;
        return j + 2;
    }
    default:
        return j + 1;
    }
}

// A parameter as it is checked and shown: in code page 850, one byte a character, and at
// most kMaxParameterLength of them.
std::string ShownParameter(std::string_view param)
{
    std::string shown = NameForDisplay(param);
    if (shown.size() > kMaxParameterLength) shown.resize(kMaxParameterLength);
    return shown;
}

// The GNU options beside the classic ones.
constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kVersionOption = "--version";

// Whether a parameter asks for a GNU option: "-" and at least one more character (a lone
// "-" is a file name).
bool IsDashOption(std::string_view param) { return param.size() > 1 && param[0] == '-'; }

// Whether one of the parameters before the end of the options is exactly option.
bool AsksFor(const std::vector<std::string>& params, std::string_view option)
{
    for (const std::string& p : params) {
        if (p == kEndOfOptions) break;
        if (p == option) return true;
    }
    return false;
}

// The error position in param, or 0 when it is well-formed. After the end of the options
// only the forbidden characters count.
int ValidateParameter(std::string_view param, bool optionsEnded)
{
    if (!optionsEnded && IsDashOption(param) && param != kHelpOption && param != kVersionOption) {
        // Unknown, as "/X" is: the first character after the option sign is marked.
        return param[1] == '-' ? 3 : 2;
    }
    const std::string u = UpCaseUmlaut(param);
    const bool option = !optionsEnded && IsOptionParameter(param);
    for (int j = 1; j <= static_cast<int>(u.size()); ++j) {
        const unsigned char c = CharAt(u, j);
        if (IsForbidden(c)) return j;
        if (c == '/' && option) {
            if (const int error = CheckOption(u, j)) return error;
        }
    }
    return 0;
}

// The parameter as the console shows it: control codes as their PC glyphs.
void AppendShown(std::string& out, unsigned char c)
{
    AppendUtf8(out, (c < 32 || c == 127) ? Cp850Glyph(c) : Cp850ToUnicode(c));
}

void AppendLines(std::string& out, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        out += Cp850ToUtf8(line);
        out += '\n';
    }
}

// The console colours of the parameter error: light grey, the offending character light red.
constexpr int kLightGrey = 7;
constexpr int kLightRed = 12;

// Where the GNU options go in the help page: after the line of /I.
constexpr int kFirstLineAfterOptions = 12;

}  // namespace

std::vector<std::string> CommandLineParameters(int argc, const char* const* argv)
{
    std::vector<std::string> params;
    for (int i = 1; i < argc; ++i) {
        params.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    return params;
}

bool IsOptionParameter(std::string_view param)
{
    return !param.empty() && param[0] == '/' && param.find('/', 1) == std::string_view::npos &&
           param.find('.') == std::string_view::npos;
}

std::optional<TParameterError> ValidateCommandLine(const std::vector<std::string>& params)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (!optionsEnded && params[i] == kEndOfOptions) {
            optionsEnded = true;
            continue;
        }
        if (const int position = ValidateParameter(ShownParameter(params[i]), optionsEnded)) {
            return TParameterError{static_cast<int>(i), position};
        }
    }
    return std::nullopt;
}

bool ShowCommandLineHelp(const std::vector<std::string>& params)
{
    return AsksFor(params, "/?") || AsksFor(params, kHelpOption);
}

std::string VersionLine() { return std::string("klx ") + KLX_VERSION; }

std::vector<std::string> BannerLines()
{
    return {
        "Kalix Editor Version 1.0 ALPHA 7 - Multifile-Editor f\x81r Textdateien",
        "Copyright (C) 2026 Die Kalix-Entwickler",
    };
}

std::vector<std::string> HelpPageLines()
{
    std::vector<std::string> lines = BannerLines();
    const char* const page[] = {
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
        "  TextDatei  ist eine Textdatei, die gleich beim Start ge\x94" "ffnet werden soll.",
        "        ",
        "             Sie k\x94nnen mehrere Dateien durch Leerzeichen getrennt angeben,",
        "             ebenso sind Ersatzzeichen wie \"*\" oder \"?\" erlaubt.",
        "Lesen Sie auch bitte die Datei KLX.TXT, die Sie zusammen mit dem Programm",
        "erhalten haben.",
    };
    lines.insert(lines.end(), std::begin(page), std::end(page));
    // The GNU options, after the classic ones.
    lines.insert(lines.begin() + kFirstLineAfterOptions,
                 {"  --help     wie /?;  --version  zeigt die Versionsnummer.",
                  "  --         beendet die Optionen: was folgt, sind Dateinamen (z.B. /B, -x)."});
    // Where this copy keeps its files (see program_files.h).
    const TProgramPlaces& places = ProgramPlaces();
    lines.push_back("KLX.TXT und die Hilfe (KLXHELP.HLP) liegen in:");
    lines.push_back("  " + NameForDisplay(places.DataDir));
    lines.push_back("Einstellungen (KLX.INI, KLX.CFG, KLX.DSK) und Notizen (NOTIZ.KLX) liegen in:");
    lines.push_back("  " + NameForDisplay(places.UserDir));
    return lines;
}

std::string ParameterErrorText(std::string_view param, int position, TConsoleColour colour)
{
    std::string out;
    AppendLines(out, BannerLines());
    out += '\n';
    out += "FEHLER: Verstehe Parameter \"";
    // A lone "/" lacks its option letter; the blank takes its place and its mark.
    const std::string shown = param == "/" ? std::string("/ ") : std::string(param);
    int current = -1;
    for (int j = 1; j <= static_cast<int>(shown.size()); ++j) {
        if (colour != nullptr) {
            const int wanted = j == position ? kLightRed : kLightGrey;
            if (wanted != current) out += colour(wanted);
            current = wanted;
        }
        AppendShown(out, static_cast<unsigned char>(shown[j - 1]));
    }
    if (current != -1) out += colour(-1);
    out += "\" nicht!\n";
    out += "KLX /? zeigt Kommandozeilenhilfe\n";
    return out;
}

int RunConsolePhase(const std::vector<std::string>& params, std::string& text, TConsoleColour colour)
{
    int exitCode = kGoOn;
    if (const auto error = ValidateCommandLine(params)) {
        text += ParameterErrorText(ShownParameter(params[error->Index]), error->Position, colour);
        exitCode = 1;
    } else if (ShowCommandLineHelp(params)) {
        AppendLines(text, HelpPageLines());
        exitCode = 0;
    } else if (AsksFor(params, kVersionOption)) {
        text += VersionLine() + "\n";
        exitCode = 0;
    } else {
        AppendLines(text, BannerLines());
    }
    return exitCode;
}
