/*
 * Draws the menu bar line and maps its titles to columns. The constructor moves the menu onto the
 * heap in OwnMenu and points the inherited Menu at it, so Menu stays valid for the bar's life.
 * Draw, TitlesEnd and GetItemRect share one layout: from column 1, each title takes its CStrLen
 * plus two blanks, and separators take no room.
 */
#include "framework/menus/menu_bar.h"

TMenuBar::TMenuBar(const TRect& bounds, TMenu menu)
    : TMenuView(bounds), OwnMenu(std::make_unique<TMenu>(std::move(menu)))
{
    Menu = OwnMenu.get();
    GrowMode = gfGrowHiX;
    Options |= ofPreProcess;
}

void TMenuBar::Draw()
{
    const TAttrPair cNormal = GetColor(0x0301);
    const TAttrPair cSelect = GetColor(0x0604);
    const TAttrPair cNormDisabled = GetColor(0x0202);
    const TAttrPair cSelDisabled = GetColor(0x0505);
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(cNormal), Size.X);
    // With Size.X 20 and titles of length 5 and 6: the first covers columns 1..7 and x becomes 8;
    // 8+6 < 20, so the second covers 8..15, x becomes 16.
    int x = 1;
    for (const TMenuItem& item : Menu->Items) {
        if (item.IsLine()) continue;
        const int l = CStrLen(item.Name);
        // A title that does not fit whole is left out; the ones before it still work.
        if (x + l < Size.X) {
            TAttrPair color;
            if (item.Disabled)
                color = &item == Current ? cSelDisabled : cNormDisabled;
            else
                color = &item == Current ? cSelect : cNormal;
            b.MoveChar(x, ' ', static_cast<uint8_t>(color), 1);
            b.MoveCStr(x + 1, item.Name, color);
            b.MoveChar(x + l + 1, ' ', static_cast<uint8_t>(color), 1);
        }
        x += l + 2;
    }
    WriteLine(0, 0, Size.X, 1, b);
}

int TMenuBar::TitlesEnd() const
{
    int x = 1, end = 0;
    for (const TMenuItem& item : Menu->Items) {
        if (item.IsLine()) continue;
        const int l = CStrLen(item.Name);
        if (x + l < Size.X) end = x + l + 2;
        x += l + 2;
    }
    return end;
}

TRect TMenuBar::GetItemRect(const TMenuItem* item)
{
    // No fit test here: a title Draw leaves out still gets its rect past the drawn ones, and an
    // item not in Menu gets an empty TRect.
    TRect r(1, 0, 1, 1);
    for (const TMenuItem& p : Menu->Items) {
        r.A.X = r.B.X;
        if (!p.IsLine()) r.B.X += CStrLen(p.Name) + 2;
        if (&p == item) return r;
    }
    return TRect();
}
