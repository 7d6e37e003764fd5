/*
 * Draws and sizes the cursor position view. Text builds " line:column " and finds the cell its
 * colon must take; Draw paints the frame line, the marks and that text with the colon on that
 * cell. SetValue stores new values, resizes through FitWidth and redraws, and FitWidth moves the
 * Neighbour's left edge along with the view's right edge.
 */
#include "editor/position_indicator.h"

#include <algorithm>
#include <string>

#include "framework/core/format_str.h"

namespace {
constexpr uint8_t kFrameDouble = 0xCD;  // the frame line of an active window
constexpr uint8_t kFrameSingle = 0xC4;  // the frame line while the window is dragged
constexpr uint8_t kModifiedGlyph = 0x0F;
constexpr int kColonCell = 8;
}  // namespace

TPositionIndicator::TPositionIndicator(const TRect& bounds) : TView(bounds), firstWidth_(Size.X)
{
    GrowMode = gfGrowLoY | gfGrowHiY;
}

std::string TPositionIndicator::Text(int& colonCell) const
{
    const std::string line = FormatStr(" %d", {Location.Y + 1});
    // The line number may cover the marks, but not leave the view.
    colonCell = std::max(kColonCell, static_cast<int>(line.size()));
    return line + FormatStr(":%d ", {Location.X + 1});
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
    int colonCell = 0;
    const std::string s = Text(colonCell);
    b.MoveStr(colonCell - static_cast<int>(s.find(':')), s, color);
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
    int colonCell = 0;
    const std::string s = Text(colonCell);
    // The width is the colon's cell plus the text from the colon on: 8 + 4 = 12 for " 5:12 ".
    FitWidth(colonCell + static_cast<int>(s.size() - s.find(':')));
    DrawView();
}

void TPositionIndicator::FitWidth(int width)
{
    width = std::max(width, firstWidth_);
    if (width == Size.X) return;
    TRect r = GetBounds();
    // The gap is measured only while the view still has its first width, so the original spacing
    // is kept through later widenings.
    if (Neighbour != nullptr && Size.X == firstWidth_) neighbourGap_ = Neighbour->GetBounds().A.X - r.B.X;
    r.B.X = r.A.X + width;
    Locate(r);
    if (Neighbour != nullptr) {
        TRect n = Neighbour->GetBounds();
        // Capped at the neighbour's right edge so that its width never goes negative.
        n.A.X = std::min(r.B.X + neighbourGap_, n.B.X);
        Neighbour->Locate(n);
    }
}
