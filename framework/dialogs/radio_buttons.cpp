#include "framework/dialogs/radio_buttons.h"

#include <algorithm>

void TRadioButtons::Draw() { DrawBox(" ( ) ", " \x07"); }

bool TRadioButtons::Mark(int item) { return item == Value; }

void TRadioButtons::MovedTo(int item) { Value = static_cast<uint16_t>(item); }

void TRadioButtons::Press(int item) { Value = static_cast<uint16_t>(item); }

void TRadioButtons::SetData(const void* rec)
{
    TCluster::SetData(rec);
    // A value without an item marks nothing; the cursor then stays on an item.
    if (Value < Strings.size()) Sel = Value;
    else Sel = std::clamp(Sel, 0, std::max(static_cast<int>(Strings.size()) - 1, 0));
    DrawView();
}
