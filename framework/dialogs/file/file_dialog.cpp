/*
 * Builds and runs the file-name dialog. The constructor splits the wildcard into Directory and
 * WildCard, inserts the views made by a TFileDialogParts, and fills the list. SystemNameOfLine
 * turns the name line's code-page-850 text back into a system name, either through ShownSystemName
 * or by searching the directory. GetFileName completes that name from Directory and WildCard, and
 * Valid uses the result to decide whether to re-read the list or let a closing command through.
 * GetData and SetData carry the name in a fixed record of FileDialogRecSize bytes.
 */
#include "framework/dialogs/file/file_dialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/core/cp850.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/file/file_info_pane.h"
#include "framework/dialogs/file/file_input_line.h"
#include "framework/dialogs/file/file_list.h"
#include "framework/dialogs/history.h"
#include "framework/dialogs/label.h"
#include "framework/dialogs/message_box.h"
#include "framework/system/directory.h"
#include "framework/views/scroll_bar.h"

std::string TFileDialog::FilesText = "~D~ateien";
std::string TFileDialog::OpenText = "~\x99~ffnen";
std::string TFileDialog::OkText = "O~K~";
std::string TFileDialog::ReplaceText = "~E~rsetzen";
std::string TFileDialog::ClearText = "~L~\x94schen";
std::string TFileDialog::CancelText = "Abbruch";
std::string TFileDialog::HelpText = "Hilfe";
std::string TFileDialog::InvalidDriveText = "Ung\x81ltiger Datei- oder Verzeichnisname!";
std::string TFileDialog::InvalidFileText = "Ung\x81ltiger Dateiname!";

TFileDialogParts TFileDialogParts::Standard()
{
    // The struct holds plain function pointers, so only lambdas without captures fit, and each one
    // converts to its pointer implicitly.
    return {
        [](const TRect& r, int maxLen) -> TInputLine* { return new TFileInputLine(r, maxLen); },
        [](const TRect& r) { return new TScrollBar(r); },
        [](const TRect& r, TScrollBar* sb) { return new TFileList(r, sb); },
        [](const TRect& r) { return new TFileInfoPane(r); },
    };
}

namespace {
// The byte NameForDisplay shows for what code page 850 cannot hold.
constexpr char kShownReplacement = '\xFE';
// The wildcard's extension without its wild characters, as a name completion adds it.
std::string NoWildChars(const std::string& s)
{
    // Drops every "*" and "?", so ".c*" becomes ".c" and ".*" becomes a bare ".".
    std::string out;
    for (char c : s)
        if (c != '*' && c != '?') out += c;
    return out;
}
}  // namespace

TFileDialog::TFileDialog(const std::string& wildCard, std::string title, const std::string& inputName,
                         uint16_t options, uint8_t historyId)
    : TFileDialog(TFileDialogParts::Standard(), wildCard, std::move(title), inputName, options, historyId)
{
}

