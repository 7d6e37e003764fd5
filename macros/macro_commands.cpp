#include "macros/macro_commands.h"

#include <optional>

#include "framework/app/program.h"
#include "framework/dialogs/message_box.h"
#include "help/help_contexts.h"
#include "macros/macro_dialogs.h"
#include "macros/macro_files.h"

namespace {

// The index record of the macro the recording replaces once it is stored; -1: none.
int64_t ReplacedMacro = -1;

// Starts a recording under name: both files open, the data file at its end.
void StartRecording(const std::string& name, int64_t replaces)
{
    // A running recording is abandoned here, before any message, whose events it would
    // otherwise record into files about to be reopened.
    Recording = false;
    ReplacedMacro = replaces;
    CurrentMacro.Name = name;
    CurrentMacro.Count = 0;
    if (!OpenMacroFiles()) return;
    const int64_t size = MacroFile.Size();
    if (size < 0 || size > kMacroLastRecord || !MacroFile.Seek(size)) {
        CloseMacroFiles();
        MessageBox(size > kMacroLastRecord ? "Die Makrodatei ist voll: sie fasst h\x94" "chstens 32768 Ereignisse.\r"
                                             "L\x94schen Sie Makros, die Sie nicht mehr brauchen."
                                           : "Kann Makrodatei nicht lesen.",
                   mfError | mfOKButton);
        return;
    }
    CurrentMacro.Start = static_cast<int16_t>(size);
    Recording = true;
}

// Ends the recording and writes its index record; false when that write failed (the
// user has been told).
bool EndRecording()
{
    Recording = false;
    const TMacroIndexBytes bytes = IndexToBytes(CurrentMacro);
    const int64_t end = MacroIndexFile.Size();
    const bool written = end >= 0 && MacroIndexFile.Seek(end) && MacroIndexFile.Write(bytes.data());
    CloseMacroFiles();
    if (!written) MessageBox("Kann Makro-Indexdatei nicht schreiben.\rDas Makro ist nicht gespeichert.", mfError | mfOKButton);
    // The new macro stands; the old one of its name goes (the index records after it,
    // the new one among them, move up by one).
    const int64_t replaced = ReplacedMacro;
    ReplacedMacro = -1;
    if (written && replaced >= 0 && OpenMacroFiles() && !RemoveMacroFromFiles(replaced))
        MessageBox("Fehler beim L\x94schen des Makros.\n\rFehler Nummer 091", mfError | mfOKButton);
    return written;
}

// The index record of the macro named name, -1 when there is none; nothing when the
// macro files cannot be opened (which has been told).
std::optional<int64_t> ExistingMacro(const std::string& name)
{
    TMacroFilesAccess files;
    if (!files.Ok()) return std::nullopt;
    return FindMacro(name);
}
}  // namespace

void RecordMacro()
{
    TProgram* app = TProgram::Application;
    if (app == nullptr) return;
    TMacroNameDialog* dialog = MakeMacroNameDialog();
    dialog->HelpCtx = hcMakroAufnehmen;
    TMacroNameRec data;
    if (app->ExecuteDialog(dialog, &data) != cmOK || data.Name[0] == '\0') return;
    const std::string name = data.Name;
    const std::optional<int64_t> found = ExistingMacro(name);
    if (!found) return;  // the files cannot be had: recording could store nothing
    const int64_t existing = *found;
    if (existing >= 0 &&
        MessageBox("Makro " + name + " ersetzen?", mfConfirmation | mfYesButton | mfNoButton | mfCancelButton) != cmYes)
        return;
    StartRecording(name, existing);
}

bool AskToKeepRecording()
{
    // The question's own events are not part of the macro.
    Recording = false;
    const uint16_t answer = MessageBox("Ein Makro wird aufgenommen.\rDas bisher Aufgenommene als Makro " +
                                           CurrentMacro.Name + " behalten?",
                                       mfConfirmation | mfYesButton | mfNoButton | mfCancelButton);
    if (answer == cmCancel) {
        Recording = true;
        return false;
    }
    if (answer == cmYes) {
        EndRecording();
    } else {
        ReplacedMacro = -1;
        CloseMacroFiles();
    }
    return true;
}

void StopRecording()
{
    if (Recording && !Playing) EndRecording();
}

void FinishFullRecording()
{
    if (EndRecording())
        MessageBox("Die Aufnahme ist beendet und gespeichert:\rmehr Ereignisse fassen die Makrodateien nicht.",
                   mfInformation | mfOKButton);
}

void PlayMacro()
{
    int16_t recordNo = 0;
    if (!SelectMacro(recordNo, hcMakroAbspielen)) return;
    auto queue = std::make_unique<TMacroQueue>();
    {
        TMacroFilesAccess files;
        if (!files.Ok()) return;
        if (!LoadMacro(recordNo, *queue)) {
            MessageBox("Kann Makrodatei nicht lesen.", mfError | mfOKButton);
            return;
        }
    }
    if (CurrentQueue != nullptr) QueueStack.Push(std::move(CurrentQueue));
    CurrentQueue = std::move(queue);
    Playing = true;
}

void DeleteMacro()
{
    if (Recording || Playing) return;
    int16_t recordNo = 0;
    if (!SelectMacro(recordNo, hcMakroLoeschen)) return;
    if (MessageBox("Makro wirklich l\x94schen?", mfConfirmation | mfYesButton | mfNoButton | mfCancelButton) != cmYes)
        return;
    if (!OpenMacroFiles()) return;
    if (!RemoveMacroFromFiles(recordNo)) MessageBox("Fehler beim L\x94schen des Makros.\n\rFehler Nummer 091", mfError | mfOKButton);
}

void ResumeOuterMacro()
{
    CurrentQueue = QueueStack.Pop();
    if (CurrentQueue == nullptr) Playing = false;
}

void StopPlayback()
{
    CurrentQueue.reset();
    while (QueueStack.NonEmpty()) QueueStack.Pop();
    Playing = false;
}
