/*
 * Places the 20 buttons in five rows of four below the display, each five columns wide and two
 * rows high, titled with its character from CalcKeyChars and broadcasting cmCalcKeyPressed;
 * CalculatorOpen puts a new dialog on the desktop each time.
 */
#include "tools/calculator_dialog.h"

#include <string>

#include "framework/app/program.h"
#include "framework/dialogs/button.h"
#include "help/help_contexts.h"
#include "tools/calc_display_view.h"

const char CalcKeyChars[20] = {'\x94', '\x1B', '%', '\xF1', '7', '8', '9', '/', '4', '5',
                               '6',    '*',    '1', '2',    '3', '-', '0', '.', '=', '+'};

TCalculatorDialog::TCalculatorDialog() : TDialog(TRect(25, 3, 49, 18), "Taschenrechner")
{
    Options |= ofFirstClick;
    HelpCtx = hcTaschenrechner;
    for (int i = 0; i < 20; ++i) {
        // Button i stands at column (i % 4) * 5 + 2 and row (i / 4) * 2 + 4: button 19 (+) at
        // column 17, row 12.
        const int x = (i % 4) * 5 + 2;
        const int y = (i / 4) * 2 + 4;
        auto* button = new TButton(TRect(x, y, x + 5, y + 2), std::string(1, CalcKeyChars[i]), cmCalcKeyPressed,
                                   bfNormal | bfBroadcast);
        button->Options &= static_cast<uint16_t>(~ofSelectable);
        Insert(button);
    }
    Display = new TCalcDisplayView(TRect(3, 2, 21, 3));
    Insert(Display);
}

void CalculatorOpen()
{
    if (TProgram::Application != nullptr) TProgram::Application->InsertWindow(new TCalculatorDialog());
}
