#include "framework/dialogs/color/color_display.h"

#include "framework/dialogs/color/color_commands.h"
#include "framework/views/group.h"

TColorDisplay::TColorDisplay(const TRect& bounds, std::string text) : TView(bounds), Text(std::move(text))
{
    EventMask |= evBroadcast;
}

void TColorDisplay::Draw()
{
    TDrawBuffer b;
    if (Color == nullptr || Text.empty()) {
        b.MoveChar(0, ' ', ErrorAttr, Size.X);
    } else {
        const uint8_t c = *Color != 0 ? *Color : ErrorAttr;
        for (int x = 0; x < Size.X; x += static_cast<int>(Text.size())) b.MoveStr(x, Text, c);
    }
    WriteLine(0, 0, Size.X, Size.Y, b);
}

void TColorDisplay::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What != evBroadcast || Color == nullptr) return;
    const uint8_t value = static_cast<uint8_t>(event.InfoLong & 0x0F);
    switch (event.Command) {
    case cmColorBackgroundChanged:
        *Color = static_cast<uint8_t>((*Color & 0x0F) | (value << 4));
        DrawView();
        break;
    case cmColorForegroundChanged:
        *Color = static_cast<uint8_t>((*Color & 0xF0) | value);
        DrawView();
        break;
    default:
        break;
    }
}

void TColorDisplay::SetColor(uint8_t* color)
{
    Color = color;
    if (Color != nullptr) BroadcastValue(Owner, cmColorSet, *Color);
    DrawView();
}
