#include "editor/position_indicator.h"

#include <string>

#include "framework/core/format_str.h"

namespace {
constexpr uint8_t kFrameDouble = 0xCD;  // the frame line of an active window
constexpr uint8_t kFrameSingle = 0xC4;  // the frame line while the window is dragged
constexpr uint8_t kModifiedGlyph = 0x0F;
constexpr int kColonCell = 8;
}  // namespace

TPositionIndicator::TPositionIndicator(const TRect& bounds) : TView(bounds)
{
    GrowMode = gfGrowLoY | gfGrowHiY;
}

void TPositionIndicator::Draw()
{
    const bool dragging = (State & sfDragging) != 0;
    const uint8_t color = static_cast<uint8_t>(GetColor(dragging ? 2 : 1));
    TDrawBuffer b;
    b.MoveChar(0, dragging ? kFrameSingle : kFrameDouble, color, Size.X);
    if (ModifiedMark) b.PutChar(0, kModifiedGlyph);
    if (IndentMark) b.PutChar(1, 'E');
    if (WrapMark) b.PutChar(2, 'Z');
    const std::string s = FormatStr(" %d:%d ", {Location.Y + 1, Location.X + 1});
    const int colon = static_cast<int>(s.find(':')) + 1;  // 1-based, as the layout counts
    b.MoveStr(kColonCell + 1 - colon, s, color);
    WriteLine(0, 0, Size.X, 1, b);
}

const TPalette& TPositionIndicator::GetPalette() const
{
    static const TPalette palette = MakePalette({2, 3});
    return palette;
}

void TPositionIndicator::SetState(uint16_t state, bool enable)
{
    TView::SetState(state, enable);
    if (state == sfDragging) DrawView();
}

void TPositionIndicator::SetValue(TPoint location, bool modified, bool autoIndent, bool wordWrap)
{
    if (Location == location && ModifiedMark == modified && IndentMark == autoIndent && WrapMark == wordWrap)
        return;
    Location = location;
    ModifiedMark = modified;
    IndentMark = autoIndent;
    WrapMark = wordWrap;
    DrawView();
}
