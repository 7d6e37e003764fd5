/*
 * Opens edit windows on the desktop from one name, a wildcard mask, a numbered group in the
 * settings file, the open dialog or the command-line parameters. Each of these paths opens its
 * files through OpenEditor. For a visible, named file, OpenEditor first selects a window already
 * on that file, found by WindowOnFile through its name or device and inode. Otherwise it inserts a
 * new window at least as large as the desktop and applies the stored indent and wrap modes.
 * ProcessCommandLine handles the parameters in order, cascades, and then restores the saved
 * desktop.
 */
#include "app/file_commands.h"

#include <sys/stat.h>

#include <algorithm>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/editor_application.h"
#include "app/saved_desktop.h"
#include "config/ascii_ini_file.h"
#include "config/group_names.h"
#include "dialogs/file_dialog_runner.h"
#include "dialogs/history_ids.h"
#include "editor/editor_flags.h"
#include "editor/editor_globals.h"
#include "editor/editor_window.h"
#include "editor/file_text_editor.h"
#include "framework/core/cp850.h"
#include "framework/dialogs/file/file_dialog.h"
#include "framework/dialogs/file/file_list.h"
#include "framework/dialogs/message_box.h"
#include "framework/system/directory.h"
#include "framework/views/desktop.h"
#include "help/help_contexts.h"
#include "windows/numbered_window.h"

// WindowOnFile never matches this window, so opening a file never selects the clipboard.
TEditorWindow* ClipWindow = nullptr;

namespace {
const char* const kSection = "Konfiguration";

// Only a TApplication can cascade; with any other program object this does nothing.
void CascadeAll()
{
    if (auto* app = dynamic_cast<TApplication*>(TProgram::Application)) app->Cascade();
}

// The edit window on the file fileName names (the same device and inode, or for a file
// that does not exist, the same full name); nullptr when none is open.
TEditorWindow* WindowOnFile(const std::string& fileName)
{
    // The expanded name is what the plain string comparison below checks against each editor's
    // FileName.
    const std::string full = FExpand(fileName);
    struct stat wanted;
    // When the file does not exist, only that name comparison can find a window.
    const bool exists = ::stat(full.c_str(), &wanted) == 0;
    TEditorWindow* found = nullptr;
    TProgram::DeskTop->ForEach([&](TView* view) {
        auto* window = dynamic_cast<TEditorWindow*>(view);
        // The first match wins: once found is set, every later view returns at once.
        if (found != nullptr || window == nullptr || window == ClipWindow || window->Editor == nullptr) return;
        const std::string& name = window->Editor->FileName;
        struct stat st;
        if (name.empty()) return;
        // stat follows links, so a link or another path to the same file matches by device and
        // inode.
        if (name == full || (exists && ::stat(name.c_str(), &st) == 0 && st.st_dev == wanted.st_dev &&
                             st.st_ino == wanted.st_ino))
            found = window;
    });
    return found;
}
}  // namespace

TEditorWindow* OpenEditor(const std::string& fileName, bool visible)
{
    TProgram* app = TProgram::Application;
    // Without an application and desktop no window can be made.
    if (app == nullptr || TProgram::DeskTop == nullptr) return nullptr;
    // One window per file: a second, saved later, would write over what the first saved.
    if (visible && !fileName.empty()) {
        // Hidden windows and untitled texts always get a new window.
        if (TEditorWindow* open = WindowOnFile(fileName)) {
            open->Select();
            return open;
        }
    }
    // Never below the window's minimum size, which its parts are laid out for: a desktop
    // smaller than that clips the window until the terminal grows.
    TRect bounds = TProgram::DeskTop->GetExtent();
    // With a desktop narrower than MinEditorWindowWidth, B.X becomes A.X plus that width, so the
    // window reaches past the desktop.
    bounds.B.X = std::max(bounds.B.X, bounds.A.X + MinEditorWindowWidth);
    bounds.B.Y = std::max(bounds.B.Y, bounds.A.Y + TWindow::MinWinSize.Y);
    auto* window = new TEditorWindow(bounds, fileName, GetFreeWindowNumber());
    // Hidden before insertion, so it is never drawn.
    if (!visible) window->Hide();
    if (app->InsertWindow(window) == nullptr) return nullptr;
    Message(window, evBroadcast, cmEdRedraw, nullptr);
    if (visible && IniFile != nullptr) {
        TFileTextEditor* editor = window->Editor;
        // The mode commands toggle, so each is sent only when the stored value differs from the
        // editor's; a missing key counts as true.
        if (IniFile->ReadBool(kSection, "AutoEinr\x81" "cken", true) != editor->AutoIndent)
            Message(window, evCommand, cmEdIndentMode, nullptr);
        if (IniFile->ReadBool(kSection, "AutoZeilenumbruch", true) != editor->WordWrap)
            Message(window, evCommand, cmEdWrapMode, nullptr);
    }
    return window;
}

