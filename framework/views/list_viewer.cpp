/*
 * Draws a list of Range items laid out column by column and turns keys, clicks, drags and the
 * wheel into a new focused item. Item i sits in column (i - TopItem) / Size.Y and row (i -
 * TopItem) % Size.Y. Every target passes through FocusItemNum, which clamps it, and then
 * FocusItem, which stores it, pushes it into the vertical bar and moves TopItem until the item
 * shows. So the vertical bar's value mirrors Focused, and a change the bar makes itself comes back
 * through HandleBroadcast. The horizontal bar's value is read only while drawing, as the count of
 * leading characters to skip.
 */
#include "framework/views/list_viewer.h"

#include <algorithm>

#include "framework/views/group.h"
#include "framework/views/scroll_bar.h"

namespace {
// While the mouse is held outside the list, only every fourth auto-repeat moves the focus,
// so that dragging past the edge scrolls at a readable pace.
constexpr int kMouseAutosToSkip = 4;
// Marker cells around the items when TView::ShowMarkers is on: focused, selected, normal.
constexpr uint8_t kSpecialChars[6] = {0xAF, 0xAE, 0x1A, 0x1B, ' ', ' '};
}  // namespace

const char* TListViewer::EmptyText = "<leer>";

// NumCols is held to at least 1 because ColumnWidth, SetScrollSteps and the layout divide by it.
TListViewer::TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), NumCols(std::max(1, numCols))
{
    // With ofFirstClick, the click that focuses the list also reaches HandleMouseDown instead of
    // being cleared by TView::HandleEvent.
    Options |= ofFirstClick | ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
    SetScrollSteps();
}

const TPalette& TListViewer::GetPalette() const
{
    static const TPalette palette = MakePalette({26, 26, 27, 28, 29});
    return palette;
}

// Example: Size.X 40 and three columns give 14, so the columns start at 0, 14 and 28, and the
// third divider (cell 41) falls outside and is clipped; a single column's divider is never seen
// either.
int TListViewer::ColumnWidth() const { return Size.X / NumCols + 1; }

// One column pages by a row less than the view, so one line stays in sight; several columns page
// by everything shown and step by a whole column. The max(1, ...) calls keep every step positive
// for a tiny view.
void TListViewer::SetScrollSteps()
{
    if (VScrollBar != nullptr) {
        if (NumCols == 1)
            VScrollBar->SetStep(std::max(1, Size.Y - 1), 1);
        else
            VScrollBar->SetStep(std::max(1, Size.Y * NumCols), std::max(1, Size.Y));
    }
    if (HScrollBar != nullptr) HScrollBar->SetStep(std::max(1, Size.X / NumCols), 1);
}

void TListViewer::ChangeBounds(const TRect& bounds)
{
    // The size must be in place before the steps and the scroll position, which both read Size,
    // are recomputed.
    SetBounds(bounds);
    SetScrollSteps();
    ScrollFocusedIntoView();
    DrawView();
}

void TListViewer::Draw()
{
    // The focused colour and the cursor need the list both selected and active; otherwise the
    // focus shows only through IsSelected.
    const bool active = (State & (sfSelected | sfActive)) == (sfSelected | sfActive);
    const uint8_t normalColor = static_cast<uint8_t>(GetColor(active ? 1 : 2));
    const uint8_t focusedColor = static_cast<uint8_t>(GetColor(3));
    const uint8_t selectedColor = static_cast<uint8_t>(GetColor(4));
    const uint8_t dividerColor = static_cast<uint8_t>(GetColor(5));
    const int indent = HScrollBar != nullptr ? std::max(0, HScrollBar->Value) : 0;
    const int colWidth = ColumnWidth();
    // Room between the marker cell at a column's left and the divider at its right, e.g. 12 cells
    // for a width of 14.
    const int textWidth = std::max(0, colWidth - 2);

    for (int i = 0; i < Size.Y; ++i) {
        TDrawBuffer b;
        for (int j = 0; j < NumCols; ++j) {
            // Items run down each column first: with Size.Y 10 and TopItem 5, row 2 of column 1
            // shows item 17.
            const int item = j * Size.Y + i + TopItem;
            const int curCol = j * colWidth;
            uint8_t color;
            int scOff;
            // Range > 0 keeps an empty list from drawing a focus bar on the missing item 0.
            if (active && Focused == item && Range > 0) {
                color = focusedColor;
                SetCursor(curCol + 1, i);
                scOff = 0;
            } else if (item < Range && IsSelected(item)) {
                color = selectedColor;
                scOff = 2;
            } else {
                color = normalColor;
                scOff = 4;
            }
            b.MoveChar(curCol, ' ', color, colWidth);
            if (item < Range) {
                // Asking for colWidth + indent characters leaves a full column after the first
                // indent are cut; a text no longer than indent shows nothing.
                const std::string text = GetText(item, colWidth + indent);
                if (static_cast<int>(text.size()) > indent)
                    b.MoveStr(curCol + 1, std::string_view(text).substr(indent, textWidth), color);
                if (ShowMarkers) {
                    // scOff picks the marker pair for the case above (0 focused, 2 selected, 4
                    // normal); the right marker lands on the last text cell.
                    b.PutChar(curCol, kSpecialChars[scOff]);
                    b.PutChar(curCol + colWidth - 2, kSpecialChars[scOff + 1]);
                }
            } else if (i == 0 && j == 0) {
                b.MoveStr(curCol + 1, EmptyText, static_cast<uint8_t>(GetColor(1)));
            }
            b.MoveChar(curCol + colWidth - 1, 0xB3, dividerColor, 1);
        }
        WriteLine(0, i, Size.X, 1, b);
    }
}

