/*
 * Arranges the desktop's visible tileable windows inside a given rectangle. Cascade gives each one
 * the rectangle shifted by one more cell down and right, while Tile splits it into a grid of
 * nearly equal columns and rows. Both count the windows first, report a misfit through TileError,
 * and move the windows between Lock and Unlock so the desktop redraws once at the end.
 */
#include "framework/views/desktop.h"

#include "framework/views/background.h"

uint8_t TDeskTop::DefaultBkgrnd = 0xB0;

namespace {
// A window takes part only when it is both tileable and visible.
bool Tileable(const TView* p) { return (p->Options & ofTileable) != 0 && (p->State & sfVisible) != 0; }

// Integer square root rounded down: for x = 10, i grows to 4 (16 > 10) and 3 is returned.
int ISqr(int x)
{
    int i = 0;
    do {
        ++i;
    } while (i * i <= x);
    return i - 1;
}

// Splits n into two near-equal factors, the larger one being i. For n = 6, i = 2 becomes 3, so
// with favorY x = 2 and y = 3. For n = 5 no divisor fits and i stays 2, giving 2 and 2, with one
// cell left over.
void MostEqualDivisors(int n, int& x, int& y, bool favorY)
{
    int i = ISqr(n);
    // Takes i + 1 when that divides n and i does not.
    if (n % i != 0 && n % (i + 1) == 0) ++i;
    // Makes i the larger factor, also when n is prime: for n = 3, i = 1 becomes 3.
    if (i < n / i) i = n / i;
    if (favorY) {
        x = n / i;
        y = i;
    } else {
        y = n / i;
        x = i;
    }
}

int DividerLoc(int lo, int hi, int num, int pos)
{
    // Splits lo..hi into num equal parts and returns the start of part pos. Neighbouring tiles
    // share their dividers, so they leave no gap. For 0..80 in 3 parts the dividers are 26 and 53.
    // long long keeps the product from overflowing.
    return static_cast<int>(static_cast<long long>(hi - lo) * pos / num) + lo;
}
}  // namespace

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds)
{
    GrowMode = gfGrowHiX | gfGrowHiY;
    InitBackground();
    // Insert places every later view ahead of the background in the list.
    if (Background != nullptr) Insert(Background);
}

void TDeskTop::InitBackground() { Background = new TBackground(GetExtent(), DefaultBkgrnd); }

// The minimum size of the last tileable view is checked against r narrowed by the number of
// windows.
void TDeskTop::Cascade(const TRect& r)
{
    int cascadeNum = 0;
    TView* lastView = nullptr;
    FirstThat([&](TView* p) {
        if (Tileable(p)) {
            ++cascadeNum;
            lastView = p;
        }
        return false;
    });
    if (cascadeNum == 0) return;
    TPoint min, max;
    lastView->SizeLimits(min, max);
    if (min.X > r.Width() - cascadeNum || min.Y > r.Height() - cascadeNum) {
        TileError();
        return;
    }
    // The first window visited gets the largest offset, count - 1, and the last one gets 0: with
    // three windows the offsets are 2, 1, 0.
    --cascadeNum;
    Lock();
    ForEach([&](TView* p) {
        if (Tileable(p) && cascadeNum >= 0) {
            TRect nr = r;
            nr.A.X += cascadeNum;
            nr.A.Y += cascadeNum;
            p->Locate(nr);
            --cascadeNum;
        }
    });
    Unlock();
}

void TDeskTop::Tile(const TRect& r)
{
    int numTileable = 0;
    FirstThat([&](TView* p) {
        if (Tileable(p)) ++numTileable;
        return false;
    });
    // Nothing to tile also means nothing is reported.
    if (numTileable == 0) return;
    int numCols = 0, numRows = 0;
    // With TileColumnsFirst false the larger factor becomes the rows: 6 windows give 2 columns of
    // 3.
    MostEqualDivisors(numTileable, numCols, numRows, !TileColumnsFirst);
    // Every column and row must get at least one cell.
    if (r.Width() / numCols == 0 || r.Height() / numRows == 0) {
        TileError();
        return;
    }
    // The last leftOver columns take one row more. For 5 windows in 2 columns of 2 rows, d = 2:
    // positions 0 and 1 fill column 0 and positions 2 to 4 fill column 1 in 3 rows.
    const int leftOver = numTileable % numCols;
    // Positions are handed out from the highest down in ForEach's order.
    int tileNum = numTileable - 1;
    auto calcTileRect = [&](int pos) {
        TRect nr;
        const int d = (numCols - leftOver) * numRows;
        int x, y;
        if (pos < d) {
            x = pos / numRows;
            y = pos % numRows;
        } else {
            x = (pos - d) / (numRows + 1) + (numCols - leftOver);
            y = (pos - d) % (numRows + 1);
        }
        nr.A.X = DividerLoc(r.A.X, r.B.X, numCols, x);
        nr.B.X = DividerLoc(r.A.X, r.B.X, numCols, x + 1);
        if (pos >= d) {
            nr.A.Y = DividerLoc(r.A.Y, r.B.Y, numRows + 1, y);
            nr.B.Y = DividerLoc(r.A.Y, r.B.Y, numRows + 1, y + 1);
        } else {
            nr.A.Y = DividerLoc(r.A.Y, r.B.Y, numRows, y);
            nr.B.Y = DividerLoc(r.A.Y, r.B.Y, numRows, y + 1);
        }
        return nr;
    };
    Lock();
    ForEach([&](TView* p) {
        if (Tileable(p)) {
            p->Locate(calcTileRect(tileNum));
            --tileNum;
        }
    });
    Unlock();
}

// Does nothing here; a derived desktop can override it to report that the windows do not fit.
void TDeskTop::TileError() {}

void TDeskTop::HandleEvent(TEvent& event)
{
    TGroup::HandleEvent(event);
    // Only commands are handled here, after the group has passed the event to its views.
    if (event.What != evCommand) return;
    switch (event.Command) {
    case cmNext:
        FocusNext(false);
        break;
    case cmPrev:
        // cmPrev acts only when the current view agrees to lose the focus.
        if (Valid(cmReleasedFocus) && Current != nullptr) Current->PutInFrontOf(Background);
        break;
    default:
        // Other commands return uncleared, so they keep travelling.
        return;
    }
    ClearEvent(event);
}
