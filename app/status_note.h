#pragma once
// A short note at the right end of the status line: the mark of a running macro
// recording, or for a moment a word about what just happened beside the editor (a shell
// opened in a tmux window). It takes no events; the status line's keys stay where they
// are. Colour: the application's entry 5, the status line's selected item.
#include <string>

#include "framework/views/view.h"

class TStatusNote : public TView {
public:
    // statusLine: the status line's bounds; the note lies in its right end.
    explicit TStatusNote(const TRect& statusLine);

    // What shows while nothing passing is to be said ("" for nothing).
    void SetLasting(const std::string& cp850);
    // Shown instead of the lasting text until ClearPassing.
    void SetPassing(const std::string& cp850);
    void ClearPassing();
    const std::string& Shown() const { return Passing.empty() ? Lasting : Passing; }

    void Draw() override;

private:
    void Update();

    std::string Lasting;
    std::string Passing;
};

// A word at the right end of the status line about what just happened, until the next key
// or click (code page 850): on the status note among the running application's subviews,
// if it has one.
void ShowPassingNote(const std::string& cp850);
