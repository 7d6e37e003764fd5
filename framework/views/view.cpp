/*
 * Gives every view its geometry, output, colours, cursor, state, event plumbing and the shared
 * command set. Draw output goes through WriteCells, which clips to the view, to WriteUp, which
 * climbs the owner chain: each group clips to its Clip, drops cells hidden by visible subviews in
 * front, gives shadowed cells ShadowAttr and passes the remaining runs on in its own coordinates
 * until the root writes them into TScreen::Buffer. MapColor climbs the same chain through each
 * palette, and ResetCursor tests the cursor cell against the same coverage. Redrawing what a view
 * leaves bare narrows the owner's Clip, has the owner redraw from the view behind, then resets
 * Clip to the owner's extent.
 */
#include "framework/views/view.h"

#include <algorithm>
#include <climits>

#include "framework/core/screen.h"
#include "framework/views/group.h"

// Starts with every command enabled except the five listed.
TCommandSet TView::CurCommandSet = [] {
    TCommandSet s;
    s.EnableAll();
    s.DisableCmd(TCommandSet{cmZoom, cmClose, cmResize, cmNext, cmPrev});
    return s;
}();
bool TView::CommandSetChanged = false;
uint8_t TView::ErrorAttr = 0xCF;
TPoint TView::ShadowSize = {2, 1};
uint8_t TView::ShadowAttr = 0x08;
bool TView::ShowMarkers = false;
TView* TView::TheTopView = nullptr;

namespace {
// Clamps v into lo .. hi: Range(120, 0, 80) is 80.
int Range(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// Marks which cells of row y, columns [x1, x2) of group g are hidden by the visible
// views in front of `behind` (covered = 1) or lie in their shadow (shadowed = 2).
void MarkCoverage(const TGroup* g, const TView* behind, int y, int x1, int x2, uint8_t* flags)
{
    // Walks from the frontmost view back to `behind`, so only views in front of it can cover or
    // shade it; hidden views are skipped.
    for (TView* p = g->First(); p != nullptr && p != behind; p = p->Next) {
        if ((p->State & sfVisible) == 0) continue;
        const TRect r = p->GetBounds();
        if (y >= r.A.Y && y < r.B.Y) {
            for (int x = std::max(x1, r.A.X); x < std::min(x2, r.B.X); ++x) flags[x - x1] = 1;
        }
        if ((p->State & sfShadow) != 0 && y >= r.A.Y + TView::ShadowSize.Y &&
            y < r.B.Y + TView::ShadowSize.Y) {
            // On the view's own rows the shadow lies just right of it; on the rows below it starts
            // ShadowSize.X in. With {2, 1} and bounds (10,5)-(20,8), rows 6 and 7 get cells 20 and
            // 21, row 8 cells 12 to 21.
            const int sx1 = y < r.B.Y ? r.B.X : r.A.X + TView::ShadowSize.X;
            const int sx2 = r.B.X + TView::ShadowSize.X;
            for (int x = std::max(x1, sx1); x < std::min(x2, sx2); ++x)
                if (flags[x - x1] == 0) flags[x - x1] = 2;
        }
        // The ring has no end, so the walk stops after the last view.
        if (p->Next == g->First()) break;
    }
}

// Passes row segment [x1, x2) of view v (in v's coordinates) up the owner chain to the
// screen, clipping at each level.
void WriteUp(const TView* v, int y, int x1, int x2, const TScreenCell* cells)
{
    const TGroup* g = v->Owner;
    if (g == nullptr) {
        // Without an owner only the root reaches the screen; any other detached view draws
        // nothing.
        if (v != TScreen::Root) return;
        if (y < 0 || y >= TScreen::Height()) return;
        for (int x = std::max(x1, 0); x < std::min(x2, TScreen::Width()); ++x)
            TScreen::Buffer.At(x, y) = cells[x - x1];
        return;
    }
    // A locked or hidden group lets nothing through.
    if (g->LockFlag != 0 || (g->State & sfVisible) == 0) return;
    const int Y = y + v->Origin.Y;
    int X1 = x1 + v->Origin.X;
    int X2 = x2 + v->Origin.X;
    // The segment, moved into the group's coordinates, is cut to Clip, which is the whole extent
    // except while DrawUnderRect narrows it.
    if (Y < g->Clip.A.Y || Y >= g->Clip.B.Y) return;
    const int cx1 = std::max(X1, g->Clip.A.X);
    const int cx2 = std::min(X2, g->Clip.B.X);
    if (cx1 >= cx2) return;
    cells += cx1 - X1;
    X1 = cx1;
    X2 = cx2;

    uint8_t flags[maxViewWidth] = {};
    MarkCoverage(g, v, Y, X1, X2, flags);
    TScreenCell run[maxViewWidth];
    int x = X1;
    // Splits the segment into runs of uncovered cells and sends each up a level: flags 0,1,1,2,0
    // give runs at 0 and at 3 to 4, cell 3 in ShadowAttr.
    while (x < X2) {
        if (flags[x - X1] == 1) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < X2 && flags[x - X1] != 1) {
            run[x - start] = cells[x - X1];
            if (flags[x - X1] == 2) run[x - start].Attr = TView::ShadowAttr;
            ++x;
        }
        WriteUp(g, Y, start, x, run);
    }
}
}  // namespace

