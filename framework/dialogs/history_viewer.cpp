/*
 * Shows one history list in a single-column list viewer. The range and the horizontal scroll
 * extent are taken from the list once, at construction. Each row's text is fetched from the store
 * by index when it is asked for, and Enter, a double click, Esc or cmCancel end the modal window.
 */
#include "framework/dialogs/history_viewer.h"

#include <algorithm>

#include "framework/dialogs/history_list.h"
#include "framework/views/scroll_bar.h"

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                               uint8_t historyId)
    : TListViewer(bounds, 1, hScrollBar, vScrollBar), HistoryId(historyId)
{
    SetRange(HistoryCount(historyId));
    // Item 0 is the string the input line just recorded, so the focus starts on the next one when
    // there is one.
    if (Range > 1) FocusItem(1);
    // Scrolled far enough that the end of the longest string shows with a blank after it.
    if (HScrollBar != nullptr) HScrollBar->SetRange(0, std::max(0, HistoryWidth() - Size.X + 2));
}

const TPalette& THistoryViewer::GetPalette() const
{
    static const TPalette palette = MakePalette({6, 6, 7, 6, 6});
    return palette;
}

std::string THistoryViewer::GetText(int item, int maxLen)
{
    std::string s = HistoryStr(HistoryId, item);
    // A negative maxLen means no cut.
    if (maxLen >= 0 && static_cast<int>(s.size()) > maxLen) s.resize(static_cast<size_t>(maxLen));
    return s;
}

int THistoryViewer::HistoryWidth() const
{
    int width = 0;
    const int count = HistoryCount(HistoryId);
    // Each HistoryStr call scans the store from the front, so this is quadratic in the list's
    // length.
    for (int i = 0; i < count; ++i) width = std::max(width, static_cast<int>(HistoryStr(HistoryId, i).size()));
    return width;
}

void THistoryViewer::HandleEvent(TEvent& event)
{
    // The event is cleared after ending the window, so the list viewer's own handling never sees
    // these keys and clicks.
    if ((event.What == evMouseDown && event.Double) || (event.What == evKeyDown && event.KeyCode == kbEnter)) {
        EndModal(cmOK);
        ClearEvent(event);
    } else if ((event.What == evKeyDown && event.KeyCode == kbEsc) ||
               (event.What == evCommand && event.Command == cmCancel)) {
        EndModal(cmCancel);
        ClearEvent(event);
    } else {
        TListViewer::HandleEvent(event);
    }
}
