#pragma once
// TLabel: the "~"-marked caption of another control (its link). A click on the label or
// its hot key (Alt+key, or the key alone where the focused control does not take
// characters) focuses the link; the label is highlighted while the link has the focus.
// Palette: 1 normal text, 2 highlighted text, 3 normal shortcut, 4 highlighted shortcut
// (the dialog's entries 7, 8, 9, 9).
#include <string>

#include "framework/dialogs/static_text.h"

class TLabel : public TStaticText {
public:
    // link is a sibling in the same owner, or nullptr; the owner owns both.
    TLabel(const TRect& bounds, std::string text, TView* link);

    TView* Link;  // non-owning
    bool Light = false;

    void Draw() override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;

private:
    void FocusLink(TEvent& event);
};
