/*
 * Holds the static state of the one screen and forwards drawing, mouse, clipboard and clock
 * requests to the backend. Init sizes Buffer from the backend and picks the screen mode. While
 * Backend is null, as after Done, the forwarding methods do nothing, return false or fall back to
 * the system clock.
 */
#include "framework/core/screen.h"

#include <algorithm>
#include <string>

#include "framework/core/cp850.h"
#include "framework/core/draw_buffer.h"

TBackend* TScreen::Backend = nullptr;
TScreenBuffer TScreen::Buffer;
TCursorState TScreen::Cursor;
uint16_t TScreen::ScreenMode = smCO80;
TView* TScreen::Root = nullptr;

TPoint TScreen::LayoutSize(TPoint terminal)
{
    // A 10 x 2 terminal gives 16 x 4; the width is also capped at maxViewWidth, but the height has
    // no upper bound.
    return {std::clamp(terminal.X, kMinLayoutWidth, maxViewWidth), std::max(terminal.Y, kMinLayoutHeight)};
}

void TScreen::Init(TBackend* backend)
{
    Backend = backend;
    // Without a backend, the classic 80 x 25 is assumed.
    const TPoint size = LayoutSize(backend != nullptr ? backend->ScreenSize() : TPoint{80, 25});
    Buffer.Resize(size.X, size.Y);
    Cursor = TCursorState{};
    // DisplayKind reads the Backend assigned above, so it must come after it.
    ScreenMode = DisplayKind();
}

uint16_t TScreen::DisplayKind() { return Backend != nullptr && !Backend->HasColors() ? smMono : smCO80; }

void TScreen::Done()
{
    // Buffer and Cursor keep their contents until the next Init.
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

bool TScreen::CopyToSystemClipboard(std::string_view cp850)
{
    if (Backend == nullptr) return false;
    std::string text;
    text.reserve(cp850.size());
    // CR LF and a lone CR each become one LF, and a lone LF is kept: "a\r\nb\rc" becomes
    // "a\nb\nc".
    for (size_t i = 0; i < cp850.size(); ++i) {
        if (cp850[i] != '\r') {
            text += cp850[i];
            continue;
        }
        text += '\n';
        if (i + 1 < cp850.size() && cp850[i + 1] == '\n') ++i;
    }
    // The text is converted to UTF-8 only after its line ends are rewritten.
    return Backend->CopyToSystemClipboard(Cp850ToUtf8(text));
}

void TScreen::Clear()
{
    Buffer.Fill(TScreenCell{' ', 0x07});
    Cursor = TCursorState{{0, 0}, true, false};
}

TLocalTime TScreen::LocalTime() { return Backend != nullptr ? Backend->LocalTime() : SystemLocalTime(); }