void OpenWildcard(std::string& mask)
{
    std::string dir, name, ext;
    // dir keeps its trailing separator; entry names are appended to it directly.
    FSplit(mask, dir, name, ext);
    std::vector<TSearchRec> entries;
    // Devices, pipes and sockets (the system attribute here) are left out: opening one
    // would hang or read no text.
    ListDirectory(dir, NameForDisplay(name + ext), faReadOnly | faHidden | faArchive, entries);
    // In the order the file dialog lists them.
    std::sort(entries.begin(), entries.end(),
              [](const TSearchRec& a, const TSearchRec& b) { return CompareShownFileNames(a.Name, b.Name) < 0; });
    bool found = false;
    std::string last;
    for (const TSearchRec& entry : entries) {
        // Only entries whose attribute is exactly faDirectory are skipped.
        if (entry.Attr == faDirectory) continue;
        found = true;
        const std::string full = dir + entry.Name;
        // mask changes only on a match, so with no match the message below names the mask as
        // given.
        mask = full;
        // After sorting, equal names sit side by side; the first name equal to the one just opened
        // ends the loop.
        if (full == last) break;
        OpenEditor(full, true);
        last = full;
    }
    if (!found) MessageBox("Datei(en) " + NameForDisplay(mask) + " nicht gefunden!", mfError | mfOKButton);
}

std::string GroupNotFoundMessage(const std::string& number)
{
    return "Ein Gruppeneintrag mit der Nummer " + number + " wurde nicht gefunden.\rFehler Nummer 044";
}

void OpenGroup(const std::string& number)
{
    // No settings file gives an empty value and the same message 044 as a missing entry.
    const std::string value = IniFile != nullptr ? IniFile->ReadString(kSection, "Gruppe" + number, "") : "";
    if (value.empty()) {
        MessageBox(GroupNotFoundMessage(number), mfError | mfOKButton);
        return;
    }
    // The settings file holds the names as typed, in code page 850.
    for (const std::string& name : SplitGroupNames(value)) OpenEditor(TypedName(name), true);
    // Cascades even when some of the group's files failed to open.
    CascadeAll();
}

void GroupOpenDialog()
{
    TProgram* app = TProgram::Application;
    // Set while the box runs so that help asked for in it finds its topic; reset afterwards
    // whether or not it was cancelled.
    app->HelpCtx = hcGruppeOeffnenEingabe;
    std::string number = "0";
    if (InputBox("Gruppe \x94" "ffnen", "Nummer:", number, 3) != cmCancel) OpenGroup(number);
    app->HelpCtx = hcNoContext;
}

void OpenSeveralDialog()
{
    TProgram* app = TProgram::Application;
    app->HelpCtx = hcDiverseOeffnenEingabe;
    std::string mask = "*.*";
    if (InputBox("Diverse \x94" "ffnen", "Dateimaske:", mask, 79) != cmCancel) {
        // mask is then rewritten by OpenWildcard to the last file opened.
        mask = TypedName(mask);
        OpenWildcard(mask);
    }
    app->HelpCtx = hcNoContext;
}

void OpenFileDialog()
{
    std::string fileName = "*.*";
    if (ExecuteFileDialog(fileName, "*.*", "\x99" "ffnen", fdOpenButton, hiOpenFile) != cmCancel)
        OpenEditor(fileName, true);
}

void ProcessCommandLine(const std::vector<std::string>& params)
{
    bool restoreDesktop = false;
    bool optionsEnded = false;
    for (const std::string& p : params) {
        if (p.empty()) continue;
        // Only the first "--" ends the options; a later one is taken as a file name.
        if (!optionsEnded && p == kEndOfOptions) {
            optionsEnded = true;
            continue;
        }
        // The upper-cased copy is used only to match options; /G takes the rest of p unchanged, so
        // "/G12" opens group "12".
        const std::string u = UpCaseUmlaut(p);
        // An option parameter that matches none of these falls through and is opened as a file
        // name or mask.
        if (!optionsEnded && IsOptionParameter(p)) {
            if (u == "/B") {
                // A toggle: /B given twice leaves the flag as it was.
                EditorFlags ^= efBackupFiles;
                continue;
            }
            if (u == "/C") {
                QuoteColoring = true;
                continue;
            }
            if (u == "/I") {
                OpenEditor(ProgramFile("KLX.INI"), true);
                continue;
            }
            if (u == "/D") {
                restoreDesktop = true;
                continue;
            }
            if (u.compare(0, 2, "/G") == 0) {
                OpenGroup(p.substr(2));
                continue;
            }
        }
        if (IsWild(p)) {
            // A copy, because OpenWildcard rewrites its argument.
            std::string mask = p;
            OpenWildcard(mask);
        } else {
            OpenEditor(p, true);
        }
    }
    CascadeAll();
    // The saved windows keep their places: they come after the cascade.
    auto* app = dynamic_cast<TEditorApplication*>(TProgram::Application);
    // The saved desktop also comes back without /D when the application's SaveDesktop is set.
    if (restoreDesktop || (app != nullptr && app->SaveDesktop)) RestoreDesktop();
}
