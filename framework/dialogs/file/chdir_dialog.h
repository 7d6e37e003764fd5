#pragma once
// TChDirDialog: the standard dialog that changes the current directory. A name line with
// label and history, the directory tree (TDirListBox) with its scroll bar and label, and
// the buttons OK, change directory (cmChangeDir: show the focused tree entry) and revert
// (cmRevert: back to the current directory), plus help with cdHelpButton:
//
//   dialog (16,2)-(64,20), centred; name line (3,3)-(30,4) of 68 characters, its label
//   (2,2)-(17,3), history (30,3)-(33,4); scroll bar (32,6)-(33,16), tree (3,6)-(32,16),
//   its label (2,5)-(17,6); buttons (35,6)-(45,8) OK, (35,9)-(45,11) change,
//   (35,12)-(45,14) revert, (35,15)-(45,17) help.
//
// Accepting (cmOK) makes the name line's directory, expanded, the current one, or says
// InvalidText and stays open. The dialog carries no data record.
//
// Palette: the dialog's (application entries 32..63).
#include <cstdint>
#include <string>

#include "framework/dialogs/dialog.h"

class TButton;
class TDirListBox;
class TInputLine;

// Options.
constexpr uint16_t cdNormal = 0x0000;
constexpr uint16_t cdNoLoadDir = 0x0001;
constexpr uint16_t cdHelpButton = 0x0002;

class TChDirDialog : public TDialog {
public:
    TChDirDialog(uint16_t options, uint8_t historyId);

    // Subviews, owned by the dialog.
    TInputLine* DirInput = nullptr;
    TDirListBox* DirList = nullptr;
    TButton* OkButton = nullptr;
    TButton* ChDirButton = nullptr;
    // The system's name of the directory the name line shows in code page 850, so that a
    // directory shown with replacement glyphs can still be entered.
    std::string ShownSystemDir;

    // The dialog's texts (code page 850; the program may set them before construction).
    static std::string TitleText;    // "Verzeichnis wechseln"
    static std::string DirNameText;  // "Verz. ~N~ame"
    static std::string DirTreeText;  // "~B~aum"
    static std::string OkText;       // "O~K~"
    static std::string ChDirText;    // "~W~echsel"
    static std::string RevertText;   // "~Z~urück"
    static std::string HelpText;     // "Hilfe"
    static std::string InvalidText;  // "Ungültiges Verzeichnis!"

    // Forgets the links above before the subviews go, so that none is used half-destroyed.
    void ShutDown() override;
    size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    void HandleEvent(TEvent& event) override;
    bool Valid(uint16_t command) override;

protected:
    // An empty dialog for a derived layout, which sets the links above itself.
    TChDirDialog(const TRect& bounds, std::string title);

    // Shows the current directory in the tree and the name line.
    void SetUpDialog();
    // Shows dir (a full path or the drives entry) in the tree and in the name line
    // (without a trailing "/" except for the root) and gives the tree the focus.
    void ShowDirectory(const std::string& dir);
    // The directory of the focused tree entry, when a command may act on it: the drives
    // entry or a path from the root. False otherwise (the command is then ignored).
    bool FocusedDirectory(std::string& dir) const;
    // The current directory, or the root when it cannot be determined.
    static std::string CurrentDirectory();
};
