/*
 * Item i is bit i of Value; Mark tests that bit and Press flips it, for items 0 to 15.
 */
#include "framework/dialogs/check_boxes.h"

void TCheckBoxes::Draw() { DrawBox(" [ ] ", " X"); }

bool TCheckBoxes::Mark(int item) { return item >= 0 && item < 16 && (Value & (1u << item)) != 0; }

void TCheckBoxes::Press(int item)
{
    if (item >= 0 && item < 16) Value = static_cast<uint16_t>(Value ^ (1u << item));
}
