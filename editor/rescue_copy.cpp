/*
 * Decides from change counters and times when to write, rewrite or remove the rescue copy.
 * NoteChange counts changes, and Tick records when a new count is first seen. Tick writes once the
 * text has been quiet, or once a change has waited three quiet times. Remove deletes the file by
 * its system name.
 */
#include "editor/rescue_copy.h"

#include <unistd.h>

#include "editor/emergency_save.h"
#include "editor/file_text_editor.h"
#include "framework/core/cp850.h"

int RescueCopySeconds = 10;

void TRescueCopy::Tick(const TFileTextEditor& editor, uint64_t nowMs)
{
    if (!editor.Modified || !editor.BufferValid || RescueCopySeconds <= 0 || editor.IsClipboard()) {
        Remove();
        // Marks every change so far as handled, so a later change starts a new wait.
        copied_ = seen_ = changes_;
        pending_ = false;
        return;
    }
    if (changes_ != seen_ || !pending_) {
        // A change seen first now (or a text modified from the start: a recovered one).
        if (changes_ != seen_ || name_.empty()) lastChangeMs_ = nowMs;
        seen_ = changes_;
        if (!pending_ && (changes_ != copied_ || name_.empty())) {
            pending_ = true;
            pendingSinceMs_ = nowMs;
        }
    }
    if (!pending_) return;
    const uint64_t quiet = static_cast<uint64_t>(RescueCopySeconds) * 1000;
    // With 10 seconds, a change first seen at 2000 ms is written at 12000 ms, or 30000 ms after
    // the first pending change if changes keep coming.
    if (nowMs - lastChangeMs_ < quiet && nowMs - pendingSinceMs_ < 3 * quiet) return;
    if (name_.empty() ? WriteNewRescueCopy(editor, name_) : WriteOverRescueCopy(editor, name_)) {
        systemName_ = name_;
        copied_ = changes_;
        pending_ = false;
    } else {
        name_.clear();
        systemName_.clear();
        pendingSinceMs_ = lastChangeMs_ = nowMs;  // tried again after the next quiet time
    }
}

void TRescueCopy::Remove()
{
    if (name_.empty()) return;
    ::unlink(systemName_.c_str());
    name_.clear();
    systemName_.clear();
}