TView::TView(const TRect& bounds)
{
    SetBounds(bounds);
}

// Hidden first so the area it leaves is redrawn.
void TView::ShutDown()
{
    Hide();
    if (Owner != nullptr) Owner->Delete(this);
}

// ShutDown is dispatched virtually here, while the whole object still exists; inside a destructor
// a derived class's override would no longer be reached.
void Destroy(TView* view)
{
    if (view == nullptr) return;
    view->ShutDown();
    delete view;
}

TView::~TView()
{
    // A view destroyed while still owned unlinks itself from the ring.
    if (Owner != nullptr) {
        Hide();
        Owner->Delete(this);
    }
    if (TheTopView == this) TheTopView = nullptr;
}

// --- geometry -----------------------------------------------------------------

TRect TView::GetBounds() const { return TRect(Origin, Origin + Size); }

TRect TView::GetExtent() const { return TRect(0, 0, Size.X, Size.Y); }

// Example: origin (5,2), size 10x4 and owner Clip (0,0)-(12,4) give (0,0)-(7,2).
TRect TView::GetClipRect() const
{
    TRect clip = GetBounds();
    if (Owner != nullptr) clip.Intersect(Owner->Clip);
    clip.Move(-Origin.X, -Origin.Y);
    return clip;
}

void TView::SetBounds(const TRect& bounds)
{
    Origin = bounds.A;
    Size = bounds.B - bounds.A;
}

void TView::ChangeBounds(const TRect& bounds)
{
    SetBounds(bounds);
    DrawView();
}

// Each edge named in GrowMode follows the owner's change d: plainly by adding d, or under
// gfGrowRel in proportion, with s as the owner's size and s - d its old one: s 100, d 20, edge 40
// gives (4000 + 40) / 80 = 50. An old size of 0 leaves the edge alone.
void TView::CalcBounds(TRect& bounds, TPoint delta)
{
    bounds = GetBounds();
    auto grow = [&](int& i, int s, int d) {
        if ((GrowMode & gfGrowRel) == 0) {
            i += d;
        } else if (s - d != 0) {
            i = (i * s + ((s - d) >> 1)) / (s - d);
        }
    };
    int s = Owner != nullptr ? Owner->Size.X : 0;
    if (GrowMode & gfGrowLoX) grow(bounds.A.X, s, delta.X);
    if (GrowMode & gfGrowHiX) grow(bounds.B.X, s, delta.X);
    s = Owner != nullptr ? Owner->Size.Y : 0;
    if (GrowMode & gfGrowLoY) grow(bounds.A.Y, s, delta.Y);
    if (GrowMode & gfGrowHiY) grow(bounds.B.Y, s, delta.Y);
    // Only a size the grow mode changed is held to the limits. A size it leaves alone (a
    // dialog's, the clock's) is kept through a smaller owner, which merely clips the view,
    // so that it is whole again when the owner grows back.
    TPoint min, max;
    SizeLimits(min, max);
    if (bounds.B.X - bounds.A.X != Size.X) bounds.B.X = bounds.A.X + Range(bounds.B.X - bounds.A.X, min.X, max.X);
    if (bounds.B.Y - bounds.A.Y != Size.Y) bounds.B.Y = bounds.A.Y + Range(bounds.B.Y - bounds.A.Y, min.Y, max.Y);
}

