#pragma once
// TDialog: a window for controls, run modally (ExecView) or modeless on the desktop.
// Esc cancels, Enter presses the default button, and cmOK, cmCancel, cmYes and cmNo end
// a modal dialog with that command. A dialog can be moved and closed but not resized or
// zoomed, and has no number. Set ofCentered in Options before inserting it to centre it
// in its owner.
// Palette: 32 entries mapping to application entries 32..63 (the dialog colours): 1 frame
// passive, 2 frame active and background, 3 frame icons, 4-5 scroll bar, 6 static text,
// 7-9 label, 10-15 button, 16-18 cluster, 19-21 input line, 22-23 history button,
// 24-25 history window scroll bar, 26-29 list viewer, 30 information pane, 31 cluster
// disabled, 32 reserved.
#include <string>

#include "framework/views/window.h"

class TDialog : public TWindow {
public:
    TDialog(const TRect& bounds, std::string title);

    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // Cancelling is always allowed; any other command asks the controls.
    bool Valid(uint16_t command) override;
};
