/*
 * Shows the character codes as a grid of Columns by Rows cells, the cell at column x and row y
 * holding code Columns * y + x, with a block cursor over it. Keys and mouse both move the cursor
 * in HandleEvent and then call ReportCode, which sends the code under the cursor to the owner as a
 * cmCharFocused broadcast so the owner's other views can follow it.
 */
#include "tools/char_grid.h"

#include "framework/views/group.h"

TCharGrid::TCharGrid(const TRect& bounds) : TView(bounds)
{
    Options |= ofSelectable | ofFramed;
    BlockCursor();
    ShowCursor();
}

void TCharGrid::Draw()
{
    // Each row is first filled with blanks in colour 6, and PutChar then sets only characters, so
    // columns past Columns stay blank; row 2, column 1 holds code 65.
    const uint8_t color = static_cast<uint8_t>(GetColor(6));
    for (int y = 0; y < Size.Y; ++y) {
        TDrawBuffer b;
        b.MoveChar(0, ' ', color, Size.X);
        for (int x = 0; x < Columns && x < Size.X; ++x) b.PutChar(x, static_cast<uint8_t>(Columns * y + x));
        WriteLine(0, y, Size.X, 1, b);
    }
    ShowCursor();
}

bool TCharGrid::HandleKey(uint16_t keyCode)
{
    switch (keyCode) {
    case kbHome: SetCursor(0, 0); break;
    // The last cell, column 31 and row 7, holds code 255.
    case kbEnd: SetCursor(Columns - 1, Rows - 1); break;
    case kbUp:
        if (Cursor.Y > 0) SetCursor(Cursor.X, Cursor.Y - 1);
        break;
    case kbDown:
        if (Cursor.Y < Rows - 1) SetCursor(Cursor.X, Cursor.Y + 1);
        break;
    case kbLeft:
        if (Cursor.X > 0) SetCursor(Cursor.X - 1, Cursor.Y);
        break;
    case kbRight:
        if (Cursor.X < Columns - 1) SetCursor(Cursor.X + 1, Cursor.Y);
        break;
    default: {
        // The typed character's cell. A key without a character (F5, F6, an Alt key) is
        // the program's, not a code: the cursor and the report line stay.
        const int code = keyCode & 0xFF;
        if (code == 0) return false;
        // The typed code picks its cell with the same formula Draw uses: 'A' (65) lands on column
        // 1, row 2.
        SetCursor(code % Columns, code / Columns);
        break;
    }
    }
    return true;
}

void TCharGrid::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What == evMouseDown) {
        // While the button is held, each mouse event inside the view moves the cursor and reports,
        // and events outside are skipped; the event is cleared once the loop ends.
        do {
            if (MouseInView(event.Where)) {
                const TPoint p = MakeLocal(event.Where);
                SetCursor(p.X, p.Y);
                ReportCode();
            }
        } while (MouseEvent(event, evMouseMove));
        ClearEvent(event);
    } else if (event.What == evKeyDown && HandleKey(event.KeyCode)) {
        ReportCode();
        ClearEvent(event);
    }
}

void TCharGrid::ReportCode()
{
    if (Owner == nullptr) return;
    TEvent e = TEvent::Message(evBroadcast, cmCharFocused, this);
    // The code is rebuilt from the cursor position, matching the cell's character in Draw.
    e.InfoLong = Columns * Cursor.Y + Cursor.X;
    Owner->HandleEvent(e);
}
