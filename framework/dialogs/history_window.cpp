/*
 * Builds a closable, unnumbered window whose viewer fills the area inside the frame and is linked
 * to its two keyboard-driven scroll bars; GetSelection reads the choice back from that viewer.
 */
#include "framework/dialogs/history_window.h"

#include "framework/dialogs/history_viewer.h"

THistoryWindow::THistoryWindow(const TRect& bounds, uint8_t historyId) : TWindow(bounds, "", wnNoNumber)
{
    Flags = wfClose;
    InitViewer(historyId);
}

void THistoryWindow::InitViewer(uint8_t historyId)
{
    TRect r = GetExtent();
    // One cell in on every side keeps the viewer off the frame.
    r.Grow(-1, -1);
    TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
    Viewer = new THistoryViewer(r, h, v, historyId);
    Insert(Viewer);
}

const TPalette& THistoryWindow::GetPalette() const
{
    static const TPalette palette = MakePalette({19, 19, 21, 24, 25, 19, 20});
    return palette;
}

std::string THistoryWindow::GetSelection()
{
    if (Viewer == nullptr || Viewer->Range == 0) return {};
    // 255 equals kMaxHistoryString, so a stored string comes back whole.
    return Viewer->GetText(Viewer->Focused, 255);
}
