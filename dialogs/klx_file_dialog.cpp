/*
 * Builds the program's file dialog on the framework's TFileDialog by handing the base constructor
 * factories for the name line, scroll bar, list and information pane. The list turns the Del scan
 * code into a posted cmFileDelete command, which the dialog's HandleEvent answers with
 * EndModal(cmFileDelete). Valid(cmFileDelete) first runs the base check, which changes into
 * directories and reports invalid names, then asks, deletes and rereads, and returns false so the
 * dialog stays open. Each directory the list reads becomes current, and savedDirectory_ restores
 * the directory saved at construction when the dialog is destroyed.
 */
#include "dialogs/klx_file_dialog.h"

#include "dialogs/file_dialog_commands.h"
#include "dialogs/tracking_scroll_bar.h"
#include "framework/core/cp850.h"
#include "framework/dialogs/file/file_info_pane.h"
#include "framework/dialogs/file/file_input_line.h"
#include "framework/dialogs/message_box.h"

std::string TKlxFileDialog::DeleteQuestionText = " wirklich l\x94schen?";
std::string TKlxFileDialog::DeleteFailedText = "Datei konnte nicht gel\x94scht werden!";

namespace {
// The scan code of Del (and of the keypad's decimal point).
constexpr uint8_t kDelScanCode = 0x53;

TFileDialogParts KlxParts()
{
    return {
        [](const TRect& r, int maxLen) -> TInputLine* { return new TKlxFileInputLine(r, maxLen); },
        [](const TRect& r) -> TScrollBar* { return new TTrackingScrollBar(r); },
        [](const TRect& r, TScrollBar* sb) -> TFileList* { return new TKlxFileList(r, sb); },
        [](const TRect& r) { return new TFileInfoPane(r); },
    };
}
}  // namespace

TKlxFileInputLine::TKlxFileInputLine(const TRect& bounds, int maxLen) : TWordInputLine(bounds, maxLen)
{
    // Broadcasts are not in the line's default mask, yet FollowFocusedFile needs them to learn of
    // the list's focused file.
    EventMask |= evBroadcast;
}

void TKlxFileInputLine::HandleEvent(TEvent& event)
{
    TWordInputLine::HandleEvent(event);
    // Runs after the word-wise editing so the line also follows the list's focus, as the
    // framework's file line does.
    TFileInputLine::FollowFocusedFile(*this, event);
}

void TKlxFileList::HandleEvent(TEvent& event)
{
    if (event.What == evKeyDown && event.ScanCode() == kDelScanCode) {
        // Sent as a command rather than handled here, so the dialog decides. Clearing the event
        // keeps the list from treating the key further.
        PutEvent(TEvent::Message(evCommand, cmFileDelete));
        ClearEvent(event);
        return;
    }
    TFileList::HandleEvent(event);
}

uint8_t TKlxFileList::TransformChar(uint8_t c) { return UpCaseUmlaut(c); }

void TKlxFileList::ReadDirectory(const std::string& wildCard)
{
    std::string dir, name, ext;
    // The expanded wildcard's directory part becomes current after reading. A failure of SetCurDir
    // is ignored.
    FSplit(FExpand(wildCard), dir, name, ext);
    TFileList::ReadDirectory(wildCard);
    SetCurDir(dir);
}

// The base reads nothing (fdNoLoadDir) so that the current directory is remembered before
// the list first changes it.
TKlxFileDialog::TKlxFileDialog(const std::string& wildCard, std::string title, const std::string& inputName,
                               uint16_t options, uint8_t historyId)
    : TFileDialog(KlxParts(), wildCard, std::move(title), inputName, options | fdNoLoadDir, historyId)
{
    // Reads now, after savedDirectory_ has been built, unless the caller itself asked for
    // fdNoLoadDir.
    if ((options & fdNoLoadDir) == 0) ReadDirectory();
}

TKlxFileDialog::~TKlxFileDialog() { savedDirectory_.Restore(); }

void TKlxFileDialog::HandleEvent(TEvent& event)
{
    TFileDialog::HandleEvent(event);
    if (event.What == evCommand && event.Command == cmFileDelete) {
        EndModal(cmFileDelete);
        ClearEvent(event);
    }
}

bool TKlxFileDialog::Valid(uint16_t command)
{
    // All other commands behave as the framework's.
    if (command != cmFileDelete) return TFileDialog::Valid(command);
    // Directories are changed into and invalid names reported there.
    if (!TFileDialog::Valid(command)) return false;
    const std::string name = GetFileName();
    // Only Yes deletes. No and Cancel leave the file alone.
    if (MessageBox(name + DeleteQuestionText, mfConfirmation | mfYesButton | mfNoButton | mfCancelButton) == cmYes) {
        if (DeleteFile(name) != 0) MessageBox(DeleteFailedText, mfError | mfOKButton);
        // Reread after any Yes, so a file that vanished or was removed disappears from the list.
        ReadDirectory();
    }
    // False keeps the dialog open whatever happened.
    return false;
}
