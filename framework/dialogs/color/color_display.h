#pragma once
// TColorDisplay: a sample text repeated over the view in the attribute of the palette
// entry being edited. It changes that entry's foreground or background when a selector
// broadcasts a new colour, and announces the attribute (cmColorSet) when it is given
// another entry. An attribute of 0 (black on black) is shown in TView::ErrorAttr so that
// the sample stays visible.
// Palette: none; it shows the entry being edited.
#include <cstdint>
#include <string>

#include "framework/views/view.h"

class TColorDisplay : public TView {
public:
    TColorDisplay(const TRect& bounds, std::string text);

    // The entry shown and changed; non-owning, it lies in the owner's palette copy.
    // nullptr: nothing to show (blanks), and colour changes are ignored.
    uint8_t* Color = nullptr;
    std::string Text;  // code page 850

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    // Shows color (which may be nullptr) and broadcasts its attribute to the owner.
    virtual void SetColor(uint8_t* color);
};
