#pragma once
// The screen the application draws on: the backend that shows it, the cell buffer with
// its change tracking, the hardware cursor, and the screen mode. One application uses it
// at a time; TProgram sets it up and tears it down, so tests can run applications one
// after another.
#include <cstdint>
#include <string_view>

#include "framework/core/backend.h"
#include "framework/core/screen_buffer.h"

class TView;

// Screen modes as the classic framework names them; only the colour kind matters here.
constexpr uint16_t smBW80 = 0x0002;
constexpr uint16_t smCO80 = 0x0003;
constexpr uint16_t smMono = 0x0007;
constexpr uint16_t smFont8x8 = 0x0100;

class TScreen {
public:
    static TBackend* Backend;  // non-owning; the program's main or the test owns it
    static TScreenBuffer Buffer;
    static TCursorState Cursor;
    static uint16_t ScreenMode;
    // The one view whose writes reach the screen (the application); views without an
    // owner other than it draw nowhere.
    static TView* Root;

    // The application is never laid out smaller than this (a window's least width; the
    // menu line, two rows of desktop and the status line): on a smaller terminal it keeps
    // this size and the terminal shows its top-left part, so that going through a tiny
    // size (1 x 1) and back does not crush the windows' places for good.
    static constexpr int kMinLayoutWidth = 16;
    static constexpr int kMinLayoutHeight = 4;
    // The size the application takes on a terminal of the given size.
    static TPoint LayoutSize(TPoint terminal);

    // Takes the backend's size (LayoutSize), and the screen mode of its kind of display:
    // smCO80, or smMono when it shows no colours.
    static void Init(TBackend* backend);
    // The kind of display the backend has (smCO80 or smMono); a terminal cannot switch it.
    static uint16_t DisplayKind();
    static void Done();
    static int Width() { return Buffer.Width(); }
    static int Height() { return Buffer.Height(); }
    // Shows what changed on the terminal.
    static void Flush();
    // Asks the backend for every mouse movement (allMotion) or only those with a button
    // held (the normal mode).
    static void ReportAllMouseMotion(bool allMotion);
    // Puts a code page 850 text on the system clipboard, its line ends (CR LF, or a CR
    // alone) as LF, where the backend offers a way; false where it has none.
    static bool CopyToSystemClipboard(std::string_view cp850);
    // Clears to blanks in attribute 07 with the cursor at the top-left corner.
    static void Clear();
    // The local date and time as the backend tells it (a test's clock in tests), or the
    // system's when there is no backend.
    static TLocalTime LocalTime();
};
