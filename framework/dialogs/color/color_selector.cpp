#include "framework/dialogs/color/color_selector.h"

#include <algorithm>

#include "framework/dialogs/color/color_commands.h"
#include "framework/views/group.h"

namespace {
constexpr int kColumns = 4;      // colours in a row
constexpr int kCellWidth = 3;    // cells per colour
constexpr uint8_t kIcon = 0xDB;  // full block
constexpr uint8_t kMark = 0x08;  // inverse bullet
}  // namespace

TColorSelector::TColorSelector(const TRect& bounds, TColorSel selType) : TView(bounds), SelType(selType)
{
    Options |= ofSelectable | ofFirstClick | ofFramed;
    EventMask |= evBroadcast;
}

void TColorSelector::Draw()
{
    for (int y = 0; y < Size.Y; ++y) {
        TDrawBuffer b;
        b.MoveChar(0, ' ', 0x70, Size.X);
        for (int x = 0; x < kColumns; ++x) {
            const int c = y * kColumns + x;
            if (c > MaxColor()) break;
            b.MoveChar(x * kCellWidth, kIcon, static_cast<uint8_t>(c), kCellWidth);
            if (c == Color) {
                b.PutChar(x * kCellWidth + 1, kMark);
                // Black on black would hide the mark.
                if (c == 0) b.PutAttribute(x * kCellWidth + 1, 0x70);
            }
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

void TColorSelector::ColorChanged()
{
    BroadcastValue(Owner, SelType == csForeground ? cmColorForegroundChanged : cmColorBackgroundChanged, Color);
}

int TColorSelector::MovedColor(uint16_t keyCode) const
{
    const int maxColor = MaxColor();
    // A bright background (8..15) that the grid does not offer moves from the last one.
    const int c = std::min<int>(Color, maxColor);
    switch (CtrlToArrow(keyCode)) {
    case kbLeft: return c > 0 ? c - 1 : maxColor;
    case kbRight: return c < maxColor ? c + 1 : 0;
    // Up from the first row goes to the end of the row before in the last row, so that
    // Up and Down walk every colour.
    case kbUp:
        if (c >= kColumns) return c - kColumns;
        return c == 0 ? maxColor : c + maxColor - kColumns;
    case kbDown:
        if (c <= maxColor - kColumns) return c + kColumns;
        return c == maxColor ? 0 : c - maxColor + kColumns;
    default: return -1;
    }
}

void TColorSelector::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    switch (event.What) {
    case evMouseDown: {
        const uint8_t oldColor = Color;
        do {
            if (MouseInView(event.Where)) {
                const TPoint m = MakeLocal(event.Where);
                Color = static_cast<uint8_t>(std::min(m.Y * kColumns + m.X / kCellWidth, MaxColor()));
            } else {
                Color = oldColor;
            }
            ColorChanged();
            DrawView();
        } while (MouseEvent(event, evMouseMove));
        ClearEvent(event);
        return;
    }
    case evKeyDown: {
        const int c = MovedColor(event.KeyCode);
        if (c < 0) return;
        Color = static_cast<uint8_t>(c);
        DrawView();
        ColorChanged();
        ClearEvent(event);
        return;
    }
    case evBroadcast:
        if (event.Command == cmColorSet) {
            const int attr = event.InfoLong;
            Color = static_cast<uint8_t>(SelType == csBackground ? (attr >> 4) & 0x0F : attr & 0x0F);
            DrawView();
        }
        return;
    default:
        return;
    }
}
