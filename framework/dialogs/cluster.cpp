/*
 * Lays out, draws and drives a column-wise list of items, leaving what an item means to the
 * virtual Mark, MultiMark, Press and MovedTo. Column and FindSel map items to cells and back
 * through Rows, so each column is as wide as its longest item plus six cells. HandleEvent tries
 * arrows, then hot keys, then Space, and each path puts Sel only on an item ButtonState reports
 * enabled. SetButtonState clears ofSelectable when no item is enabled, and HandleEvent then skips
 * its own handling.
 */
#include "framework/dialogs/cluster.h"

#include <algorithm>
#include <cstring>

#include "framework/dialogs/hot_key.h"
#include "framework/views/group.h"

TCluster::TCluster(const TRect& bounds, std::vector<std::string> strings) : TView(bounds), Strings(std::move(strings))
{
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    SetCursor(2, 0);
    ShowCursor();
}

const TPalette& TCluster::GetPalette() const
{
    static const TPalette palette = MakePalette({16, 17, 18, 18, 31});
    return palette;
}

// A view without height still gets one row of items in the arithmetic, so that nothing
// divides by zero; it shows none of them.
int TCluster::Rows() const { return std::max(Size.Y, 1); }

bool TCluster::ButtonState(int item) const
{
    if (item < 0 || item >= Count() || item >= 32) return false;
    return (EnableMask & (uint32_t{1} << item)) != 0;
}

size_t TCluster::DataSize() { return sizeof(uint16_t); }

void TCluster::GetData(void* rec) { std::memcpy(rec, &Value, sizeof Value); }

void TCluster::SetData(const void* rec)
{
    std::memcpy(&Value, rec, sizeof Value);
    DrawView();
}

uint16_t TCluster::GetHelpCtx()
{
    if (HelpCtx == hcNoContext) return hcNoContext;
    return static_cast<uint16_t>(HelpCtx + Sel);
}

bool TCluster::Mark(int) { return false; }

uint8_t TCluster::MultiMark(int item) { return Mark(item) ? 1 : 0; }

void TCluster::MovedTo(int) {}

void TCluster::Press(int) {}

int TCluster::Column(int item) const
{
    const int rows = Rows();
    if (item < rows) return 0;
    int width = 0;
    // col starts at -6 so the first column lands on 0. Example with two rows and items a, lang, b,
    // c, d: column 0 is 4 wide, so item 2 starts at 0 + 4 + 6 = 10 and item 4 at 10 + 1 + 6 = 17.
    int col = -6;
    int l = 0;
    for (int i = 0; i <= item; ++i) {
        if (i % rows == 0) {
            col += width + 6;
            width = 0;
        }
        // An index past the last item reuses the previous length, so Column(Count()) or beyond
        // still gives where a further column would start.
        if (i < Count()) l = CStrLen(Strings[i]);
        width = std::max(width, l);
    }
    return col;
}

int TCluster::Row(int item) const { return item % Rows(); }

int TCluster::FindSel(TPoint p) const
{
    if (!GetExtent().Contains(p)) return -1;
    const int rows = Rows();
    int i = 0;
    while (i + rows < Count() && p.X >= Column(i + rows)) i += rows;
    const int s = i + p.Y;
    return s < Count() ? s : -1;
}

void TCluster::DrawBox(std::string_view icon, std::string_view marker)
{
    DrawMultiBox(icon, marker);
}

void TCluster::DrawMultiBox(std::string_view icon, std::string_view marker)
{
    const TAttrPair cNorm = GetColor(0x0301);
    const TAttrPair cSel = GetColor(0x0402);
    const TAttrPair cDis = GetColor(0x0505);
    const int rows = Rows();
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        b.MoveChar(0, ' ', static_cast<uint8_t>(cNorm), Size.X);
        for (int cur = y; cur < Count(); cur += rows) {
            const int col = Column(cur);
            // Items starting past the right edge, or whose text would run beyond maxViewWidth, are
            // left out.
            if (col >= Size.X || col + CStrLen(Strings[cur]) + 5 >= maxViewWidth) continue;
            TAttrPair color = cNorm;
            if (!ButtonState(cur))
                color = cDis;
            else if (cur == Sel && (State & sfFocused) != 0)
                color = cSel;
            // The item's colour fills to the end of the row, so a highlighted item stays coloured
            // up to where the next column paints over it.
            b.MoveChar(col, ' ', static_cast<uint8_t>(color), Size.X - col);
            b.MoveStr(col, icon, static_cast<uint8_t>(color));
            const uint8_t m = MultiMark(cur);
            if (m < marker.size()) b.PutChar(col + 2, static_cast<uint8_t>(marker[m]));
            b.MoveCStr(col + 5, Strings[cur], color);
            if (ShowMarkers && (State & sfFocused) != 0 && cur == Sel) {
                b.PutChar(col, 0xAF);
                // The right marker goes in the cell before the next column's start.
                b.PutChar(Column(cur + rows) - 1, 0xAE);
            }
        }
        WriteBuf(0, y, Size.X, 1, b);
    }
    SetCursor(Column(Sel) + 2, Row(Sel));
}

