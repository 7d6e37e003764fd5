#pragma once
// THistoryViewer: the list inside a history window: the strings of one history list, the
// most recent first. Enter or a double click ends the window with cmOK, Esc or cmCancel
// with cmCancel.
// Palette: 1 active, 2 inactive, 3 focused, 4 selected, 5 divider (the history window's
// entries 6, 6, 7, 6, 6: its normal and selected text).
#include <cstdint>
#include <string>

#include "framework/views/list_viewer.h"

class THistoryViewer : public TListViewer {
public:
    // The scroll bars are the window's (non-owning links). The focus starts on the second
    // string: the first is the text the input line holds already.
    THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, uint8_t historyId);

    uint8_t HistoryId;

    const TPalette& GetPalette() const override;
    std::string GetText(int item, int maxLen) override;
    void HandleEvent(TEvent& event) override;
    // The length of the longest string in the list.
    int HistoryWidth() const;
};
