/*
 * Shows a note at the right end of the status line: the passing text while there is one, else the
 * lasting text, and the view is hidden when both are empty. Each setter that changes a text calls
 * Update, which fits the bounds to the text; ShowPassingNote finds the note among the
 * application's subviews.
 */
#include "app/status_note.h"

#include <algorithm>

#include "framework/app/program.h"
#include "framework/core/draw_buffer.h"

TStatusNote::TStatusNote(const TRect& statusLine) : TView(statusLine)
{
    GrowMode = gfGrowLoX | gfGrowHiX | gfGrowLoY | gfGrowHiY;  // it keeps to the right end
    EventMask = 0;
    State &= static_cast<uint16_t>(~sfVisible);
    Update();
}

void TStatusNote::SetLasting(const std::string& cp850)
{
    if (cp850 == Lasting) return;
    Lasting = cp850;
    Update();
}

void TStatusNote::SetPassing(const std::string& cp850)
{
    Passing = cp850;
    Update();
}

void TStatusNote::ClearPassing()
{
    if (Passing.empty()) return;
    Passing.clear();
    Update();
}

void TStatusNote::Update()
{
    const std::string& text = Shown();
    // Right-aligned, a blank on both sides, never wider than the line.
    const int lineEnd = Origin.X + Size.X;
    // Example: six characters, with the line ending at column 80, give width 8 and bounds 72 to
    // 80; the right end stays put, so lineEnd is the same on the next call.
    const int width = std::min(static_cast<int>(text.size()) + 2, lineEnd);
    const TRect bounds(lineEnd - width, Origin.Y, lineEnd, Origin.Y + 1);
    if (text.empty()) {
        Hide();
        return;
    }
    if (bounds != GetBounds()) Locate(bounds);
    if ((State & sfVisible) == 0) Show();
    else DrawView();
}

void TStatusNote::Draw()
{
    TDrawBuffer b;
    const uint8_t color = static_cast<uint8_t>(GetColor(5));
    b.MoveChar(0, ' ', color, Size.X);
    b.MoveStr(1, Shown(), color);
    WriteLine(0, 0, Size.X, 1, b);
}

void ShowPassingNote(const std::string& cp850)
{
    TGroup* app = TProgram::Application;
    if (app == nullptr) return;
    TView* note = app->FirstThat([](TView* view) { return dynamic_cast<TStatusNote*>(view) != nullptr; });
    if (note != nullptr) static_cast<TStatusNote*>(note)->SetPassing(cp850);
}
