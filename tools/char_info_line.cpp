/*
 * Shows one line about the character code last broadcast with cmCharFocused: the character itself,
 * its decimal and its hexadecimal form.
 */
#include "tools/char_info_line.h"

#include "framework/core/format_str.h"
#include "tools/char_grid.h"

TCharInfoLine::TCharInfoLine(const TRect& bounds) : TView(bounds)
{
    Options |= ofFramed;
    // Without broadcasts in the mask, the grid's cmCharFocused reports would not reach this view.
    EventMask |= evBroadcast;
}

void TCharInfoLine::Draw()
{
    const uint8_t color = static_cast<uint8_t>(GetColor(6));
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    // "%0#" makes the next conversion take the first argument again: one code, three ways.
    b.MoveStr(0, FormatStr("Zeichen: %c Dezimal: %0#%3d Hex: %0#%02x  ", {CurrentChar}), color);
    WriteLine(0, 0, Size.X, 1, b);
}

void TCharInfoLine::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmCharFocused) {
        // Stores the code and redraws at once.
        CurrentChar = event.InfoLong;
        DrawView();
    }
}
