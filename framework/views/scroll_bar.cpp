/*
 * Draws a bar of two arrows, a page track and a thumb, and turns clicks, drags, keys and the wheel
 * into a new Value. Every change passes through SetParams, which keeps Value within Min .. Max,
 * redraws, and broadcasts cmScrollBarChanged to the owner only when Value really moved, so linked
 * views follow; a click first broadcasts cmScrollBarClicked. GetPos scales Value onto track cells
 * 1 .. GetSize() - 2, and DragIndicator maps a thumb cell back onto Value.
 */
#include "framework/views/scroll_bar.h"

#include <algorithm>

#include "framework/views/group.h"

namespace {
constexpr TScrollChars kVChars = {0x1E, 0x1F, 0xB1, 0xFE, 0xB2};
constexpr TScrollChars kHChars = {0x11, 0x10, 0xB1, 0xFE, 0xB2};
}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds)
{
    // Width 1 means vertical. Going by CalcBounds, the vertical bar moves with the owner's right
    // edge and stretches with its height, the horizontal one moves with the bottom edge and
    // stretches with its width.
    if (Size.X == 1) {
        GrowMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
        Chars = kVChars;
    } else {
        GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
        Chars = kHChars;
    }
    EventMask |= evMouseWheel;
}

const TPalette& TScrollBar::GetPalette() const
{
    static const TPalette palette = MakePalette({4, 5, 5});
    return palette;
}

void TScrollBar::Draw() { DrawPos(GetPos()); }

void TScrollBar::DrawPos(int pos)
{
    // s is the last cell: arrows at 0 and s, the track between them.
    const int s = GetSize() - 1;
    const bool vertical = Size.X == 1;
    // A bar longer than a draw buffer (a terminal of more rows than that) is drawn a
    // buffer's length at a time.
    for (int first = 0; first <= s; first += maxViewWidth) {
        const int count = std::min(s + 1 - first, maxViewWidth);
        TDrawBuffer b;
        const auto put = [&](int at, uint8_t c, int color, int n) {
            b.MoveChar(at - first, c, static_cast<uint8_t>(GetColor(color)), n);
        };
        put(0, Chars[0], 2, 1);
        // With no range there is no thumb, and the track gets its other fill.
        if (Max == Min) {
            put(1, Chars[4], 1, s - 1);
        } else {
            put(1, Chars[2], 1, s - 1);
            put(pos, Chars[3], 3, 1);
        }
        put(s, Chars[1], 2, 1);
        // The write is cut to the bar's real length, which can be shorter than GetSize's minimum
        // of 3.
        if (vertical)
            WriteBuf(0, first, 1, std::min(count, Size.Y - first), b);
        else
            WriteBuf(first, 0, std::min(count, Size.X - first), Size.Y, b);
    }
}

int TScrollBar::GetPos() const
{
    // Rounds to the nearest cell, in long long against overflow: Min 0, Max 100, Value 50 and
    // length 12 (9 track cells) give (450 + 50) / 100 + 1 = 6.
    const int r = Max - Min;
    if (r == 0) return 1;
    return static_cast<int>((static_cast<long long>(Value - Min) * (GetSize() - 3) + (r >> 1)) / r) + 1;
}

int TScrollBar::GetSize() const
{
    const int s = Size.X == 1 ? Size.Y : Size.X;
    return s < 3 ? 3 : s;
}

void TScrollBar::Clicked() { Message(Owner, evBroadcast, cmScrollBarClicked, this); }

void TScrollBar::ScrollDraw() { Message(Owner, evBroadcast, cmScrollBarChanged, this); }

int TScrollBar::ScrollStep(int part)
{
    // Bit 1 of part chooses page or arrow step, bit 0 the direction: sbPageRight (3) gives
    // +PgStep, sbUpArrow (4) -ArStep.
    const int step = (part & 2) == 0 ? ArStep : PgStep;
    return (part & 1) == 0 ? -step : step;
}

void TScrollBar::SetParams(int value, int min, int max, int pgStep, int arStep)
{
    // A max below min is raised to min and value pulled into range: min 0, max -1 becomes 0 .. 0.
    if (max < min) max = min;
    if (value < min) value = min;
    if (value > max) value = max;
    const int sValue = Value;
    if (sValue != value || Min != min || Max != max) {
        Value = value;
        Min = min;
        Max = max;
        DrawView();
        // Only a change of value is broadcast; a range change alone just redraws, and the steps
        // are stored with neither.
        if (sValue != value) ScrollDraw();
    }
    PgStep = pgStep;
    ArStep = arStep;
}

