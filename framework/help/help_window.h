#pragma once
// THelpWindow: the window "Hilfe" showing the help file's topics in a THelpViewer, 50x18
// and centred in its owner, with a horizontal and a vertical scroll bar. It is meant to be
// run modally (ExecView): Esc, the close icon and cmClose end the run with cmCancel. Not
// modal, it closes like any window.
// Palette: 1 frame passive, 2 frame active, 3 frame icons, 4 scroll bar page, 5 scroll
// bar icons, 6 help text, 7 keyword, 8 selected keyword (application entries 64-71).
#include <cstdint>
#include <memory>

#include "framework/views/window.h"

class THelpFile;
class THelpViewer;

class THelpWindow : public TWindow {
public:
    // Takes ownership of file: the window deletes it when it is destroyed. The viewer
    // starts on the topic of context.
    THelpWindow(THelpFile* file, uint16_t context);
    ~THelpWindow() override;

    THelpViewer* Viewer = nullptr;  // a subview

    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // A help window without a readable help file (none, or its Status not hsOk) is not
    // valid, so ValidView discards it.
    bool Valid(uint16_t command) override;

private:
    std::unique_ptr<THelpFile> file_;
};
