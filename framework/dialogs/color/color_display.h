#pragma once
// TColorDisplay: a sample text repeated over the view in the attribute of the palette
// entry being edited. It changes that entry's foreground or background when a selector
// broadcasts a new colour, and announces the attribute (cmColorSet) when it is given
// another entry. An attribute of 0 (black on black) is shown in TView::ErrorAttr so that
// the sample stays visible.
// Palette: none; it shows the entry being edited.
#include <cstdint>
#include <string>

#include "framework/core/palette.h"
#include "framework/views/view.h"

class TColorDisplay : public TView {
public:
    TColorDisplay(const TRect& bounds, std::string text);

    // The entry shown and changed: entry Index (1-based) of Palette, the owner's copy of
    // its palette (non-owning). No palette, or an index outside it: nothing to show
    // (blanks), and colour changes are ignored.
    TPalette* Palette = nullptr;
    int Index = 0;
    std::string Text;  // code page 850

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    // Shows entry index of palette (which may be nullptr) and broadcasts its attribute to
    // the owner.
    virtual void SetColor(TPalette* palette, int index);
    bool HasColor() const;
    // The attribute of the entry shown; HasColor must hold.
    uint8_t Color() const;

private:
    void ChangeColor(uint8_t attr);
};
