#include "framework/dialogs/history.h"

#include "framework/dialogs/history_list.h"
#include "framework/dialogs/history_viewer.h"
#include "framework/dialogs/history_window.h"
#include "framework/dialogs/input_line.h"
#include "framework/views/group.h"

THistory::THistory(const TRect& bounds, TInputLine* link, uint8_t historyId)
    : TView(bounds), Link(link), HistoryId(historyId)
{
    Options |= ofPostProcess;
    EventMask |= evBroadcast;
}

const TPalette& THistory::GetPalette() const
{
    static const TPalette palette = MakePalette({22, 23});
    return palette;
}

void THistory::Draw()
{
    TDrawBuffer b;
    // The classic half blocks of the sides are accented letters in code page 850 (0xDD,
    // 0xDE); full blocks in the sides' colour make the same button there.
    b.MoveCStr(0, "\xDB~\x19~\xDB", GetColor(0x0102));
    WriteLine(0, 0, Size.X, Size.Y, b);
}

THistoryWindow* THistory::InitHistoryWindow(const TRect& bounds)
{
    auto* window = new THistoryWindow(bounds, HistoryId);
    if (Link != nullptr) window->HelpCtx = Link->HelpCtx;
    return window;
}

void THistory::RecordHistory(const std::string& s) { HistoryAdd(HistoryId, s); }

void THistory::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    const bool open = event.What == evMouseDown ||
                      (event.What == evKeyDown && CtrlToArrow(event.KeyCode) == kbDown && Link != nullptr &&
                       (Link->State & sfFocused) != 0);
    if (open) {
        if (Link == nullptr || Owner == nullptr || !Link->Focus()) {
            ClearEvent(event);
            return;
        }
        RecordHistory(Link->Data);
        // From the row above the line to six rows below it, one column wider on each side,
        // kept inside the owner and clear of its bottom frame.
        TRect r = Link->GetBounds();
        --r.A.X;
        ++r.B.X;
        --r.A.Y;
        r.B.Y += 7;
        r.Intersect(Owner->GetExtent());
        --r.B.Y;
        THistoryWindow* window = r.Empty() ? nullptr : InitHistoryWindow(r);
        if (window != nullptr) {
            const uint16_t c = Owner->ExecView(window);
            if (c == cmOK && window->Viewer != nullptr && window->Viewer->Range > 0) {
                std::string chosen = window->GetSelection();
                if (static_cast<int>(chosen.size()) > Link->MaxLen) chosen.resize(static_cast<size_t>(Link->MaxLen));
                Link->Data = chosen;
                Link->SelectAll(true);
                Link->DrawView();
            }
            delete window;
        }
        ClearEvent(event);
    } else if (event.What == evBroadcast && Link != nullptr) {
        if ((event.Command == cmReleasedFocus && event.InfoPtr == Link) || event.Command == cmRecordHistory)
            RecordHistory(Link->Data);
    }
}