void TCluster::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if ((Options & ofSelectable) == 0) return;
    if (event.What == evMouseDown) {
        PressWithMouse(event);
        ClearEvent(event);
    } else if (event.What == evKeyDown) {
        const uint16_t key = CtrlToArrow(event.KeyCode);
        if (key == kbUp || key == kbDown || key == kbLeft || key == kbRight)
            MoveWithArrow(event, key);
        else if (!PressHotKey(event))
            PressWithSpace(event);
    }
}

void TCluster::PressWithMouse(TEvent& event)
{
    const int i = FindSel(MakeLocal(event.Where));
    // A click on a disabled item or on no item leaves Sel as it is; the press below then needs the
    // release on Sel.
    if (i != -1 && ButtonState(i)) Sel = i;
    DrawView();
    // The cursor shows whether releasing the button here would press the item.
    do {
        if (FindSel(MakeLocal(event.Where)) == Sel)
            ShowCursor();
        else
            HideCursor();
    } while (MouseEvent(event, evMouseMove));
    ShowCursor();
    if (FindSel(MakeLocal(event.Where)) == Sel && ButtonState(Sel)) {
        Press(Sel);
        DrawView();
    }
}

int TCluster::Neighbour(int s, uint16_t arrow) const
{
    const int count = Count();
    const int rows = Rows();
    switch (arrow) {
    case kbUp:
        return s > 0 ? s - 1 : count - 1;
    case kbDown:
        return s + 1 < count ? s + 1 : 0;
    case kbRight:
        s += rows;
        if (s >= count) {
            // Past the last column: the next row of the first column.
            s = (s + 1) % rows;
            if (s >= count) s = 0;
        }
        return s;
    default:  // kbLeft
        if (s <= 0) return count - 1;
        s -= rows;
        if (s < 0) {
            // Before the first column: the previous row of the last column.
            s = ((count + rows - 1) / rows) * rows + s - 1;
            if (s >= count) s = count - 1;
        }
        return s;
    }
}

void TCluster::MoveWithArrow(TEvent& event, uint16_t arrow)
{
    // Only the focused cluster moves; in the other phases the arrows are another view's.
    const int count = Count();
    if ((State & sfFocused) == 0 || count == 0) return;
    int s = Sel;
    int tries = 0;
    do {
        ++tries;
        s = Neighbour(s, arrow);
    } while (!(ButtonState(s) || tries > count));
    if (tries <= count) {  // else no item is enabled
        Sel = s;
        MovedTo(Sel);
        DrawView();
    }
    ClearEvent(event);
}

bool TCluster::PressHotKey(TEvent& event)
{
    const bool focused = (State & sfFocused) != 0;
    for (int i = 0; i < Count(); ++i) {
        const uint8_t c = HotKey(Strings[i]);
        if (IsAltHotKey(event, c) ||
            (((Owner != nullptr && Owner->Phase == phPostProcess) || focused) && IsCharHotKey(event, c))) {
            if (ButtonState(i)) {
                // When Focus fails, nothing is pressed but the key is still cleared. A matching
                // disabled item returns true without clearing, which keeps PressWithSpace from
                // running.
                if (Focus()) {
                    Sel = i;
                    MovedTo(Sel);
                    Press(Sel);
                    DrawView();
                }
                ClearEvent(event);
            }
            return true;
        }
    }
    return false;
}

void TCluster::PressWithSpace(TEvent& event)
{
    if (event.CharCode() == ' ' && (State & sfFocused) != 0 && ButtonState(Sel)) {
        Press(Sel);
        DrawView();
        ClearEvent(event);
    }
}

void TCluster::SetButtonState(uint32_t mask, bool enable)
{
    if (enable)
        EnableMask |= mask;
    else
        EnableMask &= ~mask;
    bool any = false;
    for (int i = 0; i < Count(); ++i) any = any || ButtonState(i);
    if (any)
        Options |= ofSelectable;
    else
        Options &= static_cast<uint16_t>(~ofSelectable);
    DrawView();
}

void TCluster::SetState(uint16_t state, bool enable)
{
    TView::SetState(state, enable);
    if ((state & (sfSelected | sfFocused)) != 0) DrawView();
}
