#include "framework/views/scroll_bar.h"

#include <algorithm>

#include "framework/views/group.h"

namespace {
constexpr TScrollChars kVChars = {0x1E, 0x1F, 0xB1, 0xFE, 0xB2};
constexpr TScrollChars kHChars = {0x11, 0x10, 0xB1, 0xFE, 0xB2};
}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds)
{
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
        if (Max == Min) {
            put(1, Chars[4], 1, s - 1);
        } else {
            put(1, Chars[2], 1, s - 1);
            put(pos, Chars[3], 3, 1);
        }
        put(s, Chars[1], 2, 1);
        if (vertical)
            WriteBuf(0, first, 1, std::min(count, Size.Y - first), b);
        else
            WriteBuf(first, 0, std::min(count, Size.X - first), Size.Y, b);
    }
}

int TScrollBar::GetPos() const
{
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
    const int step = (part & 2) == 0 ? ArStep : PgStep;
    return (part & 1) == 0 ? -step : step;
}

void TScrollBar::SetParams(int value, int min, int max, int pgStep, int arStep)
{
    if (max < min) max = min;
    if (value < min) value = min;
    if (value > max) value = max;
    const int sValue = Value;
    if (sValue != value || Min != min || Max != max) {
        Value = value;
        Min = min;
        Max = max;
        DrawView();
        if (sValue != value) ScrollDraw();
    }
    PgStep = pgStep;
    ArStep = arStep;
}

void TScrollBar::SetRange(int min, int max) { SetParams(Value, min, max, PgStep, ArStep); }
void TScrollBar::SetStep(int pgStep, int arStep) { SetParams(Value, Min, Max, pgStep, arStep); }
void TScrollBar::SetValue(int value) { SetParams(value, Min, Max, PgStep, ArStep); }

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
        Clicked();
        TPoint mouse = MakeLocal(event.Where);
        TRect extent = GetExtent();
        extent.Grow(1, 1);
        int p = GetPos();
        int s = GetSize() - 1;
        auto partCode = [&]() {
            int part = -1;
            if (extent.Contains(mouse)) {
                const int mark = Size.X == 1 ? mouse.Y : mouse.X;
                if (mark == p) {
                    part = sbIndicator;
                } else {
                    if (mark < 1)
                        part = sbLeftArrow;
                    else if (mark < p)
                        part = sbPageLeft;
                    else if (mark < s)
                        part = sbPageRight;
                    else
                        part = sbRightArrow;
                    if (Size.X == 1) part += 4;
                }
            }
            return part;
        };
        const int clickPart = partCode();
        if (clickPart != sbIndicator) {
            do {
                mouse = MakeLocal(event.Where);
                if (partCode() == clickPart) SetValue(Value + ScrollStep(clickPart));
            } while (MouseEvent(event, evMouseAuto));
        } else {
            bool tracking = false;
            do {
                mouse = MakeLocal(event.Where);
                tracking = extent.Contains(mouse);
                int i;
                if (tracking) {
                    i = Size.X == 1 ? mouse.Y : mouse.X;
                    if (i <= 0) i = 1;
                    if (i >= s) i = s - 1;
                } else {
                    i = GetPos();
                }
                if (i != p) {
                    DrawPos(i);
                    p = i;
                }
            } while (MouseEvent(event, evMouseMove));
            if (tracking && s > 2) {
                s -= 2;
                SetValue(static_cast<int>((static_cast<long long>(p - 1) * (Max - Min) + (s >> 1)) / s) + Min);
            }
        }
        ClearEvent(event);
    } else if (event.What == evKeyDown && (State & sfVisible) != 0) {
        int clickPart = sbIndicator;
        int i = Value;
        const uint16_t key = CtrlToArrow(event.KeyCode);
        if (Size.Y == 1) {
            switch (key) {
            case kbLeft: clickPart = sbLeftArrow; break;
            case kbRight: clickPart = sbRightArrow; break;
            case kbCtrlLeft: clickPart = sbPageLeft; break;
            case kbCtrlRight: clickPart = sbPageRight; break;
            case kbHome: i = Min; break;
            case kbEnd: i = Max; break;
            default: return;
            }
        } else {
            switch (key) {
            case kbUp: clickPart = sbUpArrow; break;
            case kbDown: clickPart = sbDownArrow; break;
            case kbPgUp: clickPart = sbPageUp; break;
            case kbPgDn: clickPart = sbPageDown; break;
            case kbCtrlPgUp: i = Min; break;
            case kbCtrlPgDn: i = Max; break;
            default: return;
            }
        }
        Clicked();
        if (clickPart != sbIndicator) i = Value + ScrollStep(clickPart);
        SetValue(i);
        ClearEvent(event);
    }
}
