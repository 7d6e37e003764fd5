/*
 * Shows a sample text, repeated across the view, in the attribute of one palette entry, and edits
 * that entry. SetColor points the view at an entry and broadcasts its attribute to the owner so
 * the selectors follow it. Selector broadcasts then replace one nibble of the entry's attribute.
 * HasColor guards every read and write.
 */
#include "framework/dialogs/color/color_display.h"

#include "framework/dialogs/color/color_commands.h"
#include "framework/views/group.h"

TColorDisplay::TColorDisplay(const TRect& bounds, std::string text) : TView(bounds), Text(std::move(text))
{
    EventMask |= evBroadcast;
}

bool TColorDisplay::HasColor() const
{
    // Index is 1-based: with a two-entry palette, index 3 fails, so that entry shows blanks and
    // ignores changes.
    return Palette != nullptr && Index >= 1 && Index <= static_cast<int>(Palette->size());
}

uint8_t TColorDisplay::Color() const { return static_cast<uint8_t>((*Palette)[static_cast<size_t>(Index - 1)]); }

void TColorDisplay::ChangeColor(uint8_t attr)
{
    (*Palette)[static_cast<size_t>(Index - 1)] = static_cast<char>(attr);
    DrawView();
}

void TColorDisplay::Draw()
{
    TDrawBuffer b;
    if (!HasColor() || Text.empty()) {
        b.MoveChar(0, ' ', ErrorAttr, Size.X);
    } else {
        const uint8_t c = Color() != 0 ? Color() : ErrorAttr;
        for (int x = 0; x < Size.X; x += static_cast<int>(Text.size())) b.MoveStr(x, Text, c);
    }
    WriteLine(0, 0, Size.X, Size.Y, b);
}

void TColorDisplay::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What != evBroadcast || !HasColor()) return;
    const uint8_t value = static_cast<uint8_t>(event.InfoLong & 0x0F);
    switch (event.Command) {
    // The low nibble is kept and the new background goes into the high one: 0x2F with background 6
    // gives 0x6F.
    case cmColorBackgroundChanged: ChangeColor(static_cast<uint8_t>((Color() & 0x0F) | (value << 4))); break;
    case cmColorForegroundChanged: ChangeColor(static_cast<uint8_t>((Color() & 0xF0) | value)); break;
    default: break;
    }
}

void TColorDisplay::SetColor(TPalette* palette, int index)
{
    Palette = palette;
    Index = index;
    // Without a valid entry nothing is broadcast, so the selectors keep the colours they last
    // showed.
    if (HasColor()) BroadcastValue(Owner, cmColorSet, Color());
    DrawView();
}
