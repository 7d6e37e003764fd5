/*
 * Draws the bottom line from the status definition chosen by the current help context, and turns a
 * mouse click on an item or a key an item binds into that item's command. FindItems picks the
 * definition whenever Update sees the top view's help context change, and Items hands its items to
 * drawing, hit testing and key handling, which must share one layout. A note set by the
 * cmCharRefused broadcast replaces the items until a click or a key with a scan code clears it.
 */
#include "framework/menus/status_line.h"

#include <algorithm>
#include <cstdio>

#include "framework/views/group.h"

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs) : TView(bounds), Defs(std::move(defs))
{
    Options |= ofPreProcess;
    EventMask |= evBroadcast;
    // The line moves with the owner's bottom edge and stretches with its width.
    GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    FindItems();
}

const TPalette& TStatusLine::GetPalette() const
{
    static const TPalette palette = MakePalette({2, 3, 4, 5, 6, 7});
    return palette;
}

const std::vector<TStatusItem>& TStatusLine::Items() const
{
    static const std::vector<TStatusItem> none;
    return ActiveDef >= 0 ? Defs[ActiveDef].Items : none;
}

// The first definition whose range holds HelpCtx wins: with ranges 0..9 and 0..0xFFFF, context 5
// takes the first. With no match Items is empty.
void TStatusLine::FindItems()
{
    ActiveDef = -1;
    for (size_t i = 0; i < Defs.size(); ++i) {
        if (HelpCtx >= Defs[i].Min && HelpCtx <= Defs[i].Max) {
            ActiveDef = static_cast<int>(i);
            return;
        }
    }
}

void TStatusLine::Draw() { DrawSelect(nullptr); }

void TStatusLine::DrawSelect(const TStatusItem* selected)
{
    // Each pair joins two palette entries: 0x0301 is normal text with shortcut, 0x0604 selected
    // with selected shortcut.
    const TAttrPair cNormal = GetColor(0x0301);
    const TAttrPair cSelect = GetColor(0x0604);
    const TAttrPair cNormDisabled = GetColor(0x0202);
    const TAttrPair cSelDisabled = GetColor(0x0505);
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(cNormal), Size.X);
    if (!note_.empty()) {
        // A note takes the whole line for the moment it stands.
        b.MoveStr(1, note_.substr(0, static_cast<size_t>(std::max(0, Size.X - 1))), static_cast<uint8_t>(cNormal));
        WriteLine(0, 0, Size.X, 1, b);
        return;
    }
    // Each item takes CStrLen + 2 cells: a space, the text, a space. One that does not fit is
    // skipped, but i still advances, so every later item is skipped too: width 20, i 12, length 8
    // gives 20 < 20, false.
    int i = 0;
    for (const TStatusItem& item : Items()) {
        if (item.Text.empty()) continue;
        const int l = CStrLen(item.Text);
        if (i + l < Size.X) {
            TAttrPair color;
            if (CommandEnabled(item.Command))
                color = &item == selected ? cSelect : cNormal;
            else
                color = &item == selected ? cSelDisabled : cNormDisabled;
            b.MoveChar(i, ' ', static_cast<uint8_t>(color), 1);
            b.MoveCStr(i + 1, item.Text, color);
            b.MoveChar(i + l + 1, ' ', static_cast<uint8_t>(color), 1);
        }
        i += l + 2;
    }
    // The hint needs at least two free cells: one cell for 0xB3, one gap, and it is then cut at
    // the right edge.
    if (i < Size.X - 2) {
        std::string hint = Hint(HelpCtx);
        if (!hint.empty()) {
            b.MoveChar(i, 0xB3, static_cast<uint8_t>(cNormal), 1);
            i += 2;
            if (i + static_cast<int>(hint.size()) > Size.X) hint.resize(static_cast<size_t>(Size.X - i));
            b.MoveStr(i, hint, static_cast<uint8_t>(cNormal));
        }
    }
    WriteLine(0, 0, Size.X, 1, b);
}

const TStatusItem* TStatusLine::ItemAt(TPoint mouse) const
{
    // Hit testing repeats the spacing of DrawSelect, on row 0 only.
    if (mouse.Y != 0) return nullptr;
    int i = 0;
    for (const TStatusItem& item : Items()) {
        if (item.Text.empty()) continue;
        const int k = i + CStrLen(item.Text) + 2;
        if (mouse.X >= i && mouse.X < k) return &item;
        i = k;
    }
    return nullptr;
}

void TStatusLine::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    switch (event.What) {
    case evMouseDown: {
        // Clearing the note first makes ItemAt test the items that are actually drawn.
        if (!note_.empty()) {  // the items come back first, under the mouse
            note_.clear();
            DrawView();
        }
        const TStatusItem* t = nullptr;
        bool first = true;
        // Tracks the mouse until the button is released and redraws only when the item under it
        // changes. The command goes out only if the release lands on an enabled item.
        do {
            const TStatusItem* now = ItemAt(MakeLocal(event.Where));
            if (first || now != t) {
                t = now;
                DrawSelect(t);
                first = false;
            }
        } while (MouseEvent(event, evMouseMove));
        if (t != nullptr && CommandEnabled(t->Command)) {
            TEvent command = TEvent::Message(evCommand, t->Command);
            PutEvent(command);
        }
        ClearEvent(event);
        DrawView();
        break;
    }
    case evKeyDown:
        // Keys without a scan code, with a zero high byte, leave the note in place.
        if (!note_.empty() && (event.KeyCode >> 8) != 0) {
            note_.clear();
            DrawView();
        }
        for (const TStatusItem& item : Items()) {
            if (event.KeyCode == item.KeyCode && CommandEnabled(item.Command)) {
                // The event becomes the command in place, so the owner routes it further.
                event = TEvent::Message(evCommand, item.Command);
                return;
            }
        }
        break;
    case evBroadcast:
        // Enabled commands decide the colours, so a changed command set needs a redraw.
        if (event.Command == cmCommandSetChanged) DrawView();
        if (event.Command == cmCharRefused) {
            // snprintf cuts an over-long note to the 63 characters that fit.
            char text[64];
            std::snprintf(text, sizeof text, "Zeichen U+%04X kann nicht dargestellt werden",
                          static_cast<unsigned>(event.InfoLong));
            note_ = text;
            DrawView();
        }
        break;
    default:
        break;
    }
}

std::string TStatusLine::Hint(uint16_t) { return std::string(); }

void TStatusLine::Update()
{
    TView* p = TopView();
    const uint16_t h = p != nullptr ? p->GetHelpCtx() : hcNoContext;
    // Redraws only when the context changes; with no top view the context is hcNoContext.
    if (HelpCtx != h) {
        HelpCtx = h;
        FindItems();
        DrawView();
    }
}
