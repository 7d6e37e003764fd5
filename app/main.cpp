// Entry point of the editor: the console phase, then the application on the terminal.
#include <unistd.h>

#include <cstdio>

#include "app/command_line.h"
#include "app/editor_application.h"
#include "app/file_commands.h"
#include "app/program_files.h"
#include "config/ascii_ini_file.h"
#include "config/color_file.h"
#include "config/damaged_file.h"
#include "framework/core/cp850.h"
#include "framework/core/screen.h"
#include "framework/platform/console_colour.h"
#include "framework/platform/terminal_backend.h"
#include "macros/macro_state.h"

int main(int argc, char** argv)
{
    SetProgramDir(FindProgramDir(argc > 0 ? argv[0] : nullptr));
    const std::vector<std::string> params = CommandLineParameters(argc, argv);

    // Syntax check, help page, parameter error and the banner of a normal start are all
    // printed here, before the screen is taken over.
    // (stdio, not iostreams: their locale machinery alone would add most of a megabyte to
    // the program's memory.)
    std::string console;
    const int exitCode = RunConsolePhase(params, console, isatty(STDOUT_FILENO) == 1 ? ConsoleColourSequence : nullptr);
    fwrite(console.data(), 1, console.size(), stdout);
    fflush(stdout);
    if (exitCode != kGoOn) return exitCode;
    InitMacros("KLX");

    {
        TTerminalBackend backend;
        if (!backend.Ok()) {
            fprintf(stderr, "klx: %s\n", backend.Error().c_str());
            return 1;
        }
        TScreen::Backend = &backend;
        TTerminalBackend::SetSignalSave(SaveTextsFromSignal);
        {
            // Made (or found unusable) before the settings are read from it.
            const std::string userDirProblem = PrepareUserDir();
            TEditorApplication app;
            if (!userDirProblem.empty()) ShowUserDirProblem(userDirProblem);
            ProcessCommandLine(params);
            app.Run();
            if (UserFilesWritable()) SaveColorFile(ProgramFile("KLX.CFG"));
        }
        TScreen::Done();
    }

    // The settings are written last, with the terminal back in the user's hands, so that
    // a failure can be told on standard error.
    if (IniFile != nullptr && UserFilesWritable() && !IniFile->Refresh())
        fprintf(stderr, "klx: %s\n", Cp850ToUtf8(IniFile->LastError()).c_str());
    if (IniFile != nullptr && !IniFile->Note().empty())
        fprintf(stderr, "klx: %s\n", Cp850ToUtf8(IniFile->Note()).c_str());
    for (const std::string& note : DamagedFileNotes()) fprintf(stderr, "klx: %s\n", Cp850ToUtf8(note).c_str());
    IniFile.reset();
    return 0;
}
