#pragma once
// TMonoSelector: the colour dialog's choice for monochrome displays, four radio buttons
// for the four attributes such a display shows: normal (0x07), highlighted (0x0F),
// underlined (0x01) and inverse (0x70). Choosing one broadcasts its foreground and
// background to the owner (cmColorForegroundChanged, cmColorBackgroundChanged);
// cmColorSet from the owner marks the button of the attribute shown, if any.
// Value holds that attribute.
// Palette: the cluster's (the dialog's entries 16, 17, 18, 18, 31).
#include <string>

#include "framework/dialogs/cluster.h"

class TMonoSelector : public TCluster {
public:
    explicit TMonoSelector(const TRect& bounds);

    // The texts of the four buttons (code page 850; the program may set them before
    // construction).
    static std::string NormalText;     // "Normal"
    static std::string HighlightText;  // "Hervorgehoben"
    static std::string UnderlineText;  // "Unterstrichen"
    static std::string InverseText;    // "Invers"

    // The widest text, in cells; the selector needs five more.
    static int TextWidth();

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    bool Mark(int item) override;
    void MovedTo(int item) override;
    void Press(int item) override;

private:
    void NewColor();
};
