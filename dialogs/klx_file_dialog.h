#pragma once
// The program's file dialog: the framework's TFileDialog with these differences.
//
// - Its name line is a TWordInputLine (TKlxFileInputLine) and its scroll bar a
//   TTrackingScrollBar.
// - While it is open, the directory it shows is the process's current directory: each
//   time the list reads a directory, that directory is made current (a failure is
//   ignored). The directory current at construction is made current again when the dialog
//   is destroyed.
// - The Del key in the list (any key with scan code 0x53, which includes the keypad's
//   decimal point) asks whether to delete the named file: "<full name> wirklich
//   löschen?". Yes deletes it (or says "Datei konnte nicht gelöscht werden!") and reads the
//   list again; the dialog stays open in every case. On a directory or ".." the dialog
//   changes into it instead, as the open command does, and an invalid name is reported.
// - The list's incremental search upper-cases what is typed, the umlauts included.
#include <cstdint>
#include <string>

#include "dialogs/word_input_line.h"
#include "framework/dialogs/file/file_dialog.h"
#include "framework/dialogs/file/file_list.h"
#include "framework/system/directory.h"

// TFileInputLine's behaviour on a TWordInputLine.
class TKlxFileInputLine : public TWordInputLine {
public:
    TKlxFileInputLine(const TRect& bounds, int maxLen);
    void HandleEvent(TEvent& event) override;
};

class TKlxFileList : public TFileList {
public:
    using TFileList::TFileList;
    using TFileList::ReadDirectory;

    void HandleEvent(TEvent& event) override;
    // Reads as the framework's list does, then makes the directory current.
    void ReadDirectory(const std::string& wildCard) override;

protected:
    uint8_t TransformChar(uint8_t c) override;
};

class TKlxFileDialog : public TFileDialog {
public:
    // The framework's parameters and options.
    TKlxFileDialog(const std::string& wildCard, std::string title, const std::string& inputName, uint16_t options,
                   uint8_t historyId);
    ~TKlxFileDialog() override;

    static std::string DeleteQuestionText;  // " wirklich löschen?", after the full name
    static std::string DeleteFailedText;    // "Datei konnte nicht gelöscht werden!"

    void HandleEvent(TEvent& event) override;
    // cmFileDelete as described above (never ends the dialog); others as the framework's.
    bool Valid(uint16_t command) override;

private:
    TSavedCurrentDirectory savedDirectory_;
};