// One column scrolls only as far as needed: rows 10, TopItem 0, Focused 15 gives TopItem 6.
// Several columns put the focus in the last column: rows 10, three columns, Focused 47 gives 47 -
// 7 - 20 = 20, showing items 20 to 49.
void TListViewer::ScrollFocusedIntoView()
{
    const int rows = std::max(1, Size.Y);
    if (Focused < TopItem) {
        TopItem = NumCols == 1 ? Focused : Focused - Focused % rows;
    } else if (Focused >= TopItem + rows * NumCols) {
        TopItem = NumCols == 1 ? Focused - rows + 1 : Focused - Focused % rows - rows * (NumCols - 1);
    }
    if (TopItem < 0) TopItem = 0;
}

void TListViewer::FocusItem(int item)
{
    // Focused is stored before the bar is told, so if the bar's cmScrollBarChanged comes back
    // through HandleBroadcast, the same item is focused and SetValue sees no further change.
    Focused = item;
    if (VScrollBar != nullptr) VScrollBar->SetValue(item);
    ScrollFocusedIntoView();
}

// Example: with Range 5, item 9 becomes 4 and -2 becomes 0; with Range 0 nothing changes.
void TListViewer::FocusItemNum(int item)
{
    if (item < 0)
        item = 0;
    else if (item >= Range && Range > 0)
        item = Range - 1;
    if (Range != 0) FocusItem(item);
}

std::string TListViewer::GetText(int, int) { return {}; }

bool TListViewer::IsSelected(int item) { return item == Focused; }

// Example: Size.Y 10, column width 14, TopItem 0 and local point (20, 3) give item 13. Range is
// not checked here; FocusItemNum clamps.
int TListViewer::ItemAt(TPoint local) const
{
    return local.Y + Size.Y * (local.X / ColumnWidth()) + TopItem;
}

// Example: rows 10, TopItem 20, item 33 gives offset 13, so row 3 of column 1.
bool TListViewer::ItemCell(int item, TPoint& cell) const
{
    const int rows = std::max(1, Size.Y);
    const int offset = item - TopItem;
    if (offset < 0 || offset >= rows * NumCols) return false;
    cell = {(offset / rows) * ColumnWidth() + 1, offset % rows};
    return true;
}

// One column steps one item up or down and ignores the sides. Several move a column sideways, or
// to Focused - Focused % rows above and that plus rows - 1 below: rows 10, Focused 27 gives 20 or
// 29.
int TListViewer::ItemBeyondEdge(TPoint mouse, int item) const
{
    const int rows = std::max(1, Size.Y);
    if (NumCols == 1) {
        if (mouse.Y < 0) return Focused - 1;
        if (mouse.Y >= Size.Y) return Focused + 1;
    } else if (mouse.X < 0) {
        return Focused - rows;
    } else if (mouse.X >= Size.X) {
        return Focused + rows;
    } else if (mouse.Y < 0) {
        return Focused - Focused % rows;
    } else if (mouse.Y >= Size.Y) {
        return Focused - Focused % rows + rows - 1;
    }
    return item;
}

