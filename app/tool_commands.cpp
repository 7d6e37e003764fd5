#include "app/tool_commands.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/file_commands.h"
#include "app/program_files.h"
#include "app/status_note.h"
#include "dialogs/history_ids.h"
#include "dialogs/klx_chdir_dialog.h"
#include "framework/app/program.h"
#include "framework/core/cp850.h"
#include "framework/core/screen.h"
#include "framework/dialogs/message_box.h"
#include "framework/system/command_processor.h"
#include "framework/system/file_service.h"
#include "help/help_contexts.h"
#include "platform/shell_session.h"

namespace {

bool HasText(const std::string& s) { return s.find_first_not_of(' ') != std::string::npos; }

}  // namespace

void OpenNotepad()
{
    // The notepad is the program's own file: never one that a link points to elsewhere.
    const std::string notepad = ProgramFile("NOTIZ.KLX");
    struct stat st {};
    if (::lstat(notepad.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        MessageBoxFitting(RefusedFileText(notepad, S_ISLNK(st.st_mode) ? ELOOP : ENXIO), mfError | mfOKButton);
        return;
    }
    // Where the user's folder takes no files (told once at the start), a notepad that is
    // not there cannot be read or made: an untitled window takes the notes instead, to be
    // saved elsewhere, rather than a second error.
    if (!UserFilesWritable() && ::stat(notepad.c_str(), &st) != 0) {
        OpenEditor("", true);
        return;
    }
    OpenEditor(notepad, true);
}

void ChangeDirectoryDialog()
{
    TProgram* app = TProgram::Application;
    if (app == nullptr) return;
    auto* dialog = new TKlxChDirDialog(cdNormal, hiChangeDirectory);
    dialog->HelpCtx = hcVerzeichnis;
    app->ExecuteDialog(dialog, nullptr);
}

std::string ShellStartErrorText(const std::string& processor)
{
    return "Der Befehlsinterpreter\r\x03" + Utf8ToCp850(processor) + "\r\x03kann nicht gestartet werden.";
}

void StartShell()
{
    auto* app = dynamic_cast<TApplication*>(TProgram::Application);
    if (app == nullptr) return;
    const std::string processor = CommandProcessor();
    const std::string program = FindProgram(processor);
    if (program.empty()) {
        MessageBox(ShellStartErrorText(processor), mfError | mfOKButton);
        return;
    }
    if (InsideTmux() && !FindProgram("tmux").empty()) {
        if (StartTmuxWindow(program) == 0) {
            ShowPassingNote("Shell in einem neuen tmux-Fenster gestartet");
            return;
        }
        // tmux could not open a window (its server is gone, a TMUX left over from one):
        // the shell runs on the user screen as it does outside tmux.
    }
    app->DosShell();
}

void RunExternalProgram()
{
    auto* app = dynamic_cast<TApplication*>(TProgram::Application);
    if (app == nullptr) return;
    std::string command;
    app->HelpCtx = hcExternesProgramm;
    const bool given = InputBox("Externes Programm", "Befehl:", command, 255) != cmCancel && HasText(command);
    app->HelpCtx = hcNoContext;
    if (!given) return;
    const std::string processor = CommandProcessor();
    if (FindProgram(processor).empty()) {
        MessageBox(ShellStartErrorText(processor), mfError | mfOKButton);
        return;
    }
    const std::string line = ShellQuoted(processor) + " -c " + ShellQuoted(Cp850ToUtf8(command));
    app->RunOnUserScreen([&line] {
        std::fflush(stdout);
        [[maybe_unused]] const int rc = RunCommandLine(line);
        std::fputs(Cp850ToUtf8("\nWeiter mit einer beliebigen Taste...").c_str(), stdout);
        std::fflush(stdout);
        TScreen::Backend->WaitForKeySuspended();
        std::fputs("\n", stdout);
        std::fflush(stdout);
    });
}