void TView::SizeLimits(TPoint& min, TPoint& max)
{
    min = {0, 0};
    if (Owner != nullptr)
        max = Owner->Size;
    else
        max = {INT_MAX / 2, INT_MAX / 2};
}

// The size is clamped first; equal bounds do nothing, otherwise ChangeBounds draws the view at its
// new place.
void TView::Locate(TRect bounds)
{
    TPoint min, max;
    SizeLimits(min, max);
    bounds.B.X = bounds.A.X + Range(bounds.B.X - bounds.A.X, min.X, max.X);
    bounds.B.Y = bounds.A.Y + Range(bounds.B.Y - bounds.A.Y, min.Y, max.Y);
    TRect r = GetBounds();
    if (bounds.Equals(r)) return;
    ChangeBounds(bounds);
    // The old bounds are then redrawn from the views behind; with a shadow the rectangle spans old
    // and new bounds plus the shadow.
    if (Owner != nullptr && (State & sfVisible) != 0) {
        if ((State & sfShadow) != 0) {
            r.Union(bounds);
            r.B += ShadowSize;
        }
        DrawUnderRect(r, nullptr);
    }
}

void TView::MoveTo(int x, int y)
{
    Locate(TRect(x, y, x + Size.X, y + Size.Y));
}

void TView::GrowTo(int x, int y)
{
    Locate(TRect(Origin.X, Origin.Y, Origin.X + x, Origin.Y + y));
}

// This view's own Origin is included, so MakeLocal yields coordinates inside it: a view at (5,2)
// in a group at (10,3) under a root at (0,0) maps global (30,10) to (15,5).
TPoint TView::MakeGlobal(TPoint source) const
{
    for (const TView* p = this; p != nullptr; p = p->Owner) source += p->Origin;
    return source;
}

TPoint TView::MakeLocal(TPoint source) const
{
    for (const TView* p = this; p != nullptr; p = p->Owner) source -= p->Origin;
    return source;
}

bool TView::MouseInView(TPoint mouse) const
{
    return GetExtent().Contains(MakeLocal(mouse));
}

// Unlike MouseInView, a hidden view never contains the mouse.
bool TView::ContainsMouse(const TEvent& event) const
{
    return (State & sfVisible) != 0 && MouseInView(event.Where);
}

