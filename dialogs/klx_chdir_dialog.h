#pragma once
// The program's change-directory dialog: the framework's TChDirDialog in its own layout,
// with a cancel button and buttons that create and delete directories:
//
//   dialog (16,2)-(67,20) "Verzeichnis wechseln", centred; name line (a TWordInputLine of
//   68 characters) (3,3)-(30,4) with label "Verz. ~N~ame" (2,2)-(17,3) and history
//   (30,3)-(33,4); tree (3,6)-(32,16) with a TTrackingScrollBar (32,6)-(33,16) and label
//   "~B~aum" (2,5)-(17,6); buttons 13 wide from (35,3), two rows apart: "O~K~" (default),
//   "~A~bbruch", "~W~echsel" (cmChangeDir), "~Z~urück" (cmRevert), "~E~rstellen"
//   (cmDirCreate), "~L~öschen" (cmDirDelete), and "Hilfe" with cdHelpButton.
//
// Both added commands act on the focused tree entry; with the drives entry they have no
// target and fail with their message.
// - cmDirCreate asks for a name (input box "Verzeichnis erstellen", label "Erstelle " +
//   the entry's directory + "/", at most 13 characters) and creates that directory in the
//   entry's, or says "Verzeichnis konnte nicht angelegt werden!". A name holding one of
//   ; , = + < > | " [ ] is refused that way too: the file dialog could not open a file
//   below such a directory. Then the tree shows the entry's directory.
// - cmDirDelete asks "<directory> wirklich löschen?" and on Yes removes the directory, or
//   says "Verzeichnis konnte nicht gelöscht werden! Ist es evtl. nicht leer??". Then the
//   tree shows the directory if it still exists, else its parent.
// After either, the name line shows the same directory and the tree has the focus.
#include <cstdint>
#include <string>

#include "framework/dialogs/file/chdir_dialog.h"

class TKlxChDirDialog : public TChDirDialog {
public:
    // The limit of a new directory's name.
    static constexpr int NewNameLength = 13;

    // The framework's parameters and options.
    TKlxChDirDialog(uint16_t options, uint8_t historyId);

    static std::string CancelText;          // "~A~bbruch"
    static std::string CreateText;          // "~E~rstellen"
    static std::string DeleteText;          // "~L~öschen"
    static std::string CreateTitle;         // "Verzeichnis erstellen"
    static std::string CreateLabel;         // "Erstelle "
    static std::string DeleteQuestionText;  // " wirklich löschen?"
    static std::string CreateFailedText;    // "Verzeichnis konnte nicht angelegt werden!"
    static std::string DeleteFailedText;    // "... gelöscht werden! Ist es evtl. nicht leer??"

    void HandleEvent(TEvent& event) override;

private:
    void CreateDirectory(const std::string& dir);
    void DeleteDirectory(const std::string& dir);
};