TFileDialog::TFileDialog(const TFileDialogParts& parts, const std::string& wildCard, std::string title,
                         const std::string& inputName, uint16_t options, uint8_t historyId)
    : TDialog(TRect(15, 1, 64, 20), std::move(title))
{
    Options |= ofCentered;

    // A wildcard with a directory starts the dialog there; a plain one in the current
    // directory.
    std::string dir, name, ext;
    // A wildcard such as Tmp.Dir() + "*.txt" gives Directory Tmp.Dir() and WildCard "*.txt". A
    // bare "*.txt" takes the current directory, or "/" if that cannot be had.
    FSplit(wildCard, dir, name, ext);
    WildCard = name + ext;
    if (!dir.empty())
        Directory = FExpand(TypedName(dir));  // the wildcard is typed in code page 850
    else if (!GetCurDir(Directory))
        Directory.assign(1, '/');

    // The name line starts out holding the mask.
    FileName = parts.NameLine(TRect(3, 3, 31, 4), NameLength);
    FileName->Data = WildCard;
    Insert(FileName);
    // A label is three cells wider than its visible text. "~N~ame" gives (2,2)-(7,3), and
    // "~D~ateien" below gives (2,5)-(10,6).
    Insert(new TLabel(TRect(2, 2, 3 + CStrLen(inputName), 3), inputName, FileName));
    Insert(new THistory(TRect(31, 3, 34, 4), FileName, historyId));
    TScrollBar* sb = parts.ScrollBar(TRect(3, 14, 34, 15));
    Insert(sb);
    FileList = parts.FileList(TRect(3, 6, 34, 14), sb);
    Insert(FileList);
    // The label is as wide as its text (the classic six columns would cut "Dateien").
    Insert(new TLabel(TRect(2, 5, 3 + CStrLen(FilesText), 6), FilesText, FileList));

    // The first button actually inserted takes bfDefault and every later one bfNormal, and r moves
    // down 3 rows each time. With only fdOpenButton, open sits at (35,3)-(46,5) and cancel, which
    // is always present, at (35,6)-(46,8).
    uint8_t flags = bfDefault;
    TRect r(35, 3, 46, 5);
    auto addButton = [&](const std::string& text, uint16_t command, bool present) {
        if (!present) return;
        Insert(new TButton(r, text, command, flags));
        flags = bfNormal;
        r.Move(0, 3);
    };
    addButton(OpenText, cmFileOpen, (options & fdOpenButton) != 0);
    addButton(OkText, cmFileOpen, (options & fdOKButton) != 0);
    addButton(ReplaceText, cmFileReplace, (options & fdReplaceButton) != 0);
    addButton(ClearText, cmFileClear, (options & fdClearButton) != 0);
    addButton(CancelText, cmCancel, true);
    addButton(HelpText, cmHelp, (options & fdHelpButton) != 0);

    Insert(parts.InfoPane(TRect(1, 16, 48, 18)));
    SelectNext(false);
    // fdNoLoadDir leaves the list unread, for callers that set Directory or WildCard themselves
    // first.
    if ((options & fdNoLoadDir) == 0) ReadDirectory();
}

void TFileDialog::ReadDirectory() { FileList->ReadDirectory(Directory, WildCard); }

void TFileDialog::ShutDown()
{
    FileName = nullptr;
    FileList = nullptr;
    TDialog::ShutDown();
}

size_t TFileDialog::DataSize() { return FileDialogRecSize; }

void TFileDialog::GetData(void* rec)
{
    const std::string name = GetFileName();
    auto* out = static_cast<char*>(rec);
    // The whole record is zeroed and at most 4095 bytes are copied, so the last byte stays NUL and
    // a longer name is cut.
    std::memset(out, 0, FileDialogRecSize);
    std::memcpy(out, name.data(), std::min(name.size(), FileDialogRecSize - 1));
}

void TFileDialog::SetData(const void* rec)
{
    // The input line's own SetData runs first. Its text is then replaced by the display form of
    // the system name.
    FileName->SetData(rec);
    // strnlen below stops at 4095 bytes, so a record without a NUL is not read past its size.
    const auto* text = static_cast<const char*>(rec);
    // A system name: shown whole in code page 850 (never cut, which would name another
    // file), with the name behind it kept.
    ShownSystemName.assign(text, strnlen(text, FileDialogRecSize - 1));
    FileName->Data = NameForDisplay(ShownSystemName);
    FileName->SelectAll(true);
    if (text[0] != '\0' && IsWild(FileName->Data)) {
        Valid(cmFileInit);
        FileName->Select();
    }
}

bool TFileDialog::SystemNameOfLine(std::string& name) const
{
    const std::string& shown = FileName->Data;
    // While the line still shows exactly the display form of the remembered name, that system name
    // is used unchanged.
    if (!ShownSystemName.empty() && NameForDisplay(ShownSystemName) == shown) {
        name = ShownSystemName;
        return true;
    }
    name = TypedName(shown);
    // Without a replacement glyph the shown text converts back in full, so the typed name stands.
    if (shown.find(kShownReplacement) == std::string::npos) return true;
    std::string dir, base, ext;
    FSplit(shown, dir, base, ext);
    // A glyph in the directory part, or a wildcard, cannot be matched to a single entry.
    if (dir.find(kShownReplacement) != std::string::npos || IsWild(base + ext)) return false;
    const std::string systemDir = TypedName(dir);
    std::vector<TSearchRec> found;
    // A relative directory part is looked up under Directory.
    ListDirectory(systemDir.empty() || systemDir.front() != '/' ? Directory + systemDir : systemDir, base + ext,
                  faReadOnly | faHidden | faArchive | faDirectory, found);
    const TSearchRec* match = nullptr;
    // Only entries whose display form equals the shown name count. A second hit makes the name
    // ambiguous, and no hit leaves it naming nothing.
    for (const TSearchRec& rec : found) {
        if (NameForDisplay(rec.Name) != base + ext) continue;
        if (match != nullptr) return false;
        match = &rec;
    }
    if (match == nullptr) return false;
    name = systemDir + match->Name;
    return true;
}

