#include "framework/core/screen.h"

TBackend* TScreen::Backend = nullptr;
TScreenBuffer TScreen::Buffer;
TCursorState TScreen::Cursor;
uint16_t TScreen::ScreenMode = smCO80;
TView* TScreen::Root = nullptr;

void TScreen::Init(TBackend* backend)
{
    Backend = backend;
    const TPoint size = backend != nullptr ? backend->ScreenSize() : TPoint{80, 25};
    Buffer.Resize(size.X, size.Y);
    Cursor = TCursorState{};
    ScreenMode = DisplayKind();
}

uint16_t TScreen::DisplayKind() { return Backend != nullptr && !Backend->HasColors() ? smMono : smCO80; }

void TScreen::Done()
{
    Root = nullptr;
    Backend = nullptr;
}

void TScreen::Flush()
{
    if (Backend != nullptr) Backend->Flush(Buffer, Cursor);
}

void TScreen::ReportAllMouseMotion(bool allMotion)
{
    if (Backend != nullptr) Backend->ReportAllMouseMotion(allMotion);
}

void TScreen::Clear()
{
    Buffer.Fill(TScreenCell{' ', 0x07});
    Cursor = TCursorState{{0, 0}, true, false};
}

TLocalTime TScreen::LocalTime() { return Backend != nullptr ? Backend->LocalTime() : SystemLocalTime(); }