void TListViewer::HandleMouseDown(TEvent& event)
{
    // The press decides about the double click; the events of the drag that follow
    // overwrite the record.
    const bool doubleClick = event.Double;
    int oldItem = Focused;
    // A press outside the view keeps the current focus as the first target.
    int newItem = MouseInView(event.Where) ? ItemAt(MakeLocal(event.Where)) : oldItem;
    int count = 0;
    do {
        if (newItem != oldItem) {
            FocusItemNum(newItem);
            DrawView();
        }
        oldItem = newItem;
        const TPoint mouse = MakeLocal(event.Where);
        if (MouseInView(event.Where)) {
            newItem = ItemAt(mouse);
        } else {
            // Held outside, the list moves on one step every few repeats.
            if (event.What == evMouseAuto) ++count;
            // Only auto-repeats outside count, so every fourth one steps the focus a place
            // further.
            if (count == kMouseAutosToSkip) {
                count = 0;
                newItem = ItemBeyondEdge(mouse, newItem);
            }
        }
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    FocusItemNum(newItem);
    DrawView();
    // Range > Focused keeps a double click on an empty list from selecting anything.
    if (doubleClick && Range > Focused) SelectItem(Focused);
    ClearEvent(event);
}

// Left and Right are refused in one column, leaving them to the owner. Home and End reach the
// first and last item shown. Results are unclamped: Ctrl+PgDn in an empty list gives -1, which
// FocusItemNum ignores.
bool TListViewer::KeyItem(uint16_t keyCode, int& item) const
{
    const int rows = std::max(1, Size.Y);
    switch (CtrlToArrow(keyCode)) {
    case kbUp: item = Focused - 1; break;
    case kbDown: item = Focused + 1; break;
    case kbRight:
        if (NumCols == 1) return false;
        item = Focused + rows;
        break;
    case kbLeft:
        if (NumCols == 1) return false;
        item = Focused - rows;
        break;
    case kbPgDn: item = Focused + rows * NumCols; break;
    case kbPgUp: item = Focused - rows * NumCols; break;
    case kbHome: item = TopItem; break;
    case kbEnd: item = TopItem + rows * NumCols - 1; break;
    case kbCtrlPgDn: item = Range - 1; break;
    case kbCtrlPgUp: item = 0; break;
    default: return false;
    }
    return true;
}

void TListViewer::HandleBroadcast(const TEvent& event)
{
    // A click on either linked bar selects the list, so keys go to it afterwards.
    if (event.Command == cmScrollBarClicked && (event.InfoPtr == HScrollBar || event.InfoPtr == VScrollBar)) {
        Select();
    } else if (event.Command == cmScrollBarChanged) {
        if (event.InfoPtr == VScrollBar) {
            FocusItemNum(VScrollBar->Value);
            DrawView();
        } else if (event.InfoPtr == HScrollBar) {
            DrawView();
        }
    }
}

void TListViewer::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What == evMouseDown) {
        HandleMouseDown(event);
    } else if (event.What == evKeyDown) {
        int newItem;
        // Space selects the focused item and keeps the focus; a key KeyItem refuses returns with
        // the event left for others.
        if (event.CharCode() == ' ' && Focused < Range) {
            SelectItem(Focused);
            newItem = Focused;
        } else if (!KeyItem(event.KeyCode, newItem)) {
            return;
        }
        FocusItemNum(newItem);
        DrawView();
        ClearEvent(event);
    } else if (event.What == evMouseWheel) {
        ScrollByWheel(WheelLines(event));
        ClearEvent(event);
    } else if (event.What == evBroadcast && (Options & ofSelectable) != 0 && event.InfoPtr != nullptr) {
        HandleBroadcast(event);
    }
}

// One column: rows 10, Range 25, TopItem 14, three lines down gives min(17, 15) = 15. Two columns:
// rows 10, Range 35, TopItem 10, any turn down gives last 40, shown 20, top 20.
void TListViewer::ScrollByWheel(int lines)
{
    if (lines == 0) return;
    const int rows = std::max(1, Size.Y);
    // Several columns move by a whole column, so that each column keeps starting at a
    // multiple of the rows.
    const int step = NumCols == 1 ? lines : (lines < 0 ? -rows : rows);
    const int shown = NumCols == 1 ? rows : rows * NumCols;
    const int last = NumCols == 1 ? Range : (Range + rows - 1) / rows * rows;
    const int top = std::max(0, std::min(TopItem + step, last - shown));
    if (top == TopItem) return;
    TopItem = top;
    DrawView();
}

// The receiver gets the viewer itself, not the item, and can read Focused.
void TListViewer::SelectItem(int) { Message(Owner, evBroadcast, cmListItemSelected, this); }

void TListViewer::SetRange(int range)
{
    Range = std::max(0, range);
    if (Focused >= Range || Focused < 0) Focused = 0;
    ScrollFocusedIntoView();
    // With Range 0 the bar gets max -1, which SetParams raises to 0.
    if (VScrollBar != nullptr)
        VScrollBar->SetParams(Focused, 0, Range - 1, VScrollBar->PgStep, VScrollBar->ArStep);
}

void TListViewer::SetState(uint16_t state, bool enable)
{
    TView::SetState(state, enable);
    // The bars are shown while the list is active and visible; a change of sfSelected also
    // redraws, since Draw's colours depend on it.
    if ((state & (sfSelected | sfActive | sfVisible)) != 0) {
        for (TScrollBar* bar : {HScrollBar, VScrollBar}) {
            if (bar == nullptr) continue;
            if (GetState(sfActive) && GetState(sfVisible))
                bar->Show();
            else
                bar->Hide();
        }
        DrawView();
    }
}
