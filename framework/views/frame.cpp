/*
 * Draws a window's border one row at a time. FrameLine builds a mask of line directions per
 * column, merges in the lines around framed sibling views, and maps the mask to characters. Draw
 * picks colours and line style from the dragging and active states, then places the title, number
 * and icons into the top row and the resize corner into the bottom row. HandleEvent turns a mouse
 * press on these places into close, zoom, move or resize, and TrackIcon shows an icon pressed
 * while the button is held; HandleEvent's click areas match the columns Draw uses.
 */
#include "framework/views/frame.h"
#include "framework/views/group.h"

#include <algorithm>
#include <string>

#include "framework/views/window.h"

namespace {
// Line pieces by direction bits: 1 up, 2 right, 4 down, 8 left; 16 selects double lines.
// Where a single line meets a double frame, code page 850 has no mixed junction (those
// bytes are letters there), so the double junction stands in.
constexpr uint8_t kFrameChars[32] = {
    ' ', ' ', ' ', 0xC0, ' ', 0xB3, 0xDA, 0xC3, ' ', 0xD9, 0xC4, 0xC1, 0xBF, 0xB4, 0xC2, 0xC5,
    ' ', ' ', ' ', 0xC8, ' ', 0xBA, 0xC9, 0xCC, ' ', 0xBC, 0xCD, 0xCA, 0xBB, 0xB9, 0xCB, ' '};
// Left, middle and right pieces of the top, middle and bottom lines, passive then active.
constexpr uint8_t kInitFrame[18] = {0x06, 0x0A, 0x0C, 0x05, 0x00, 0x05, 0x03, 0x0A, 0x09,
                                    0x16, 0x1A, 0x1C, 0x15, 0x00, 0x15, 0x13, 0x1A, 0x19};
}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds)
{
    GrowMode = gfGrowHiX | gfGrowHiY;
    EventMask |= evBroadcast;
}

const TPalette& TFrame::GetPalette() const
{
    // Entries: passive frame, passive title, active frame, active title, icons.
    static const TPalette palette = MakePalette({1, 1, 2, 2, 3});
    return palette;
}

// n picks the row's three pieces in kInitFrame: 0 top, 3 middle, 6 bottom, plus 9 for the active,
// double-line set.
void TFrame::FrameLine(TDrawBuffer& b, int y, int n, uint8_t color)
{
    uint8_t mask[maxViewWidth];
    // Limited to maxViewWidth so the mask never overruns its array.
    const int w = std::min(Size.X, maxViewWidth);
    // A frame without width leaves b unchanged.
    if (w <= 0) return;
    mask[0] = kInitFrame[n];
    for (int i = 1; i + 1 < w; ++i) mask[i] = kInitFrame[n + 1];
    mask[w - 1] = kInitFrame[n + 2];
    if (Owner != nullptr) {
        // Only siblings before this frame in the owner's list are joined into its lines.
        for (TView* v = Owner->First(); v != nullptr && v != this; v = v->Next) {
            if ((v->Options & ofFramed) == 0 || (v->State & sfVisible) == 0) continue;
            uint16_t m = 0;
            // m holds the bits for the two end cells in its low byte; the high byte XORed with it
            // gives the far end, and the high byte alone fills the cells between. For the row
            // above the view, 0x0A06 puts right and down at start - 1, down and left at end, and
            // left and right between: a top edge one cell outside the view.
            if (y < v->Origin.Y) {
                if (y == v->Origin.Y - 1) m = 0x0A06;
            } else if (y < v->Origin.Y + v->Size.Y) {
                // Rows beside the view only get vertical bits at both ends and no fill.
                m = 0x0005;
            } else if (y == v->Origin.Y + v->Size.Y) {
                // The row below mirrors the top edge: up and right, then up and left.
                m = 0x0A03;
            }
            if (m == 0) continue;
            // Ends are clamped to the border columns 0 and w - 1, so a sibling touching the border
            // makes a junction there.
            const int start = std::max(v->Origin.X, 1);
            const int end = std::min(v->Origin.X + v->Size.X, w - 1);
            if (start >= end) continue;
            const uint8_t lo = static_cast<uint8_t>(m & 0xFF);
            const uint8_t hi = static_cast<uint8_t>(m >> 8);
            mask[start - 1] |= lo;
            mask[end] |= lo ^ hi;
            if (lo != 0)
                for (int i = start; i < end; ++i) mask[i] |= hi;
        }
    }
    for (int i = 0; i < w; ++i) {
        // Masking to 5 bits keeps the double-line bit from kInitFrame together with any single
        // bits added.
        b.Data[i].Char = kFrameChars[mask[i] & 0x1F];
        b.Data[i].Attr = color;
    }
}

