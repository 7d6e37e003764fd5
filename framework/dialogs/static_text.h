#pragma once
// TStaticText: text laid out in the view's rectangle. Words wrap at the width (a word
// longer than the width is cut, blanks at a wrap point are dropped). A line ends at CR,
// LF, CR LF or LF CR (each pair is one break; no line-end byte is drawn); code 3 at the
// start of a line centres that line and the following ones up to the next line end.
// Palette: 1 text (the dialog's entry 6).
#include <cstdint>
#include <string>

#include "framework/views/view.h"

class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, std::string text);

    std::string Text;  // code page 850

    void Draw() override;
    const TPalette& GetPalette() const override;
    // The text to show; Text unless a derived view builds it.
    virtual std::string GetText();

protected:
    // Lays GetText() out over the whole view in one attribute (for views that choose
    // their colour differently).
    void DrawText(uint8_t attr);
};
