#pragma once
// TInputLine: a one-line text field of at most MaxLen characters, scrolled sideways when
// the text is wider than the view (arrows "\x11" and "\x10" at the ends show that more
// text lies there). Keys: Left, Right, Home, End (and the WordStar Ctrl keys that
// CtrlToArrow maps to them), Backspace, Del, Ins (insert/overwrite), Ctrl-Y (clear),
// Shift with the cursor keys selects; typing replaces the selection. A paste inserts its
// first line (up to its first line end, control characters left out) in place of the
// selection, as much as fits. Mouse: a click places the cursor, a drag selects, a double
// click selects all, a press on an arrow scrolls. The whole text is selected when the
// line receives the focus.
// Data record: MaxLen + 1 bytes, a NUL-terminated code page 850 string; SetData reads
// at most MaxLen bytes of it.
// Palette: 1 passive, 2 active, 3 selected text, 4 arrows (the dialog's entries 19, 19,
// 20, 21).
#include <string>

#include "framework/core/pasted_text.h"
#include "framework/views/view.h"

class TInputLine : public TView {
public:
    // maxLen below 0 counts as 0.
    TInputLine(const TRect& bounds, int maxLen);

    std::string Data;   // code page 850, at most MaxLen bytes
    int MaxLen;
    int CurPos = 0;     // cursor: characters left of it
    int FirstPos = 0;   // first character shown
    int SelStart = 0;   // selection [SelStart, SelEnd); empty when equal
    int SelEnd = 0;

    size_t DataSize() override;
    void Draw() override;
    void GetData(void* rec) override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // Selects the whole text (or nothing) with the cursor at the start, and redraws.
    void SelectAll(bool enable);
    void SetData(const void* rec) override;
    void SetState(uint16_t state, bool enable) override;

protected:
    // Whether text lies beyond the left (delta < 0) or right (delta > 0) edge.
    bool CanScroll(int delta) const;

private:
    // The edge a mouse position (global) lies on or beyond: -1 left, 1 right, else 0.
    int MouseDelta(TPoint where) const;
    // The text position under a mouse position (global), within the text.
    int MousePos(TPoint where) const;
    // A press on an arrow: scrolls that way while the button is held.
    void ScrollWhileHeld(TEvent& event, int delta);
    // A press on the text: places the cursor, and a drag selects (scrolling beyond an edge).
    void SelectWithMouse(TEvent& event);
    // Carries out a key (CtrlToArrow applied) or typed character ch; extend: Shift selects,
    // so ch is not typed. False for a key the line does not take.
    bool EditKey(uint16_t key, uint8_t ch, bool extend);
    void DeleteSelect();
    // Types ch: over the selection or, in overwrite mode, the character under the cursor;
    // nothing is added to a full line.
    void InsertChar(uint8_t ch);
    // Keeps the cursor within the text and scrolls as little as needed to show it.
    void ShowCursorPos();
    // Inserts the first line of the paste just ended.
    void InsertPaste();

    // The first line of a paste; the longest line kept is far beyond any MaxLen here.
    TPastedText paste_{4096, true};
};
