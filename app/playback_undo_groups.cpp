/*
 * Keeps the desktop's editors in undo groups while a macro plays: Follow drops editors no longer
 * on the desktop, begins a group in each newly seen one, and ends every group once playback stops.
 */
#include "app/playback_undo_groups.h"

#include <algorithm>

#include "editor/editor_globals.h"
#include "editor/editor_window.h"
#include "editor/file_text_editor.h"
#include "framework/views/group.h"

void TPlaybackUndoGroups::Follow(TGroup& desktop, bool playing)
{
    // Idle with nothing grouped: skips the desktop walk.
    if (!playing && grouped_.empty()) return;
    std::vector<TTextEditor*> present;
    desktop.ForEach([&present](TView* v) {
        auto* window = dynamic_cast<TEditorWindow*>(v);
        // The clipboard's editor never gets a group.
        if (window != nullptr && window->Editor != nullptr && window->Editor != Clipboard)
            present.push_back(window->Editor);
    });
    // Only editors that still exist are touched (a closed one took its group with it).
    std::erase_if(grouped_, [&present](TTextEditor* e) { return std::find(present.begin(), present.end(), e) == present.end(); });
    if (playing) {
        for (TTextEditor* e : present) {
            // Already grouped: skipped, so each editor gets one BeginUndoGroup per playback.
            if (std::find(grouped_.begin(), grouped_.end(), e) != grouped_.end()) continue;
            e->BeginUndoGroup();
            grouped_.push_back(e);
        }
    } else {
        for (TTextEditor* e : grouped_) e->EndUndoGroup();
        grouped_.clear();
    }
}
