#pragma once
// TFileInputLine: the name line of the file dialog. While it is not the selected control
// it follows the file list: each focused entry puts its name into the line, a directory's
// followed by "/" and the dialog's wildcard, so that the dialog's buttons act on it.
//
// A name taken from the list may be longer than MaxLen (names here may have up to 255
// bytes); the line then holds it whole, so that the file can still be opened, and only
// typing stops at MaxLen.
//
// Palette: the input line's (the dialog's entries 19, 19, 20, 21).
#include "framework/dialogs/input_line.h"

class TFileInputLine : public TInputLine {
public:
    TFileInputLine(const TRect& bounds, int maxLen);

    void HandleEvent(TEvent& event) override;

    // What every file dialog name line does after its own handling: on the broadcast
    // cmFileFocused (InfoPtr a TSearchRec) while line is not selected, takes the entry's
    // name as described above and redraws. The line must receive broadcasts (EventMask)
    // and belong to a TFileDialog for the wildcard; elsewhere a directory gets none.
    static void FollowFocusedFile(TInputLine& line, const TEvent& event);
};
