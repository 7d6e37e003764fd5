#pragma once
// The calculator (Alt-T): a modeless dialog with the display on top and 20 buttons, four
// in a row, that broadcast their character to the display. The buttons never take the
// focus, so the display always has it and gets the keys. A click that selects the
// dialog also presses the button under it.
//
// Palette: the dialog's (application entries 32-63).
#include "framework/dialogs/dialog.h"

class TCalcDisplayView;

// The buttons' characters in button order: 0x94 (ö, which does nothing), 0x1B (Esc,
// shown as an arrow to the left), "%", 0xF1 (±), then the digits and operators.
extern const char CalcKeyChars[20];

class TCalculatorDialog : public TDialog {
public:
    TCalculatorDialog();

    TCalcDisplayView* Display = nullptr;  // a subview, owned by the dialog
};

// The handler of cmCalculator: a new calculator on the desktop.
void CalculatorOpen();
