#pragma once
// TProgram: the top group that owns the screen: desktop, status line and menu bar, the
// event fetch (pending event, mouse, keyboard, idle), the application palette and modal
// execution of dialogs. TApplication adds tiling, cascading and the shell.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/backend.h"
#include "framework/views/group.h"

class TDeskTop;
class TStatusLine;
class TMenuView;
class TWindow;

constexpr int apColor = 0;
constexpr int apBlackWhite = 1;
constexpr int apMonochrome = 2;

// The constructors of the three standard subviews; a program passes its own.
using TStatusLineFactory = TStatusLine* (*)(TRect extent);
using TMenuBarFactory = TMenuView* (*)(TRect extent);
using TDeskTopFactory = TDeskTop* (*)(TRect extent);

class TProgram : public TGroup {
public:
    // The screen backend (TScreen::Backend) must be set before construction.
    TProgram(TStatusLineFactory statusLine = &TProgram::InitStatusLine,
             TMenuBarFactory menuBar = &TProgram::InitMenuBar,
             TDeskTopFactory deskTop = &TProgram::InitDeskTop);
    ~TProgram() override;

    // The running application and its standard subviews (non-owning: the program owns
    // them as subviews).
    static TProgram* Application;
    static TDeskTop* DeskTop;
    static TStatusLine* StatusLine;
    static TMenuView* MenuBar;
    static int AppPalette;
    static TEvent Pending;

    static TStatusLine* InitStatusLine(TRect extent);
    static TMenuView* InitMenuBar(TRect extent);
    static TDeskTop* InitDeskTop(TRect extent);

    virtual bool CanMoveFocus();
    // Validates the dialog, loads it from data (if any), runs it on the desktop, stores
    // it back unless cancelled, and destroys it. cmCancel when it was not valid.
    virtual uint16_t ExecuteDialog(TView* dialog, void* data);
    void GetEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    virtual void Idle();
    // Inserts a valid window into the desktop; destroys it and answers nullptr if not.
    virtual TWindow* InsertWindow(TWindow* window);
    void OutOfMemory() override;
    void PutEvent(const TEvent& event) override;
    virtual void Run();
    // Takes a screen mode (smCO80, smBW80, smMono ...): it selects the application
    // palette (colour, black-and-white, monochrome) and redraws. A terminal has no video
    // modes to switch; the mode is kept in TScreen::ScreenMode.
    virtual void SetScreenMode(uint16_t mode);
    // The classic driver call: SetScreenMode of the running application with the mode a
    // display can take. A terminal cannot switch between colours and monochrome, so the
    // kind of display stays the terminal's (TScreen::DisplayKind) and only the mode's
    // other bits (smFont8x8) are taken from mode.
    static void SetVideoMode(uint16_t mode);
    // The view itself if it is valid (and memory suffices), else destroys it and
    // answers nullptr.
    TView* ValidView(TView* p);
    void EventError(TEvent& event) override;
    // How long the event loop may sleep when nothing happens: until the next full
    // second by default, so that a clock stays exact.
    virtual int IdleTimeoutMs();

    // Exposes the program and draws the whole screen, the first time only. The first
    // event fetch calls it, so a program is drawn once its object is complete: drawn from
    // a base class's constructor, the screen would take that class's palette, not the
    // program's. Until then views inserted draw nothing.
    void Expose();

    // Reads the keyboard alone, without waiting (the macro player's fetch).
    static void GetKeyEvent(TEvent& event);

    // What the program saves when it has to end at once (see TEndRequest), without asking
    // and without drawing. Returns lines (code page 850) for standard error, which are
    // written once the terminal is given back. Nothing by default.
    virtual std::vector<std::string> EmergencySave(const TEndRequest& request);
    // Ends the process at once: EmergencySave, the terminal given back, its lines on
    // standard error, the request's exit code. The event fetch calls it as soon as the
    // backend has an end request, so that no modal loop can keep a program whose
    // terminal went away waiting.
    [[noreturn]] void EndAtOnce(const TEndRequest& request);
    // The framework's default application palettes (colour, black-and-white, mono).
    static const TPalette& DefaultPalette(int kind);

protected:
    // Follows a change of the terminal size.
    void HandleResize();
    // EndAtOnce of the running application when the backend has an end request.
    static void EndIfRequested();
};

class TApplication : public TProgram {
public:
    TApplication(TStatusLineFactory statusLine = &TProgram::InitStatusLine,
                 TMenuBarFactory menuBar = &TProgram::InitMenuBar,
                 TDeskTopFactory deskTop = &TProgram::InitDeskTop);

    virtual void Cascade();
    // The classic shell: the user's screen, the command processor until it ends, then
    // the desktop again.
    virtual void DosShell();
    virtual void GetTileRect(TRect& r);
    void HandleEvent(TEvent& event) override;
    virtual void Tile();
    virtual void WriteShellMsg();
    // Gives the terminal back to the user while run runs (a shell, a command line that
    // writes to the terminal), then takes it again and redraws everything.
    void RunOnUserScreen(const std::function<void()>& run);
};
