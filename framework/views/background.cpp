/*
 * Fills the whole view with the Pattern character in palette colour 1, writing one prepared row to
 * every row.
 */
#include "framework/views/background.h"
#include "framework/views/group.h"

TBackground::TBackground(const TRect& bounds, uint8_t pattern) : TView(bounds), Pattern(pattern)
{
    // Follows the owner's right and bottom edges, so it keeps covering it after a resize.
    GrowMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw()
{
    TDrawBuffer b;
    b.MoveChar(0, Pattern, static_cast<uint8_t>(GetColor(1)), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

const TPalette& TBackground::GetPalette() const
{
    static const TPalette palette = MakePalette({1});
    return palette;
}
