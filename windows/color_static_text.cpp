/*
 * Draws its text in TextAttribute when the application uses the colour palette, otherwise in its
 * colour 1; GetTextAttribute makes that choice.
 */
#include "windows/color_static_text.h"

#include "framework/app/program.h"

TColorStaticText::TColorStaticText(const TRect& bounds, std::string text, uint8_t attribute)
    : TStaticText(bounds, std::move(text)), TextAttribute(attribute)
{
}

void TColorStaticText::Draw() { DrawText(GetTextAttribute()); }

uint8_t TColorStaticText::GetTextAttribute()
{
    if (TProgram::AppPalette == apColor) return TextAttribute;
    return static_cast<uint8_t>(GetColor(1));
}