void TView::DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize)
{
    // The size is held to minSize .. maxSize, then the origin so at least one cell stays inside
    // limits; each dmLimit flag keeps that whole edge inside instead. With limits (0,0)-(80,25)
    // and width 20, p.X ranges from -19 to 79.
    auto moveGrow = [&](TPoint p, TPoint s) {
        s.X = std::min(std::max(s.X, minSize.X), maxSize.X);
        s.Y = std::min(std::max(s.Y, minSize.Y), maxSize.Y);
        p.X = std::min(std::max(p.X, limits.A.X - s.X + 1), limits.B.X - 1);
        p.Y = std::min(std::max(p.Y, limits.A.Y - s.Y + 1), limits.B.Y - 1);
        if (mode & dmLimitLoX) p.X = std::max(p.X, limits.A.X);
        if (mode & dmLimitLoY) p.Y = std::max(p.Y, limits.A.Y);
        if (mode & dmLimitHiX) p.X = std::min(p.X, limits.B.X - s.X);
        if (mode & dmLimitHiY) p.Y = std::min(p.Y, limits.B.Y - s.Y);
        Locate(TRect(p, p + s));
    };

    const TPoint startOrigin = Origin;
    // While sfDragging is set, GetHelpCtx returns hcDragging.
    SetState(sfDragging, true);
    if (event.What == evMouseDown) {
        if (mode & dmDragMove) {
            // The fixed offset between origin and mouse keeps the grabbed point under the mouse.
            const TPoint d = Origin - event.Where;
            do {
                moveGrow(event.Where + d, Size);
            } while (MouseEvent(event, evMouseMove));
        } else {
            const TPoint d = Size - event.Where;
            do {
                moveGrow(Origin, event.Where + d);
            } while (MouseEvent(event, evMouseMove));
        }
    } else {
        const TRect saveBounds = GetBounds();
        do {
            TPoint p = Origin;
            TPoint s = Size;
            // Each key applies at once; Shift turns arrows from moving to growing, Enter keeps the
            // result and Esc restores the bounds saved at the start.
            KeyEvent(event);
            const bool shift = (event.ShiftState & kbShift) != 0;
            auto change = [&](int dx, int dy) {
                if ((mode & dmDragMove) && !shift) {
                    p.X += dx;
                    p.Y += dy;
                } else if ((mode & dmDragGrow) && shift) {
                    s.X += dx;
                    s.Y += dy;
                }
            };
            switch (event.KeyCode & 0xFF00) {
            case kbLeft: change(-1, 0); break;
            case kbRight: change(1, 0); break;
            case kbUp: change(0, -1); break;
            case kbDown: change(0, 1); break;
            case kbCtrlLeft: change(-8, 0); break;
            case kbCtrlRight: change(8, 0); break;
            case kbHome: p.X = limits.A.X; break;
            case kbEnd: p.X = limits.B.X - s.X; break;
            case kbPgUp: p.Y = limits.A.Y; break;
            case kbPgDn: p.Y = limits.B.Y - s.Y; break;
            default: break;
            }
            moveGrow(p, s);
        } while (event.KeyCode != kbEnter && event.KeyCode != kbEsc);
        if (event.KeyCode == kbEsc) moveGrow(saveBounds.A, saveBounds.B - saveBounds.A);
    }
    // Placed by the user: a later change of the owner's size no longer centres it.
    if (Origin != startOrigin) Options &= static_cast<uint16_t>(~ofCentered);
    SetState(sfDragging, false);
}

// --- drawing ------------------------------------------------------------------

