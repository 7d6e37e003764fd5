/*
 * Implements the dialog test helpers: a dialog that logs the commands and broadcasts reaching it,
 * and input helpers that push events to the headless backend and then pump the application. Points
 * given in a view's coordinates are turned into screen cells with MakeGlobal before use.
 */
#include "framework/testing/dialog_fixture.h"

void TRecordingDialog::HandleEvent(TEvent& event)
{
    // Events are noted before TDialog::HandleEvent, so events the dialog then handles are logged
    // too.
    if (event.What == evCommand) Commands.push_back(event.Command);
    if (event.What == evBroadcast) Broadcasts.push_back({event.Command, event.InfoPtr});
    TDialog::HandleEvent(event);
}

bool TRecordingDialog::Broadcasted(uint16_t command, void* info) const
{
    // Both the command and the info pointer must match; the pointer is only compared, never
    // dereferenced.
    for (const auto& b : Broadcasts)
        if (b.first == command && b.second == info) return true;
    return false;
}

void DialogScreenTest::Keys(std::initializer_list<uint16_t> keys, uint16_t shift)
{
    for (uint16_t k : keys) Backend.PushKey(k, shift);
    Pump(App);
}

void DialogScreenTest::Type(std::string_view cp850)
{
    Backend.PushText(cp850);
    Pump(App);
}

void DialogScreenTest::Click(const TView* v, TPoint local)
{
    const TPoint g = v->MakeGlobal(local);
    Backend.PushMouse(evMouseDown, g);
    Backend.PushMouse(evMouseUp, g);
    Pump(App);
    Backend.AdvanceMs(1000);
}

void DialogScreenTest::DoubleClick(const TView* v, TPoint local)
{
    const TPoint g = v->MakeGlobal(local);
    // Both press and release pairs are queued before one pump, with no time passing between them.
    for (int i = 0; i < 2; ++i) {
        Backend.PushMouse(evMouseDown, g);
        Backend.PushMouse(evMouseUp, g);
    }
    Pump(App);
    Backend.AdvanceMs(1000);
}

void DialogScreenTest::Drag(const TView* v, TPoint from, TPoint to)
{
    Backend.PushMouse(evMouseDown, v->MakeGlobal(from));
    // A single move event, so the drag jumps from from to to with no points in between.
    Backend.PushMouse(evMouseMove, v->MakeGlobal(to));
    Backend.PushMouse(evMouseUp, v->MakeGlobal(to));
    Pump(App);
    Backend.AdvanceMs(1000);
}

std::string DialogScreenTest::Text(const TView* v, int x, int y, int n)
{
    // x and y are in v's coordinates; MakeGlobal turns them into the screen cell read.
    const TPoint g = v->MakeGlobal({x, y});
    return ScreenText(g.X, g.Y, n);
}

uint8_t DialogScreenTest::Attr(const TView* v, int x, int y)
{
    const TPoint g = v->MakeGlobal({x, y});
    return ScreenAttr(g.X, g.Y);
}

uint8_t DialogScreenTest::Char(const TView* v, int x, int y)
{
    const TPoint g = v->MakeGlobal({x, y});
    return ScreenChar(g.X, g.Y);
}
