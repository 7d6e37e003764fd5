/*
 * Builds the change-directory dialog and carries out its commands. The constructor lays out the
 * controls and, unless cdNoLoadDir is given, loads the current directory into the tree and the
 * name line. cmChangeDir and cmRevert pass through HandleEvent to ShowDirectory. ShowDirectory
 * updates the tree, ShownSystemDir and the name line together. On cmOK, Valid maps the name line
 * back to a system path through ShownSystemDir, expands it and tries SetCurDir. ShutDown clears
 * the subview links, and HandleEvent, SetUpDialog, FocusedDirectory and Valid check them before
 * use.
 */
#include "framework/dialogs/file/chdir_dialog.h"

#include "framework/core/cp850.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/file/dir_list_box.h"
#include "framework/dialogs/history.h"
#include "framework/dialogs/input_line.h"
#include "framework/dialogs/label.h"
#include "framework/dialogs/message_box.h"
#include "framework/system/directory.h"
#include "framework/views/scroll_bar.h"

std::string TChDirDialog::TitleText = "Verzeichnis wechseln";
std::string TChDirDialog::DirNameText = "Verz. ~N~ame";
std::string TChDirDialog::DirTreeText = "~B~aum";
std::string TChDirDialog::OkText = "O~K~";
std::string TChDirDialog::ChDirText = "~W~echsel";
std::string TChDirDialog::RevertText = "~Z~ur\x81" "ck";
std::string TChDirDialog::HelpText = "Hilfe";
std::string TChDirDialog::InvalidText = "Ung\x81ltiges Verzeichnis!";

namespace {
// Without a trailing "/", except for the root.
std::string Trimmed(std::string dir)
{
    // The size check keeps the root intact: "/a/b/" becomes "/a/b", but "/" stays "/".
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}
}  // namespace

TChDirDialog::TChDirDialog(const TRect& bounds, std::string title) : TDialog(bounds, std::move(title))
{
    // Set here, so layouts built on the protected constructor are centred as well.
    Options |= ofCentered;
}

TChDirDialog::TChDirDialog(uint16_t options, uint8_t historyId) : TChDirDialog(TRect(16, 2, 64, 20), TitleText)
{
    DirInput = new TInputLine(TRect(3, 3, 30, 4), 68);
    Insert(DirInput);
    Insert(new TLabel(TRect(2, 2, 17, 3), DirNameText, DirInput));
    // Shares the name line and keeps its entries under historyId.
    Insert(new THistory(TRect(30, 3, 33, 4), DirInput, historyId));
    auto* sb = new TScrollBar(TRect(32, 6, 33, 16));
    Insert(sb);
    // Linked to the scroll bar inserted just before it.
    DirList = new TDirListBox(TRect(3, 6, 32, 16), sb);
    Insert(DirList);
    Insert(new TLabel(TRect(2, 5, 17, 6), DirTreeText, DirList));
    OkButton = new TButton(TRect(35, 6, 45, 8), OkText, cmOK, bfDefault);
    Insert(OkButton);
    ChDirButton = new TButton(TRect(35, 9, 45, 11), ChDirText, cmChangeDir, bfNormal);
    Insert(ChDirButton);
    Insert(new TButton(TRect(35, 12, 45, 14), RevertText, cmRevert, bfNormal));
    if ((options & cdHelpButton) != 0) Insert(new TButton(TRect(35, 15, 45, 17), HelpText, cmHelp, bfNormal));
    // With cdNoLoadDir the tree stays empty, with Range 0, until SetUpDialog is called.
    if ((options & cdNoLoadDir) == 0) SetUpDialog();
    // Moves the focus on to the name line, so the dialog opens ready for typing.
    SelectNext(false);
}

void TChDirDialog::ShutDown()
{
    DirInput = nullptr;
    DirList = nullptr;
    OkButton = nullptr;
    ChDirButton = nullptr;
    TDialog::ShutDown();
}

// No record: DataSize 0 and no-op transfers, so running it with a record pointer changes nothing.
size_t TChDirDialog::DataSize() { return 0; }
void TChDirDialog::GetData(void*) {}
void TChDirDialog::SetData(const void*) {}

std::string TChDirDialog::CurrentDirectory()
{
    std::string dir;
    // If GetCurDir fails, the result falls back to the root.
    return GetCurDir(dir) ? dir : std::string("/");
}

void TChDirDialog::SetUpDialog()
{
    // A derived layout may lack either view: without a tree there is nothing to show, and without
    // a name line only the tree is loaded.
    if (DirList == nullptr) return;
    const std::string dir = CurrentDirectory();
    DirList->NewDirectory(dir);
    if (DirInput != nullptr) {
        // The system name is kept apart from the displayed one, because NameForDisplay may put
        // replacement glyphs in the name line, and Valid needs the real name back.
        ShownSystemDir = Trimmed(dir);
        DirInput->Data = NameForDisplay(ShownSystemDir);
        DirInput->SelectAll(false);
    }
}

void TChDirDialog::ShowDirectory(const std::string& dir)
{
    DirList->NewDirectory(dir);
    ShownSystemDir = Trimmed(dir);
    DirInput->Data = NameForDisplay(ShownSystemDir);
    DirInput->SelectAll(false);
    // Focusing the tree makes the change button the default, so Enter goes on walking the tree.
    DirList->Select();
}

bool TChDirDialog::FocusedDirectory(std::string& dir) const
{
    if (DirList == nullptr) return false;
    const TDirEntry* entry = DirList->Entry(DirList->Focused);
    if (entry == nullptr) return false;
    dir = entry->Directory;
    // Only the drives entry or an absolute path qualifies; any other entry text returns false and
    // the command is dropped.
    return dir == TDirListBox::DrivesText || (!dir.empty() && dir.front() == '/');
}

void TChDirDialog::HandleEvent(TEvent& event)
{
    TDialog::HandleEvent(event);
    // A command the base class already handled is cleared and no longer counts as evCommand. The
    // checks also cover the links cleared in ShutDown.
    if (event.What != evCommand || DirList == nullptr || DirInput == nullptr) return;
    std::string dir;
    switch (event.Command) {
    case cmRevert:
        dir = CurrentDirectory();
        break;
    case cmChangeDir:
        if (!FocusedDirectory(dir)) return;
        // NewDirectory gets a path with a trailing slash, so "/a/x" becomes "/a/x/". The drives
        // entry passes unchanged.
        if (dir != TDirListBox::DrivesText && dir.back() != '/') dir += '/';
        break;
    default:
        return;
    }
    ShowDirectory(dir);
    ClearEvent(event);
}

bool TChDirDialog::Valid(uint16_t command)
{
    // Every other command, cmCancel included, follows the base rules.
    if (command != cmOK) return TDialog::Valid(command);
    // The controls must agree before the current directory is touched.
    if (!TDialog::Valid(command)) return false;
    const std::string path =
        Trimmed(FExpand(DirInput != nullptr ? NameFromShown(DirInput->Data, ShownSystemDir) : std::string()));
    // A nonzero result means failure. After the message box, returning false keeps the dialog
    // open.
    if (SetCurDir(path) != 0) {
        MessageBox(InvalidText, mfError | mfOKButton);
        return false;
    }
    return true;
}