void TView::Draw()
{
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(GetColor(1)), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

void TView::DrawView()
{
    if (Exposed()) {
        Draw();
        DrawCursor();
    }
}

bool TView::Exposed() const
{
    // Needs sfExposed, a non-empty size and a visible owner chain ending at TScreen::Root.
    if ((State & sfExposed) == 0 || Size.X <= 0 || Size.Y <= 0) return false;
    for (const TView* p = this; p != nullptr; p = p->Owner) {
        if ((p->State & sfVisible) == 0) return false;
        if (p->Owner == nullptr && p != TScreen::Root) return false;
    }
    return true;
}

void TView::WriteCells(int x, int y, int count, const TScreenCell* cells)
{
    // Example: x -3, count 10 and Size.X 5 give x1 0 and x2 5, starting three cells into cells.
    if ((State & sfVisible) == 0 || y < 0 || y >= Size.Y) return;
    const int x1 = std::max(x, 0);
    const int x2 = std::min(x + count, Size.X);
    if (x1 >= x2) return;
    WriteUp(this, y, x1, x2, cells + (x1 - x));
}

void TView::WriteBuf(int x, int y, int w, int h, const TScreenCell* buf)
{
    // Steps w cells per row through buf, while WriteLine repeats one buffer on every row.
    for (int row = 0; row < h; ++row) WriteCells(x, y + row, w, buf + static_cast<size_t>(row) * w);
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf)
{
    for (int row = 0; row < h; ++row) WriteCells(x, y + row, w, buf.Data);
}

void TView::WriteChar(int x, int y, uint8_t c, uint8_t color, int count)
{
    if (count <= 0) return;
    TDrawBuffer b;
    b.MoveChar(0, c, MapColor(color), std::min(count, maxViewWidth));
    WriteCells(x, y, std::min(count, maxViewWidth), b.Data);
}

void TView::WriteStr(int x, int y, std::string_view str, uint8_t color)
{
    if (str.empty()) return;
    TDrawBuffer b;
    const int n = b.MoveStr(0, str, MapColor(color));
    WriteCells(x, y, std::min(n, maxViewWidth), b.Data);
}

// --- colours ------------------------------------------------------------------

const TPalette& TView::GetPalette() const
{
    static const TPalette empty;
    return empty;
}

uint8_t TView::MapColor(uint8_t color) const
{
    // Each view with a palette maps the index a level up; views without one pass it through.
    // Colour 0, an index past a palette or a 0 entry give ErrorAttr.
    if (color == 0) return ErrorAttr;
    for (const TView* p = this; p != nullptr; p = p->Owner) {
        const TPalette& pal = p->GetPalette();
        if (pal.empty()) continue;
        if (color > pal.size()) return ErrorAttr;
        color = static_cast<uint8_t>(pal[color - 1]);
        if (color == 0) return ErrorAttr;
    }
    return color;
}

TAttrPair TView::GetColor(uint16_t color) const
{
    // Low and high byte are mapped separately and packed back as a pair.
    TAttrPair result = MapColor(static_cast<uint8_t>(color & 0xFF));
    if ((color >> 8) != 0) result |= static_cast<TAttrPair>(MapColor(static_cast<uint8_t>(color >> 8)) << 8);
    return result;
}

// --- cursor -------------------------------------------------------------------

void TView::SetCursor(int x, int y)
{
    Cursor = {x, y};
    DrawCursor();
}

void TView::ShowCursor() { SetState(sfCursorVis, true); }
void TView::HideCursor() { SetState(sfCursorVis, false); }
void TView::NormalCursor() { SetState(sfCursorIns, false); }
void TView::BlockCursor() { SetState(sfCursorIns, true); }

void TView::DrawCursor()
{
    // Only the focused view places the screen cursor.
    if ((State & sfFocused) != 0) ResetCursor();
}

void TView::ResetCursor()
{
    // Climbs while the cell lies inside each view and no view in front covers it; reaching the
    // root places the screen cursor, shaped by this view's sfCursorIns. Any other exit hides it.
    constexpr uint16_t need = sfVisible | sfCursorVis | sfFocused;
    if ((State & need) == need) {
        const TView* p = this;
        TPoint cur = Cursor;
        while (cur.X >= 0 && cur.X < p->Size.X && cur.Y >= 0 && cur.Y < p->Size.Y) {
            cur += p->Origin;
            const TView* below = p;
            const TGroup* g = p->Owner;
            if (g == nullptr) {
                if (p != TScreen::Root) break;
                TScreen::Cursor.Where = cur;
                TScreen::Cursor.Visible = true;
                TScreen::Cursor.Block = (State & sfCursorIns) != 0;
                return;
            }
            if ((g->State & sfVisible) == 0) break;
            uint8_t flag = 0;
            MarkCoverage(g, below, cur.Y, cur.X, cur.X + 1, &flag);
            if (flag == 1) break;
            p = g;
        }
    }
    TScreen::Cursor.Visible = false;
}

// --- state --------------------------------------------------------------------

void TView::SetState(uint16_t state, bool enable)
{
    // The flag changes first, so the effects below see the new state. Only a single flag matches a
    // case: combined flags, or a view without owner, get no side effects.
    if (enable)
        State |= state;
    else
        State &= static_cast<uint16_t>(~state);
    if (Owner == nullptr) return;
    switch (state) {
    case sfVisible:
        if ((Owner->State & sfExposed) != 0) SetState(sfExposed, enable);
        if (enable)
            DrawShow(nullptr);
        else
            DrawHide(nullptr);
        // Showing or hiding a selectable view can change which subview should be current.
        if ((Options & ofSelectable) != 0) Owner->ResetCurrent();
        break;
    case sfCursorVis:
    case sfCursorIns:
        DrawCursor();
        break;
    case sfShadow:
        DrawUnderView(true, nullptr);
        break;
    case sfFocused:
        ResetCursor();
        Message(Owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
        break;
    default:
        break;
    }
}

void TView::Show()
{
    // Show and Hide act only on a real change.
    if ((State & sfVisible) == 0) SetState(sfVisible, true);
}

void TView::Hide()
{
    if ((State & sfVisible) != 0) SetState(sfVisible, false);
}

void TView::Select()
{
    if ((Options & ofSelectable) == 0) return;
    // ofTopSelect brings the view to the front, which makes it current through ResetCurrent;
    // otherwise it becomes current in place.
    if ((Options & ofTopSelect) != 0)
        MakeFirst();
    else if (Owner != nullptr)
        Owner->SetCurrent(this, NormalSelect);
}

bool TView::Focus()
{
    bool result = true;
    // The owner chain is focused first by recursion, then the current sibling may refuse to let go
    // if it has ofValidate. A selected or modal view succeeds at once.
    if ((State & (sfSelected | sfModal)) == 0 && Owner != nullptr) {
        result = Owner->Focus();
        if (result) {
            TView* cur = Owner->Current;
            if (cur == nullptr || (cur->Options & ofValidate) == 0 || cur->Valid(cmReleasedFocus))
                Select();
            else
                result = false;
        }
    }
    return result;
}

void TView::MakeFirst()
{
    if (Owner != nullptr) PutInFrontOf(Owner->First());
}

void TView::PutInFrontOf(TView* target)
{
    // Nothing happens without an owner, for a target in another group, or when the view already
    // lies just in front of target; nullptr means behind every subview.
    if (Owner == nullptr || target == this || target == NextView() ||
        (target != nullptr && target->Owner != Owner))
        return;
    if ((State & sfVisible) == 0) {
        Owner->RemoveView(this);
        Owner->InsertView(this, target);
        return;
    }
    // Walking back from target reaches the view behind this one only when target is in front;
    // otherwise the view moves back and lastView becomes target.
    TView* lastView = NextView();
    if (lastView != nullptr) {
        TView* p = target;
        while (p != nullptr && p != lastView) p = p->NextView();
        if (p == nullptr) lastView = target;
    }
    // Clearing sfVisible keeps the view out of MarkCoverage and its own output while the owner
    // redraws around it.
    State &= static_cast<uint16_t>(~sfVisible);
    // Moving back, the views it slips behind are redrawn up to target before relinking; moving
    // forward, it draws itself over them afterwards.
    if (lastView == target) DrawHide(lastView);
    Owner->RemoveView(this);
    Owner->InsertView(this, target);
    State |= sfVisible;
    if (lastView != target) DrawShow(lastView);
    if ((Options & ofSelectable) != 0) {
        Owner->ResetCurrent();
        Owner->ResetCursor();
    }
}

TView* TView::NextView() const
{
    // Last is the backmost; its Next would wrap to the front.
    if (Owner == nullptr || this == Owner->Last) return nullptr;
    return Next;
}

TView* TView::Prev() const
{
    // Walks the whole ring, so the cost grows with the number of subviews.
    TView* p = const_cast<TView*>(this);
    while (p->Next != this) p = p->Next;
    return p;
}

TView* TView::PrevView() const
{
    if (Owner == nullptr || this == Owner->First()) return nullptr;
    return Prev();
}

TView* TView::TopView() const
{
    // TheTopView wins when set; otherwise the nearest modal view from this one up, or nullptr.
    if (TheTopView != nullptr) return TheTopView;
    const TView* p = this;
    while (p != nullptr && (p->State & sfModal) == 0) p = p->Owner;
    return const_cast<TView*>(p);
}

// --- events -------------------------------------------------------------------

void TView::HandleEvent(TEvent& event)
{
    if (event.What == evMouseDown && (State & (sfSelected | sfDisabled)) == 0 &&
        (Options & ofSelectable) != 0) {
        // A click on an unselected, enabled, selectable view focuses it and is consumed unless
        // focusing worked and ofFirstClick lets it through.
        if (!Focus() || (Options & ofFirstClick) == 0) ClearEvent(event);
    }
}

void TView::GetEvent(TEvent& event)
{
    if (Owner != nullptr)
        Owner->GetEvent(event);
    else
        event.What = evNothing;
}

void TView::PutEvent(const TEvent& event)
{
    if (Owner != nullptr) Owner->PutEvent(event);
}

void TView::ClearEvent(TEvent& event)
{
    // InfoPtr names the handler; Message returns it.
    event.What = evNothing;
    event.InfoPtr = this;
}

bool TView::EventAvail()
{
    // Peeks by taking an event and putting it back.
    TEvent event;
    GetEvent(event);
    if (event.What != evNothing) PutEvent(event);
    return event.What != evNothing;
}

void TView::KeyEvent(TEvent& event)
{
    // Other events read meanwhile are dropped.
    do {
        GetEvent(event);
    } while (event.What != evKeyDown);
}

bool TView::MouseEvent(TEvent& event, uint16_t mask)
{
    do {
        GetEvent(event);
    } while ((event.What & (mask | evMouseUp)) == 0);
    return event.What != evMouseUp;
}

uint16_t TView::Execute() { return cmCancel; }

void TView::EndModal(uint16_t command)
{
    // Passed to the top view unless this is it.
    TView* p = TopView();
    if (p != nullptr && p != this) p->EndModal(command);
}

bool TView::Valid(uint16_t) { return true; }

uint16_t TView::GetHelpCtx()
{
    if ((State & sfDragging) != 0) return hcDragging;
    return HelpCtx;
}

// --- commands -----------------------------------------------------------------

bool TView::CommandEnabled(uint16_t command) { return command > 255 || CurCommandSet.Has(command); }

void TView::EnableCommands(const TCommandSet& commands)
{
    // CommandSetChanged is set only when a command not yet enabled is switched on.
    TCommandSet added = commands;
    added.DisableCmd(CurCommandSet);
    if (!added.IsEmpty()) CommandSetChanged = true;
    CurCommandSet.EnableCmd(commands);
}

void TView::DisableCommands(const TCommandSet& commands)
{
    // common ends as the given commands that were enabled, so the flag is set only when one is
    // really switched off.
    TCommandSet common = commands;
    TCommandSet outside = commands;
    outside.DisableCmd(CurCommandSet);
    common.DisableCmd(outside);
    if (!common.IsEmpty()) CommandSetChanged = true;
    CurCommandSet.DisableCmd(commands);
}

void TView::EnableCommand(uint16_t command) { EnableCommands(TCommandSet{command}); }
void TView::DisableCommand(uint16_t command) { DisableCommands(TCommandSet{command}); }
void TView::GetCommands(TCommandSet& commands) { commands = CurCommandSet; }

void TView::SetCommands(const TCommandSet& commands)
{
    if (!(CurCommandSet == commands)) CommandSetChanged = true;
    CurCommandSet = commands;
}

void TView::SetCmdState(const TCommandSet& commands, bool enable)
{
    if (enable)
        EnableCommands(commands);
    else
        DisableCommands(commands);
}

// --- data ---------------------------------------------------------------------

size_t TView::DataSize() { return 0; }
void TView::GetData(void*) {}
void TView::SetData(const void*) {}

// --- redrawing what lies under a view -------------------------------------------

void TView::DrawHide(TView* lastView)
{
    // The cursor is reset before the bare area, shadow included, is redrawn.
    DrawCursor();
    DrawUnderView((State & sfShadow) != 0, lastView);
}

void TView::DrawShow(TView* lastView)
{
    // The shadow falls on views behind, so they are redrawn after the view.
    DrawView();
    if ((State & sfShadow) != 0) DrawUnderView(true, lastView);
}

void TView::DrawUnderRect(TRect& r, TView* lastView)
{
    // r is in the owner's coordinates; afterwards Clip becomes the owner's whole extent, not what
    // it was before.
    if (Owner == nullptr) return;
    Owner->Clip.Intersect(r);
    Owner->DrawSubViews(NextView(), lastView);
    Owner->Clip = Owner->GetExtent();
}

void TView::DrawUnderView(bool doShadow, TView* lastView)
{
    TRect r = GetBounds();
    if (doShadow) r.B += ShadowSize;
    DrawUnderRect(r, lastView);
}

void* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr)
{
    // Returns the handler that cleared the event, or nullptr when none did or there is no
    // receiver.
    if (receiver == nullptr) return nullptr;
    TEvent event = TEvent::Message(what, command, infoPtr);
    receiver->HandleEvent(event);
    return event.What == evNothing ? event.InfoPtr : nullptr;
}
