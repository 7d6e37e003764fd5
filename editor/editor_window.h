#pragma once
// TEditorWindow: the numbered window of one file editor. Its subviews, in insertion
// order: the horizontal scroll bar on the bottom frame line right of the position
// indicator, the vertical scroll bar on the right frame line, the indicator at the left
// of the bottom frame line (all three hidden until the editor becomes active), and the
// editor, which fills the interior.
#include <string>

#include "windows/numbered_window.h"

class TFileTextEditor;

// The narrowest an edit window can be made.
constexpr int MinEditorWindowWidth = 23;
// The longest title a file name gives (its end is kept).
constexpr int MaxEditorTitle = 80;

class TEditorWindow : public TNumberedWindow {
public:
    // number: the window number 1..9, or 0; fileName may be empty (an untitled text).
    // The editor loads the file at once; Valid(cmValid) then tells whether it could.
    TEditorWindow(const TRect& bounds, const std::string& fileName, int number);

    TFileTextEditor* Editor = nullptr;  // a subview, owned by the window

    // The clipboard's window is only hidden; any other closes as windows do (asking the
    // editor whether it may).
    void Close() override;
    // "Zwischenablage" for the clipboard, "Unbenannt" for an untitled text, else the
    // file's full path, in maxSize (at most MaxEditorTitle) cells shortened from the left with
    // the file name kept whole (see ShortenedPath).
    std::string GetTitle(int maxSize) override;
    // The broadcasts cmEdUpdateTitle (redraw the frame with the new title) and cmEdRedraw
    // (redraw the whole editor).
    void HandleEvent(TEvent& event) override;
    void SizeLimits(TPoint& min, TPoint& max) override;
};
