/*
 * A directory dialog built on TChDirDialog, with its own layout and two extra buttons. One creates
 * a directory below the focused tree entry, the other deletes that entry's directory. The
 * constructor places the input line, its history, the tree with a tracking scroll bar, and a
 * column of buttons. HandleEvent lets the base dialog act first. It then turns cmDirCreate and
 * cmDirDelete into CreateDirectory or DeleteDirectory on the directory that FocusedDirectory
 * reports. Both end by showing a directory again, so the tree reflects what was done.
 */
#include "dialogs/klx_chdir_dialog.h"

#include "dialogs/file_dialog_commands.h"
#include "dialogs/tracking_scroll_bar.h"
#include "dialogs/word_input_line.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/file/dir_list_box.h"
#include "framework/dialogs/history.h"
#include "framework/dialogs/label.h"
#include "framework/dialogs/message_box.h"
#include "framework/system/directory.h"

std::string TKlxChDirDialog::CancelText = "~A~bbruch";
std::string TKlxChDirDialog::CreateText = "~E~rstellen";
std::string TKlxChDirDialog::DeleteText = "~L~\x94schen";
std::string TKlxChDirDialog::CreateTitle = "Verzeichnis erstellen";
std::string TKlxChDirDialog::CreateLabel = "Erstelle ";
std::string TKlxChDirDialog::DeleteQuestionText = " wirklich l\x94schen?";
std::string TKlxChDirDialog::CreateFailedText = "Verzeichnis konnte nicht angelegt werden!";
std::string TKlxChDirDialog::DeleteFailedText =
    "Verzeichnis konnte nicht gel\x94scht werden! Ist es evtl. nicht leer??";

namespace {
// A new name holding any of these characters is refused before any directory is made.
constexpr std::string_view kIllegalNameChars = ";,=+<>|\"[]";

// Example: "/tmp" gives "/tmp/", "/" stays "/", and an empty string gives "/".
std::string WithSlash(const std::string& dir) { return !dir.empty() && dir.back() == '/' ? dir : dir + '/'; }
}  // namespace

TKlxChDirDialog::TKlxChDirDialog(uint16_t options, uint8_t historyId)
    : TChDirDialog(TRect(16, 2, 67, 20), TitleText)
{
    DirInput = new TWordInputLine(TRect(3, 3, 30, 4), 68);
    Insert(DirInput);
    Insert(new TLabel(TRect(2, 2, 17, 3), DirNameText, DirInput));
    Insert(new THistory(TRect(30, 3, 33, 4), DirInput, historyId));
    auto* sb = new TTrackingScrollBar(TRect(32, 6, 33, 16));
    Insert(sb);
    DirList = new TDirListBox(TRect(3, 6, 32, 16), sb);
    Insert(DirList);
    Insert(new TLabel(TRect(2, 5, 17, 6), DirTreeText, DirList));

    // Each button is two rows high and r moves down two rows after each one. OK sits on row 3,
    // then 5, 7, 9, 11 and 13, and Help on 15 when asked for.
    TRect r(35, 3, 48, 5);
    auto addButton = [&](const std::string& text, uint16_t command, uint8_t flags) {
        auto* button = new TButton(r, text, command, flags);
        Insert(button);
        r.Move(0, 2);
        return button;
    };
    OkButton = addButton(OkText, cmOK, bfDefault);
    addButton(CancelText, cmCancel, bfNormal);
    ChDirButton = addButton(ChDirText, cmChangeDir, bfNormal);
    addButton(RevertText, cmRevert, bfNormal);
    addButton(CreateText, cmDirCreate, bfNormal);
    addButton(DeleteText, cmDirDelete, bfNormal);
    if ((options & cdHelpButton) != 0) addButton(HelpText, cmHelp, bfNormal);

    if ((options & cdNoLoadDir) == 0) SetUpDialog();
    SelectNext(false);
}

void TKlxChDirDialog::HandleEvent(TEvent& event)
{
    TChDirDialog::HandleEvent(event);
    // Every other event is left to the base dialog alone.
    if (event.What != evCommand || (event.Command != cmDirCreate && event.Command != cmDirDelete)) return;
    std::string dir;
    // With no focused directory the command is left uncleared.
    if (!FocusedDirectory(dir)) return;
    if (event.Command == cmDirCreate)
        CreateDirectory(dir);
    else
        DeleteDirectory(dir);
    ClearEvent(event);
}

void TKlxChDirDialog::CreateDirectory(const std::string& dir)
{
    std::string name;
    if (InputBox(CreateTitle, CreateLabel + WithSlash(dir), name, NewNameLength) == cmOK) {
        // Nothing is made under the DrivesText entry or for an empty name; a return of 0 from
        // MakeDirectory counts as success.
        const bool created = dir != TDirListBox::DrivesText && !name.empty() &&
                             name.find_first_of(kIllegalNameChars) == std::string::npos &&
                             MakeDirectory(WithSlash(dir) + name) == 0;
        if (!created) MessageBox(CreateFailedText, mfError | mfOKButton);
    }
    // The directory is shown again whether a directory was made, the attempt failed, or the box
    // was cancelled.
    ShowDirectory(dir);
}

void TKlxChDirDialog::DeleteDirectory(const std::string& dir)
{
    if (MessageBox(dir + DeleteQuestionText, mfConfirmation | mfYesButton | mfNoButton | mfCancelButton) == cmYes) {
        const bool removed = dir != TDirListBox::DrivesText && RemoveDirectory(dir) == 0;
        if (!removed) MessageBox(DeleteFailedText, mfError | mfOKButton);
    }
    // A deleted directory leaves its parent to show.
    const bool gone = dir != TDirListBox::DrivesText && !IsDirectory(dir);
    ShowDirectory(gone ? FExpand(WithSlash(dir) + "..") : dir);
}
