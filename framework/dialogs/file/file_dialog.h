#pragma once
// TFileDialog: the standard dialog that asks for a file name. A name line with its label
// and history, the file list of the shown directory with its scroll bar and label, the
// buttons the options ask for, and the information pane:
//
//   dialog (15,1)-(64,20), centred; name line (3,3)-(31,4), its label (2,2)-(3 + the
//   label's visible length,3), its history (31,3)-(34,4); scroll bar (3,14)-(34,15);
//   list (3,6)-(34,14) in two columns, its label (2,5)-(8,6); buttons from (35,3)-(46,5),
//   each next one 3 rows lower, in the order open, OK, replace, clear, cancel, help (the
//   first one present is the default); information pane (1,16)-(48,18).
//
// The buttons end the dialog with their command (open and OK with cmFileOpen), after
// Valid has checked the name: a wildcard, or a directory, makes the list show it and keeps
// the dialog open; an invalid name is reported. A double click in the list (or Space)
// acts as cmOK. GetData yields the full file name.
//
// The shown directory lives in Directory (absolute, with a trailing "/") and the mask in
// WildCard; a wildcard given with a directory part starts the dialog in that directory.
//
// Palette: the dialog's (application entries 32..63).
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/dialogs/dialog.h"

class TInputLine;
class TScrollBar;
class TFileList;
class TFileInfoPane;

// Options.
constexpr uint16_t fdOKButton = 0x0001;
constexpr uint16_t fdOpenButton = 0x0002;
constexpr uint16_t fdReplaceButton = 0x0004;
constexpr uint16_t fdClearButton = 0x0008;
constexpr uint16_t fdHelpButton = 0x0010;
constexpr uint16_t fdNoLoadDir = 0x0100;

// The data record of a file dialog (GetData/SetData, DataSize bytes): a NUL-terminated
// file name as the system names it (shown in code page 850, framework/core/cp850.h). SetData takes a name or wildcard for the name line (a wildcard
// is applied at once); GetData gives the full name as GetFileName forms it.
constexpr size_t FileDialogRecSize = 4096;

// How the dialog makes its name line, scroll bar, list and information pane; a derived
// dialog passes its own to the protected constructor.
struct TFileDialogParts {
    TInputLine* (*NameLine)(const TRect& bounds, int maxLen);
    TScrollBar* (*ScrollBar)(const TRect& bounds);
    TFileList* (*FileList)(const TRect& bounds, TScrollBar* scrollBar);
    TFileInfoPane* (*InfoPane)(const TRect& bounds);

    // TFileInputLine, TScrollBar, TFileList and TFileInfoPane.
    static TFileDialogParts Standard();
};

class TFileDialog : public TDialog {
public:
    // The name line takes up to 79 typed characters.
    static constexpr int NameLength = 79;
    // The system's name of what the name line shows (a focused entry, or the name set),
    // so that a name shown with replacement glyphs still names its file; a name typed
    // instead is taken as typed (TypedName).
    std::string ShownSystemName;

    TFileDialog(const std::string& wildCard, std::string title, const std::string& inputName, uint16_t options,
                uint8_t historyId);

    TInputLine* FileName = nullptr;  // subviews, owned by the dialog
    TFileList* FileList = nullptr;
    std::string WildCard;
    std::string Directory;

    // The dialog's texts (code page 850; the program may set them before construction).
    static std::string FilesText;         // "~D~ateien"
    static std::string OpenText;          // "~Ö~ffnen"
    static std::string OkText;            // "O~K~"
    static std::string ReplaceText;       // "~E~rsetzen"
    static std::string ClearText;         // "~L~öschen"
    static std::string CancelText;        // "Abbruch"
    static std::string HelpText;          // "Hilfe"
    static std::string InvalidDriveText;  // "Ungültiger Datei- oder Verzeichnisname!"
    static std::string InvalidFileText;   // "Ungültiger Dateiname!"

    // Forgets the links above before the subviews go, so that none is used half-destroyed.
    void ShutDown() override;
    size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    // The full name the name line stands for: a relative name is taken in Directory; a
    // name without extension gets the wildcard's (unless that has wild characters or is
    // none), an empty one the wildcard, unless the result is a directory.
    std::string GetFileName();
    // The system's name of what the name line shows, relative or full: ShownSystemName when
    // the line shows it; a name shown with replacement glyphs (from the history, say) the
    // one entry of its directory shown so; any other the typed name. False (name then the
    // typed name) when a shown name with replacement glyphs names no entry, or several:
    // such a line names no file, and Valid refuses it rather than make one of that name.
    bool SystemNameOfLine(std::string& name) const;
    void HandleEvent(TEvent& event) override;
    // For the closing commands: see above. cmFileInit applies a wildcard given by SetData
    // without moving the focus.
    bool Valid(uint16_t command) override;
    // Reads Directory with WildCard into the list.
    void ReadDirectory();

protected:
    TFileDialog(const TFileDialogParts& parts, const std::string& wildCard, std::string title,
                const std::string& inputName, uint16_t options, uint8_t historyId);

    // Whether dir is an existing directory; if not, says InvalidDriveText and selects the
    // name line.
    bool CheckDirectory(const std::string& dir);
};
