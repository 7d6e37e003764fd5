#pragma once
// THistoryWindow: the drop-down window of a history list, run modally by THistory over
// its input line; it holds a THistoryViewer with a horizontal and a vertical scroll bar.
// Palette: 1 frame passive, 2 frame active, 3 frame icons, 4 scroll bar page, 5 scroll
// bar icons, 6 viewer normal, 7 viewer selected (the dialog's entries 19, 19, 21, 24, 25,
// 19, 20: the input line and history colours).
#include <cstdint>
#include <string>

#include "framework/views/window.h"

class THistoryViewer;

class THistoryWindow : public TWindow {
public:
    THistoryWindow(const TRect& bounds, uint8_t historyId);

    THistoryViewer* Viewer = nullptr;  // a subview

    const TPalette& GetPalette() const override;
    // The focused string of the list; "" when the list is empty.
    virtual std::string GetSelection();

private:
    void InitViewer(uint8_t historyId);
};