void TScrollBar::SetRange(int min, int max) { SetParams(Value, min, max, PgStep, ArStep); }
void TScrollBar::SetStep(int pgStep, int arStep) { SetParams(Value, Min, Max, pgStep, arStep); }
void TScrollBar::SetValue(int value) { SetParams(value, Min, Max, PgStep, ArStep); }

int TScrollBar::PartAt(TPoint mouse, const TRect& extent, int pos, int last) const
{
    // extent is the bar grown by one, so a mark of -1 or last + 1 still counts as an arrow.
    if (!extent.Contains(mouse)) return -1;
    const int mark = Size.X == 1 ? mouse.Y : mouse.X;
    if (mark == pos) return sbIndicator;
    int part;
    if (mark < 1)
        part = sbLeftArrow;
    else if (mark < pos)
        part = sbPageLeft;
    else if (mark < last)
        part = sbPageRight;
    else
        part = sbRightArrow;
    return Size.X == 1 ? part + 4 : part;  // the vertical bar's parts follow the horizontal's
}

void TScrollBar::HandleMouseDown(TEvent& event)
{
    // Clicked goes first, so a linked view can select itself before the value moves.
    Clicked();
    TRect extent = GetExtent();
    extent.Grow(1, 1);
    const int pos = GetPos(), last = GetSize() - 1;
    // An arrow or a page area repeats while the button is held and the mouse on it.
    const int clickPart = PartAt(MakeLocal(event.Where), extent, pos, last);
    // pos and last stay those of the press, so part borders do not follow the moving thumb; each
    // repeat steps only while the mouse stays on the clicked part.
    if (clickPart != sbIndicator) {
        do {
            if (PartAt(MakeLocal(event.Where), extent, pos, last) == clickPart) SetValue(Value + ScrollStep(clickPart));
        } while (MouseEvent(event, evMouseAuto));
    } else {
        DragIndicator(event, extent, pos, last);
    }
    ClearEvent(event);
}

void TScrollBar::DragIndicator(TEvent& event, const TRect& extent, int pos, int last)
{
    // The thumb follows the mouse while it stays near the bar; released there, the value
    // goes where the thumb is.
    bool tracking = false;
    do {
        const TPoint mouse = MakeLocal(event.Where);
        tracking = extent.Contains(mouse);
        int i;
        if (tracking) {
            i = Size.X == 1 ? mouse.Y : mouse.X;
            if (i <= 0) i = 1;
            if (i >= last) i = last - 1;
        } else {
            // Off the bar the thumb returns to Value's place; released there, Value is kept.
            i = GetPos();
        }
        if (i != pos) {
            DrawPos(i);
            pos = i;
        }
    } while (MouseEvent(event, evMouseMove));
    if (tracking && last > 2) {
        const int track = last - 2;
        // GetPos in reverse: last 11 (9 track cells), Min 0, Max 100, pos 6 gives (500 + 4) / 9 =
        // 56. last > 2 keeps track from being 0.
        SetValue(static_cast<int>((static_cast<long long>(pos - 1) * (Max - Min) + (track >> 1)) / track) + Min);
    }
}

bool TScrollBar::KeyPart(uint16_t key, int& part, int& value) const
{
    // Home and End, or Ctrl+PgUp and Ctrl+PgDn, set value directly and leave part as the caller
    // passed it.
    if (Size.Y == 1) {
        switch (key) {
        case kbLeft: part = sbLeftArrow; break;
        case kbRight: part = sbRightArrow; break;
        case kbCtrlLeft: part = sbPageLeft; break;
        case kbCtrlRight: part = sbPageRight; break;
        case kbHome: value = Min; break;
        case kbEnd: value = Max; break;
        default: return false;
        }
    } else {
        switch (key) {
        case kbUp: part = sbUpArrow; break;
        case kbDown: part = sbDownArrow; break;
        case kbPgUp: part = sbPageUp; break;
        case kbPgDn: part = sbPageDown; break;
        case kbCtrlPgUp: value = Min; break;
        case kbCtrlPgDn: value = Max; break;
        default: return false;
        }
    }
    return true;
}

void TScrollBar::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What == evMouseWheel) {
        // The wheel does what as many presses on an arrow would.
        SetValue(Value + WheelLines(event) * ArStep);
        ClearEvent(event);
        return;
    }
    if (event.What == evMouseDown) {
        HandleMouseDown(event);
    } else if (event.What == evKeyDown && (State & sfVisible) != 0) {
        int clickPart = sbIndicator;
        int value = Value;
        if (!KeyPart(CtrlToArrow(event.KeyCode), clickPart, value)) return;
        Clicked();
        if (clickPart != sbIndicator) value = Value + ScrollStep(clickPart);
        SetValue(value);
        ClearEvent(event);
    }
}
