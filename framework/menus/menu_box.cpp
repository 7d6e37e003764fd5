/*
 * Sizes a drop-down box from its items and draws it framed, one line per item between a top and a
 * bottom frame line. BoxRect fixes the size before the base constructor runs, and places the box
 * at the near corner of bounds when it fits. Draw and GetItemRect count lines the same way,
 * separators included, so the highlighted line and an item's rect agree.
 */
#include "framework/menus/menu_box.h"

#include <algorithm>

namespace {
// Each frame line is five characters: the outer blank, the left edge, the filler, the
// right edge and the outer blank, for the top, bottom, item and separator lines.
constexpr uint8_t kFrameChars[] = {' ', 0xDA, 0xC4, 0xBF, ' ',   // top
                                   ' ', 0xC0, 0xC4, 0xD9, ' ',   // bottom
                                   ' ', 0xB3, ' ',  0xB3, ' ',   // item
                                   ' ', 0xC3, 0xC4, 0xB4, ' '};  // separator
// Offsets of each line's five characters in kFrameChars.
constexpr int kTop = 0, kBottom = 5, kItem = 10, kSeparator = 15;
constexpr uint8_t kSubMenuMark = 0x10;

TRect BoxRect(const TRect& bounds, const TMenu* menu)
{
    // At least 10 wide, else the widest item: its title plus 6 for the three columns Draw keeps on
    // each side, plus 3 for a submenu mark or the key text plus 2. A title of CStrLen 5 with Param
    // "F3" needs 5+6+2+2 = 15.
    int w = 10;
    int h = 2;
    if (menu != nullptr) {
        for (const TMenuItem& item : menu->Items) {
            if (!item.IsLine()) {
                int l = CStrLen(item.Name) + 6;
                if (item.Command == 0)
                    l += 3;
                else if (!item.Param.empty())
                    l += static_cast<int>(item.Param.size()) + 2;
                w = std::max(w, l);
            }
            // Separators take a line too; the starting 2 are the top and bottom frame.
            ++h;
        }
    }
    w = std::min(w, maxViewWidth);
    // On each axis apart, the box starts at bounds.A when it fits, otherwise it is put against
    // bounds.B.
    TRect r = bounds;
    if (r.A.X + w < r.B.X)
        r.B.X = r.A.X + w;
    else
        r.A.X = r.B.X - w;
    if (r.A.Y + h < r.B.Y)
        r.B.Y = r.A.Y + h;
    else
        r.A.Y = r.B.Y - h;
    // Larger than the screen: keep the top-left corner (the first items) visible.
    if (r.A.X < 0) r.Move(-r.A.X, 0);
    if (r.A.Y < 0) r.Move(0, -r.A.Y);
    return r;
}
}  // namespace

TMenuBox::TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parentMenu)
    : TMenuView(BoxRect(bounds, menu), menu, parentMenu)
{
    State |= sfShadow;
    Options |= ofPreProcess;
}

void TMenuBox::Draw()
{
    const TAttrPair cNormal = GetColor(0x0301);
    const TAttrPair cSelect = GetColor(0x0604);
    const TAttrPair cNormDisabled = GetColor(0x0202);
    const TAttrPair cSelDisabled = GetColor(0x0505);
    TDrawBuffer b;
    // Edges and outer blanks are always cNormal; only the filler takes color, so a highlight spans
    // columns 2 to Size.X-3.
    auto frameLine = [&](int n, TAttrPair color) {
        b.MoveBytes(0, kFrameChars + n, static_cast<uint8_t>(cNormal), 2);
        b.MoveChar(2, kFrameChars[n + 2], static_cast<uint8_t>(color), Size.X - 4);
        b.MoveBytes(Size.X - 2, kFrameChars + n + 3, static_cast<uint8_t>(cNormal), 2);
    };
    int y = 0;
    auto drawLine = [&] { WriteLine(0, y++, Size.X, 1, b); };

    frameLine(kTop, cNormal);
    drawLine();
    if (Menu != nullptr) {
        for (const TMenuItem& item : Menu->Items) {
            if (item.IsLine()) {
                frameLine(kSeparator, cNormal);
            } else {
                TAttrPair color = cNormal;
                if (item.Disabled)
                    color = &item == Current ? cSelDisabled : cNormDisabled;
                else if (&item == Current)
                    color = cSelect;
                frameLine(kItem, color);
                b.MoveCStr(3, item.Name, color);
                if (item.Command == 0)
                    b.MoveChar(Size.X - 4, kSubMenuMark, static_cast<uint8_t>(color), 1);
                else if (!item.Param.empty())
                    b.MoveStr(Size.X - 3 - static_cast<int>(item.Param.size()), item.Param,
                              static_cast<uint8_t>(color));
            }
            drawLine();
        }
    }
    frameLine(kBottom, cNormal);
    drawLine();
}

TRect TMenuBox::GetItemRect(const TMenuItem* item)
{
    if (Menu != nullptr) {
        int y = 1;
        for (const TMenuItem& p : Menu->Items) {
            if (&p == item) return TRect(2, y, Size.X - 2, y + 1);
            ++y;
        }
    }
    return TRect();
}