void TFrame::Draw()
{
    auto* window = dynamic_cast<TWindow*>(Owner);
    // Without a window owner there are no flags, number or title, so only the plain border is
    // drawn.
    const uint8_t flags = window != nullptr ? window->Flags : 0;
    const int number = window != nullptr ? window->Number : wnNoNumber;
    uint16_t cFrame, cTitle;
    int f;
    // Each colour word holds two palette indexes, one per byte. Dragging uses the icon colour for
    // everything, and only the active state selects the double lines (f = 9).
    if ((State & sfDragging) != 0) {
        cFrame = 0x0505;
        cTitle = 0x0005;
        f = 0;
    } else if ((State & sfActive) == 0) {
        cFrame = 0x0101;
        cTitle = 0x0002;
        f = 0;
    } else {
        cFrame = 0x0503;
        cTitle = 0x0004;
        f = 9;
    }
    // Lines use only the low byte (the cast to uint8_t below), while MoveCStr receives both bytes.
    cFrame = GetColor(cFrame);
    cTitle = GetColor(cTitle);
    const int width = Size.X;
    TDrawBuffer b;
    FrameLine(b, 0, f, static_cast<uint8_t>(cFrame));
    // The title, centred, at most width - 10 long; a window's number has the first claim
    // on its place: the title ends (with its blank) before it wherever at least one
    // character of the title still fits.
    int room = width - 10;
    // Only numbers below 10 are shown, as one digit.
    bool showNumber = number != wnNoNumber && number < 10;
    // With a zoom icon at width - 5 to width - 3, the number moves left of it.
    const int numberAt = width - ((flags & wfZoom) != 0 ? 7 : 3);
    if (showNumber) {
        // Shrinks the title room until its trailing blank ends before the number. For width 30
        // with zoom, numberAt is 23 and room 20 shrinks to 15: a title of 15 starts at 7, its
        // blank is at 22 and the number at 23.
        int fit = room;
        while (fit > 0 && (width - fit) / 2 + fit + 1 > numberAt) --fit;
        if (fit >= 1) room = fit;
        else showNumber = false;
    }
    std::string title = window != nullptr ? window->GetTitle(room) : std::string();
    if (!title.empty()) {
        int len = static_cast<int>(title.size());
        if (len > room) len = room;
        // room is negative for frames narrower than 10, so only the two blanks are written.
        if (len < 0) len = 0;
        const int i = (width - len) >> 1;
        // A blank before and after the title separates it from the line.
        b.MoveChar(i - 1, ' ', static_cast<uint8_t>(cTitle), 1);
        b.MoveBytes(i, reinterpret_cast<const uint8_t*>(title.data()), static_cast<uint8_t>(cTitle), len);
        b.MoveChar(i + len, ' ', static_cast<uint8_t>(cTitle), 1);
    }
    // The check on numberAt keeps very narrow frames from writing before column 0.
    if (showNumber && numberAt >= 0) b.PutChar(numberAt, static_cast<uint8_t>('0' + number));
    if ((State & sfActive) != 0) {
        // The close icon takes columns 2 to 4, which HandleEvent tests; its middle character
        // changes while fmCloseClicked is set.
        if ((flags & wfClose) != 0)
            b.MoveCStr(2, (FrameMode & fmCloseClicked) == 0 ? "[~\xFE~]" : "[~\x0F~]", cFrame);
        if ((flags & wfZoom) != 0) {
            // The middle character at width - 4 shows a pressed mark while fmZoomClicked is set,
            // or another mark when the owner already has its maximum size.
            b.MoveCStr(width - 5, "[~\x18~]", cFrame);
            TPoint min, max;
            // Owner is present here because wfZoom only comes from a window owner.
            Owner->SizeLimits(min, max);
            if ((FrameMode & fmZoomClicked) != 0)
                b.PutChar(width - 4, 0x0F);
            else if (Owner->Size == max)
                b.PutChar(width - 4, 0x12);
        }
    }
    WriteLine(0, 0, Size.X, 1, b);
    // The middle rows are 1 to Size.Y - 2; a frame of one row gets only its top row.
    for (int i = 1; i <= Size.Y - 2; ++i) {
        FrameLine(b, i, f + 3, static_cast<uint8_t>(cFrame));
        WriteLine(0, i, Size.X, 1, b);
    }
    if (Size.Y > 1) {
        FrameLine(b, Size.Y - 1, f + 6, static_cast<uint8_t>(cFrame));
        // The resize mark takes the last two columns, the area HandleEvent tests for growing.
        if ((State & sfActive) != 0 && (flags & wfGrow) != 0) b.MoveCStr(width - 2, "~\xC4\xD9~", cFrame);
        WriteLine(0, Size.Y - 1, Size.X, 1, b);
    }
}

