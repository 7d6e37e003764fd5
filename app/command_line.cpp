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

int ValidateParameter(std::string_view param)
{
    const std::string u = UpCaseUmlaut(param);
    const bool option = IsOptionParameter(param);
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

// The program directory of the executable at path, without a trailing "/" so that the
// program's files are ProgramDir() + "/" + name ("/usr/bin/klx" gives "/usr/bin", "/klx"
// gives "", "klx" gives ".").
std::string ProgramDirOf(std::string_view path)
{
    std::string dir = DirectoryOf(path);
    if (dir.empty()) return ".";
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string ProgramDirFromArgv0(const char* argv0)
{
    if (argv0 == nullptr || *argv0 == '\0') return ".";
    std::string path = argv0;
    if (path.find('/') == std::string::npos) {
        // Started through PATH: the first executable of that name there.
        const char* env = std::getenv("PATH");
        std::string_view dirs = env != nullptr ? env : "";
        std::string found;
        while (found.empty()) {
            const std::size_t colon = dirs.find(':');
            std::string dir(dirs.substr(0, colon));
            if (dir.empty()) dir = ".";
            const std::string candidate = dir + "/" + path;
            if (access(candidate.c_str(), X_OK) == 0) found = candidate;
            if (colon == std::string_view::npos) break;
            dirs.remove_prefix(colon + 1);
        }
        if (found.empty()) return ".";
        path = found;
    }
    // Absolute, because the file dialogs change the current directory during a run.
    if (char* real = realpath(path.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    return ProgramDirOf(path);
}

std::string& ProgramDirStore()
{
    static std::string dir;
    return dir;
}

}  // namespace

std::string FindProgramDir(const char* argv0)
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer) {
        return ProgramDirOf(std::string_view(buffer, static_cast<std::size_t>(length)));
    }
    return ProgramDirFromArgv0(argv0);
}

void SetProgramDir(std::string dir) { ProgramDirStore() = std::move(dir); }

const std::string& ProgramDir()
{
    std::string& dir = ProgramDirStore();
    if (dir.empty()) dir = FindProgramDir(nullptr);
    return dir;
}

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
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (const int position = ValidateParameter(ShownParameter(params[i]))) {
            return TParameterError{static_cast<int>(i), position};
        }
    }
    return std::nullopt;
}

bool ShowCommandLineHelp(const std::vector<std::string>& params)
{
    for (const std::string& p : params) {
        if (p == "/?" || p == "--help") return true;
    }
    return false;
}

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
    } else {
        bool version = false;
        for (const std::string& p : params) version = version || p == "--version";
        AppendLines(text, BannerLines());
        if (version) exitCode = 0;
    }
    return exitCode;
}
