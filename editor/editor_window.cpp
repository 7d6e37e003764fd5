/*
 * Builds and serves the window around one file editor. The constructor lays out two tracking
 * scroll bars and a position indicator on the frame, hides them, and hands them to a
 * TFileTextEditor that fills the interior and loads the file. Close, GetTitle and HandleEvent all
 * consult that editor: the clipboard's window is only hidden, the title depends on whether the
 * text is the clipboard, untitled or read-only, and two broadcasts redraw the frame or the editor.
 */
#include "editor/editor_window.h"

#include <algorithm>

#include "dialogs/tracking_scroll_bar.h"
#include "editor/editor_commands.h"
#include "editor/file_text_editor.h"
#include "editor/position_indicator.h"
#include "framework/system/shortened_path.h"
#include "framework/core/cp850.h"
#include "framework/views/frame.h"

TEditorWindow::TEditorWindow(const TRect& bounds, const std::string& fileName, int number)
    : TNumberedWindow(bounds, std::string(), number)
{
    Options |= ofTileable;
    const int w = Size.X;
    const int h = Size.Y;
    // The bar runs from column 18 to two cells before the right edge, past the indicator's cells
    // 2..15; in a 60 by 20 window that is (18,19)-(58,20).
    auto* hScrollBar = new TTrackingScrollBar(TRect(18, h - 1, w - 2, h));
    auto* vScrollBar = new TTrackingScrollBar(TRect(w - 1, 1, w, h - 1));
    auto* indicator = new TPositionIndicator(TRect(2, h - 1, 16, h));
    indicator->Neighbour = hScrollBar;
    // The editor shows them while it is active.
    for (TView* v : {static_cast<TView*>(hScrollBar), static_cast<TView*>(vScrollBar), static_cast<TView*>(indicator)}) {
        v->Hide();
        Insert(v);
    }
    TRect interior = GetExtent();
    interior.Grow(-1, -1);
    Editor = new TFileTextEditor(interior, hScrollBar, vScrollBar, indicator, fileName);
    Insert(Editor);
}

void TEditorWindow::Close()
{
    if (Editor != nullptr && Editor->IsClipboard())
        Hide();
    else
        TNumberedWindow::Close();
}

std::string TEditorWindow::GetTitle(int maxSize)
{
    if (Editor == nullptr) return std::string();
    if (Editor->IsClipboard()) return "Zwischenablage";
    if (Editor->FileName.empty()) return "Unbenannt";
    // A text only read says so at the end, which a long name never pushes out.
    const std::string tail = Editor->ReadOnly ? " [nur Lesen]" : "";
    // The room is the smaller of maxSize and MaxEditorTitle, less the tail; with maxSize 40 and a
    // read-only text it is 40 - 12 = 28 cells.
    const int room = std::min(maxSize, MaxEditorTitle) - static_cast<int>(tail.size());
    return ShortenedPath(NameForDisplay(Editor->FileName), room) + tail;
}

void TEditorWindow::HandleEvent(TEvent& event)
{
    // The base handler runs first, so only a broadcast it leaves uncleared reaches the checks
    // below.
    TNumberedWindow::HandleEvent(event);
    if (event.What != evBroadcast) return;
    if (event.Command == cmEdUpdateTitle) {
        if (Frame != nullptr) Frame->DrawView();
        ClearEvent(event);
    } else if (event.Command == cmEdRedraw) {
        if (Editor != nullptr) Editor->RequestUpdate(ufView | ufCursor);
        ClearEvent(event);
    }
}

void TEditorWindow::SizeLimits(TPoint& min, TPoint& max)
{
    TNumberedWindow::SizeLimits(min, max);
    // Only the width is raised; the height keeps the base minimum.
    min.X = MinEditorWindowWidth;
}