std::string TFileDialog::GetFileName()
{
    std::string buf;
    SystemNameOfLine(buf);
    // Directory ends in "/", so a relative "brief" becomes Directory + "brief".
    if (buf.empty() || buf.front() != '/') buf = Directory + buf;
    // FExpand resolves steps such as "..", so "sub/../x" ends up as Directory + "x".
    buf = FExpand(buf);
    std::string dir, name, ext;
    FSplit(buf, dir, name, ext);
    // A name ending in "/" stands for the files of that directory, as on the classic
    // system, where such a name is no directory.
    if ((name.empty() || ext.empty()) && (buf.back() == '/' || !IsDirectory(buf))) {
        std::string wildDir, wildName, wildExt;
        FSplit(TypedName(WildCard), wildDir, wildName, wildExt);
        if (name.empty() && ext.empty()) {
            buf = dir + wildName + wildExt;
        } else if (name.empty()) {
            buf = dir + wildName + ext;
        } else if (IsWild(name)) {
            buf = dir + name + wildExt;
        } else {
            // "*.*" leaves a bare "." here, which would name another file on this system.
            const std::string plainExt = NoWildChars(wildExt);
            buf = dir + name + (plainExt.size() > 1 ? plainExt : std::string());
        }
    }
    return buf;
}

void TFileDialog::HandleEvent(TEvent& event)
{
    // The base class runs first, so button presses have already become commands. The three file
    // commands then end the modal loop with their own value.
    TDialog::HandleEvent(event);
    if (event.What == evCommand) {
        switch (event.Command) {
        case cmFileOpen:
        case cmFileReplace:
        case cmFileClear:
            EndModal(event.Command);
            ClearEvent(event);
            break;
        default:
            break;
        }
    } else if (event.What == evBroadcast && event.Command == cmFileDoubleClicked) {
        // A double click on a file ends the dialog as cmOK.
        PutEvent(TEvent::Message(evCommand, cmOK));
        ClearEvent(event);
    }
}

bool TFileDialog::CheckDirectory(const std::string& dir)
{
    if (PathValid(dir)) return true;
    MessageBox(InvalidDriveText, mfError | mfOKButton);
    FileName->Select();
    return false;
}

bool TFileDialog::Valid(uint16_t command)
{
    if (!TDialog::Valid(command)) return false;
    // Cancel, clear and cmValid pass without looking at the name line, so any text can be
    // abandoned.
    if (command == cmValid || command == cmCancel || command == cmFileClear) return true;

    std::string unused;
    // A line shown with replacement glyphs that names no single entry is refused before any
    // completion.
    if (!SystemNameOfLine(unused)) {
        MessageBox(InvalidFileText, mfError | mfOKButton);
        return false;
    }
    const std::string name = GetFileName();
    // A wildcard becomes the new Directory and mask and re-reads the list. Returning false keeps
    // the dialog open, also when CheckDirectory refused the directory.
    if (IsWild(name)) {
        std::string dir, base, ext;
        FSplit(name, dir, base, ext);
        if (CheckDirectory(dir)) {
            Directory = dir;
            WildCard = NameForDisplay(base + ext);  // a mask is matched as names are shown
            // cmFileInit, which comes from SetData, leaves the focus where it is.
            if (command != cmFileInit) FileList->Select();
            ReadDirectory();
        }
        return false;
    }
    if (IsDirectory(name)) {
        if (CheckDirectory(name)) {
            // Directory must end in "/" because GetFileName appends relative names to it directly,
            // so "da" becomes Tmp.Dir() + "da/".
            Directory = name.back() == '/' ? name : name + '/';
            if (command != cmFileInit) FileList->Select();
            ReadDirectory();
        }
        return false;
    }
    // Any other name that IsValidFileName accepts closes the dialog; one it refuses is reported.
    if (IsValidFileName(name)) return true;
    MessageBox(InvalidFileText, mfError | mfOKButton);
    return false;
}
