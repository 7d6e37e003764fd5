#pragma once
// THistory: the small button "\xDE\x19\xDD" beside an input line (its link). A click on
// it, or Down while the input line has the focus, records the line's text in the history
// list and opens a THistoryWindow over the line; choosing a string there (Enter or a
// double click) puts it into the line, selected. The line's text is also recorded when
// the line gives up the focus (which includes its dialog closing) and on the broadcast
// cmRecordHistory.
// Palette: 1 arrow, 2 sides (the dialog's entries 22, 23).
#include <cstdint>
#include <string>

#include "framework/views/view.h"

class TInputLine;
class THistoryWindow;

class THistory : public TView {
public:
    // link is a sibling in the same owner (non-owning); historyId names the list.
    THistory(const TRect& bounds, TInputLine* link, uint8_t historyId);

    TInputLine* Link;
    uint8_t HistoryId;

    void Draw() override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // A new window for the list over bounds (in the owner's coordinates).
    virtual THistoryWindow* InitHistoryWindow(const TRect& bounds);
    virtual void RecordHistory(const std::string& s);
};