void TFrame::DragWindow(TEvent& event, uint8_t mode)
{
    if (Owner == nullptr || Owner->Owner == nullptr) return;
    // The window is moved within its own owner's extent and kept within its size limits.
    const TRect limits = Owner->Owner->GetExtent();
    TPoint min, max;
    Owner->SizeLimits(min, max);
    Owner->DragView(event, static_cast<uint8_t>(Owner->DragMode | mode), limits, min, max);
    ClearEvent(event);
}

bool TFrame::TrackIcon(TEvent& event, int x1, int x2, uint8_t mode)
{
    TPoint mouse;
    do {
        mouse = MakeLocal(event.Where);
        // The icon looks pressed only while the mouse is over it on the top row; each move redraws
        // it.
        FrameMode = (mouse.X >= x1 && mouse.X <= x2 && mouse.Y == 0) ? mode : 0;
        DrawView();
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    FrameMode = 0;
    mouse = MakeLocal(event.Where);
    // The outcome depends only on where the button was let go.
    return mouse.X >= x1 && mouse.X <= x2 && mouse.Y == 0;
}

void TFrame::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What != evMouseDown) return;
    auto* window = dynamic_cast<TWindow*>(Owner);
    // Clicks are only acted on when the owner is a window.
    if (window == nullptr) return;
    const TPoint mouse = MakeLocal(event.Where);
    const bool active = (State & sfActive) != 0;
    if (mouse.Y == 0) {
        // Close and zoom icons work only on the active window.
        if ((window->Flags & wfClose) != 0 && active && mouse.X >= 2 && mouse.X <= 4) {
            // The close command is addressed to the owner and posted, not executed here.
            if (TrackIcon(event, 2, 4, fmCloseClicked)) {
                TEvent close = TEvent::Message(evCommand, cmClose, Owner);
                PutEvent(close);
            }
            ClearEvent(event);
            DrawView();
        } else if ((window->Flags & wfZoom) != 0 && active &&
                   (event.Double || (mouse.X >= Size.X - 5 && mouse.X <= Size.X - 3))) {
            // A double click anywhere on the top row zooms without tracking.
            bool zoom = event.Double;
            if (!event.Double) zoom = TrackIcon(event, Size.X - 5, Size.X - 3, fmZoomClicked);
            if (zoom) {
                TEvent z = TEvent::Message(evCommand, cmZoom, Owner);
                PutEvent(z);
            }
            ClearEvent(event);
            DrawView();
        } else if ((window->Flags & wfMove) != 0) {
            // A press on the rest of the top row drags the window when it can be moved.
            DragWindow(event, dmDragMove);
        }
    } else if (active && mouse.X >= Size.X - 2 && mouse.Y >= Size.Y - 1) {
        // The resize corner is the last two columns of the bottom row.
        if ((window->Flags & wfGrow) != 0) DragWindow(event, dmDragGrow);
    }
}

void TFrame::SetState(uint16_t state, bool enable)
{
    TView::SetState(state, enable);
    // Both states change the colours and line style, so the frame redraws.
    if ((state & (sfActive | sfDragging)) != 0) DrawView();
}
