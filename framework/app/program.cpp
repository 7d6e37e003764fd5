/*
 * Builds the top group over the whole screen, creates and inserts the desktop, status line and
 * menu bar through the given factories, and runs the event fetch. GetEvent takes the pending event
 * first, else mouse, key and message events from the queue, and flushes, idles and waits when
 * nothing is there. Before each fetch it checks for an end request, which EndAtOnce answers by
 * ending the process. It also follows terminal resizes, keeps the application palette in step with
 * the screen mode, and executes dialogs.
 */
#include "framework/app/program.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/cp850.h"
#include "framework/core/event_queue.h"
#include "framework/core/screen.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/status_line.h"
#include "framework/system/command_processor.h"
#include "framework/views/desktop.h"
#include "framework/views/window.h"

TProgram* TProgram::Application = nullptr;
TDeskTop* TProgram::DeskTop = nullptr;
TStatusLine* TProgram::StatusLine = nullptr;
TMenuView* TProgram::MenuBar = nullptr;
int TProgram::AppPalette = apColor;
// One slot only: PutEvent overwrites any event still waiting in it.
TEvent TProgram::Pending;

namespace {
TRect InitScreen()
{
    // This runs in the base-class initializer, before the constructor body, so a missing backend
    // aborts before any view exists.
    if (TScreen::Backend == nullptr) {
        std::fputs("internal error: no screen backend set before the application\n", stderr);
        std::abort();
    }
    TScreen::Init(TScreen::Backend);
    return TRect(0, 0, TScreen::Width(), TScreen::Height());
}

TCommandSet DefaultCommands()
{
    TCommandSet s;
    s.EnableAll();
    // Every command starts enabled except these five.
    s.DisableCmd(TCommandSet{cmZoom, cmClose, cmResize, cmNext, cmPrev});
    return s;
}
}  // namespace

TProgram::TProgram(TStatusLineFactory statusLine, TMenuBarFactory menuBar, TDeskTopFactory deskTop)
    : TGroup(InitScreen())
{
    Application = this;
    TScreen::Root = this;
    TEventQueue::Reset();
    Pending = TEvent{};
    CurCommandSet = DefaultCommands();
    CommandSetChanged = false;
    TheTopView = nullptr;
    // Sets AppPalette from the current screen mode; no redraw yet, since this program has no
    // subviews.
    SetScreenMode(TScreen::ScreenMode);
    // Not exposed yet: nothing is drawn before the object is complete (see Expose).
    State = sfVisible | sfSelected | sfFocused | sfModal;
    Options = 0;
    const TRect r = GetExtent();
    DeskTop = deskTop != nullptr ? deskTop(r) : nullptr;
    StatusLine = statusLine != nullptr ? statusLine(r) : nullptr;
    MenuBar = menuBar != nullptr ? menuBar(r) : nullptr;
    // The three subviews are inserted in this order, each only when its factory gave one.
    if (DeskTop != nullptr) Insert(DeskTop);
    if (StatusLine != nullptr) Insert(StatusLine);
    if (MenuBar != nullptr) Insert(MenuBar);
}

TProgram::~TProgram()
{
    // The subviews go first, while the screen still belongs to this program.
    while (Last != nullptr) Destroy(First());
    DeskTop = nullptr;
    StatusLine = nullptr;
    MenuBar = nullptr;
    // The statics are reset only when they still point at this program.
    if (Application == this) Application = nullptr;
    if (TScreen::Root == this) TScreen::Root = nullptr;
    TheTopView = nullptr;
}

TStatusLine* TProgram::InitStatusLine(TRect extent)
{
    // The bottom row of the screen; one definition covers every value from 0 to 0xFFFF, and only
    // its first item has text, the rest being hot keys alone.
    extent.A.Y = extent.B.Y - 1;
    return new TStatusLine(extent, {TStatusDef{0, 0xFFFF,
                                               {TStatusItem{"~Alt-X~ Ende", kbAltX, cmQuit},
                                                TStatusItem{"", kbF10, cmMenu},
                                                TStatusItem{"", kbAltF3, cmClose},
                                                TStatusItem{"", kbF5, cmZoom},
                                                TStatusItem{"", kbCtrlF5, cmResize},
                                                TStatusItem{"", kbF6, cmNext}}}});
}

TMenuView* TProgram::InitMenuBar(TRect extent)
{
    extent.B.Y = extent.A.Y + 1;
    // The top row, with an empty menu.
    return new TMenuBar(extent, TMenu());
}

TDeskTop* TProgram::InitDeskTop(TRect extent)
{
    // The rows between menu bar and status line: extent (0,0,80,25) becomes (0,1,80,24).
    ++extent.A.Y;
    --extent.B.Y;
    return new TDeskTop(extent);
}

// With no desktop, focus may always move.
bool TProgram::CanMoveFocus() { return DeskTop == nullptr || DeskTop->Valid(cmReleasedFocus); }

uint16_t TProgram::ExecuteDialog(TView* dialog, void* data)
{
    // ValidView has already destroyed an invalid dialog.
    if (ValidView(dialog) == nullptr) return cmCancel;
    if (data != nullptr) dialog->SetData(data);
    // Without a desktop the program executes the dialog itself.
    const uint16_t c = DeskTop != nullptr ? DeskTop->ExecView(dialog) : ExecView(dialog);
    if (c != cmCancel && data != nullptr) dialog->GetData(data);
    // The dialog is destroyed however it ended.
    Destroy(dialog);
    return c;
}

void TProgram::GetKeyEvent(TEvent& event)
{
    TEventQueue::Poll();
    EndIfRequested();
    TEventQueue::GetKeyEvent(event);
}

void TProgram::Expose()
{
    // Only the first call draws.
    if (GetState(sfExposed)) return;
    SetState(sfExposed, true);
    Redraw();
    ResetCursor();
}

void TProgram::EndIfRequested()
{
    // Without a backend or a running application there is no one to end.
    if (TScreen::Backend == nullptr || Application == nullptr) return;
    const TEndRequest request = TScreen::Backend->EndRequest();
    if (request.Pending()) Application->EndAtOnce(request);
}

std::vector<std::string> TProgram::EmergencySave(const TEndRequest&) { return {}; }

void TProgram::EndAtOnce(const TEndRequest& request)
{
    // The save runs while the terminal is still held, before Suspend gives it back.
    const std::vector<std::string> lines = EmergencySave(request);
    if (TScreen::Backend != nullptr) TScreen::Backend->Suspend();
    // Flushing every stdio stream first keeps buffered output ahead of the raw writes to
    // descriptor 2.
    std::fflush(nullptr);
    for (const std::string& line : lines) {
        const std::string text = Cp850ToUtf8(line) + "\n";
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    }
    // No destructors and no exit handlers: the program's objects are in the middle of
    // their work, and nothing else is to be written.
    ::_exit(request.ExitCode());
}

void TProgram::GetEvent(TEvent& event)
{
    EndIfRequested();
    Expose();
    const auto take = [&event] {
        TEventQueue::GetMouseEvent(event);
        if (event.What == evNothing) TEventQueue::GetKeyEvent(event);
        if (event.What == evNothing) TEventQueue::GetMessageEvent(event);
    };
    // An event left by PutEvent comes before anything in the queue.
    if (Pending.What != evNothing) {
        event = Pending;
        Pending.What = evNothing;
    } else {
        TEventQueue::Poll();
        EndIfRequested();
        HandleResize();
        take();
        // An empty queue: flush, idle work, a wait, then one more try.
        if (event.What == evNothing) {
            // What the last event changed is shown before the idle work, which may take a
            // moment (the status line, command states, the clock); what the wait brings is
            // handled at once.
            TScreen::Flush();
            Idle();
            if (!TEventQueue::HasEvent()) TEventQueue::Wait(IdleTimeoutMs());
            EndIfRequested();
            HandleResize();
            // When Idle or the wait left a pending event, this call returns nothing and the next
            // call delivers it.
            if (Pending.What == evNothing) take();
        }
    }
    if (StatusLine != nullptr) {
        // The status line sees every key press and the mouse presses whose first containing
        // subview is the status line, before the event goes on to the views.
        if ((event.What & evKeyDown) != 0 ||
            ((event.What & evMouseDown) != 0 &&
             FirstThat([&](TView* p) { return p->ContainsMouse(event); }) == StatusLine))
            StatusLine->HandleEvent(event);
    }
    // A command carries the keyboard's shift state, however it came (a menu or status
    // line hot key, a click): Shift with Ctrl-Right extends a selection also when the menu
    // bar turned the key into the command.
    TEventQueue::KeepShiftState(event);
}

int TProgram::IdleTimeoutMs()
{
    if (TScreen::Backend == nullptr) return 1000;
    const TLocalTime t = TScreen::Backend->LocalTime();
    // Wakes at the next full second: at 37 hundredths the wait is 1000-370=630 ms; the clamp keeps
    // it within 10..1000 ms.
    return std::clamp(1000 - t.Hundredths * 10, 10, 1000);
}

void TProgram::HandleResize()
{
    if (!TEventQueue::ScreenResized || TScreen::Backend == nullptr) return;
    // The flag is reset first, so one resize is handled once.
    TEventQueue::ScreenResized = false;
    const TPoint s = TScreen::LayoutSize(TScreen::Backend->ScreenSize());
    TScreen::Buffer.Resize(s.X, s.Y);
    Lock();
    // The window places are kept before the bounds change so that the fitting afterwards can use
    // them.
    if (DeskTop != nullptr) KeepWindowPlaces(*DeskTop);
    KeepWindowPlaces(*this);
    // Between Lock and Unlock, then drawn once by DrawView.
    ChangeBounds(TRect(0, 0, TScreen::Width(), TScreen::Height()));
    // Every window and dialog goes back to its place as far as the new size lets it:
    // wholly inside, a centred one centred again.
    if (DeskTop != nullptr) FitWindowsInside(*DeskTop);
    FitWindowsInside(*this);
    Unlock();
    DrawView();
}

const TPalette& TProgram::DefaultPalette(int kind)
{
    static const TPalette palettes[3] = {
        MakePalette({0x71, 0x70, 0x78, 0x74, 0x20, 0x28, 0x24, 0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71,
                     0x1F, 0x37, 0x3F, 0x3A, 0x13, 0x13, 0x3E, 0x21, 0x3F, 0x70, 0x7F, 0x7A, 0x13, 0x13,
                     0x70, 0x7F, 0x7E, 0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x70, 0x7F, 0x7E, 0x20, 0x2B,
                     0x2F, 0x78, 0x2E, 0x70, 0x30, 0x3F, 0x3E, 0x1F, 0x2F, 0x1A, 0x20, 0x72, 0x31, 0x31,
                     0x30, 0x2F, 0x3E, 0x31, 0x13, 0x38, 0x00, 0x37, 0x3F, 0x3A, 0x13, 0x13, 0x30, 0x3E,
                     0x1E}),
        MakePalette({0x70, 0x70, 0x78, 0x7F, 0x07, 0x07, 0x0F, 0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70,
                     0x0F, 0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x0F, 0x70, 0x7F, 0x7F, 0x70, 0x07,
                     0x70, 0x07, 0x0F, 0x70, 0x7F, 0x7F, 0x70, 0x07, 0x70, 0x70, 0x7F, 0x7F, 0x07, 0x0F,
                     0x0F, 0x78, 0x0F, 0x78, 0x07, 0x0F, 0x0F, 0x0F, 0x70, 0x0F, 0x07, 0x70, 0x70, 0x70,
                     0x07, 0x70, 0x0F, 0x07, 0x07, 0x78, 0x00, 0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x0F,
                     0x70}),
        MakePalette({0x70, 0x07, 0x07, 0x0F, 0x70, 0x70, 0x70, 0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70,
                     0x00, 0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x00, 0x70, 0x70, 0x70, 0x07, 0x07,
                     0x70, 0x07, 0x00, 0x70, 0x70, 0x70, 0x07, 0x07, 0x70, 0x70, 0x70, 0x0F, 0x07, 0x07,
                     0x0F, 0x70, 0x0F, 0x70, 0x07, 0x0F, 0x0F, 0x07, 0x70, 0x07, 0x07, 0x70, 0x07, 0x07,
                     0x07, 0x70, 0x0F, 0x07, 0x07, 0x70, 0x00, 0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x0F,
                     0x70}),
    };
    // A kind outside 0..2 takes the nearer end.
    return palettes[std::clamp(kind, 0, 2)];
}

const TPalette& TProgram::GetPalette() const { return DefaultPalette(AppPalette); }

void TProgram::HandleEvent(TEvent& event)
{
    if (event.What == evKeyDown) {
        const char c = GetAltChar(event.KeyCode);
        // Alt-1 to Alt-9 ask the desktop for the window of that number.
        if (c >= '1' && c <= '9') {
            TEvent select = TEvent::Message(evBroadcast, cmSelectWindowNum);
            select.InfoLong = c - '0';
            if (DeskTop != nullptr) DeskTop->HandleEvent(select);
            // The desktop cleared the broadcast, so a window answered and the key is used up.
            if (select.What == evNothing) ClearEvent(event);
        }
    }
    TGroup::HandleEvent(event);
    // cmQuit ends the program's modal loop after the group has had its turn.
    if (event.What == evCommand && event.Command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

void TProgram::Idle()
{
    if (StatusLine != nullptr) StatusLine->Update();
    // The broadcast goes out once per change, from idle time.
    if (CommandSetChanged) {
        Message(this, evBroadcast, cmCommandSetChanged, nullptr);
        CommandSetChanged = false;
    }
}

TWindow* TProgram::InsertWindow(TWindow* window)
{
    if (ValidView(window) == nullptr) return nullptr;
    // A valid window is still destroyed when focus cannot move or there is no desktop.
    if (!CanMoveFocus() || DeskTop == nullptr) {
        Destroy(window);
        return nullptr;
    }
    DeskTop->Insert(window);
    return window;
}

void TProgram::OutOfMemory() {}

void TProgram::PutEvent(const TEvent& event) { Pending = event; }

void TProgram::Run() { Execute(); }

void TProgram::SetScreenMode(uint16_t mode)
{
    TScreen::ScreenMode = mode;
    // Only the low byte selects the palette: smMono monochrome, smBW80 black-and-white, anything
    // else colour.
    switch (mode & 0xFF) {
    case smMono: AppPalette = apMonochrome; break;
    case smBW80: AppPalette = apBlackWhite; break;
    default: AppPalette = apColor; break;
    }
    // Redraws only the running application, once it has subviews.
    if (Application == this && Last != nullptr) Redraw();
}

void TProgram::SetVideoMode(uint16_t mode)
{
    // The high byte comes from mode, the low byte from the terminal's kind of display.
    mode = static_cast<uint16_t>((mode & 0xFF00) | TScreen::DisplayKind());
    if (Application != nullptr)
        Application->SetScreenMode(mode);
    else
        TScreen::ScreenMode = mode;
}

TView* TProgram::ValidView(TView* p)
{
    if (p == nullptr) return nullptr;
    // A view that fails cmValid is destroyed here, so callers must not use it afterwards.
    if (!p->Valid(cmValid)) {
        Destroy(p);
        return nullptr;
    }
    return p;
}

void TProgram::EventError(TEvent&) {}

// --- TApplication -------------------------------------------------------------------

TApplication::TApplication(TStatusLineFactory statusLine, TMenuBarFactory menuBar, TDeskTopFactory deskTop)
    : TProgram(statusLine, menuBar, deskTop)
{
}

// An empty rectangle when there is no desktop.
void TApplication::GetTileRect(TRect& r) { r = DeskTop != nullptr ? DeskTop->GetExtent() : TRect(); }

void TApplication::Cascade()
{
    TRect r;
    GetTileRect(r);
    if (DeskTop != nullptr) DeskTop->Cascade(r);
}

void TApplication::Tile()
{
    TRect r;
    GetTileRect(r);
    if (DeskTop != nullptr) DeskTop->Tile(r);
}

void TApplication::WriteShellMsg()
{
    // Written and flushed before the command processor starts, so it comes before the shell's own
    // output.
    std::fputs("Mit EXIT kehren Sie zum Programm zur\xC3\xBC" "ck.\n", stdout);
    std::fflush(stdout);
}

void TApplication::DosShell()
{
    RunOnUserScreen([this] {
        WriteShellMsg();
        // The command line's exit code is not looked at.
        [[maybe_unused]] const int rc = RunCommandLine(ShellQuoted(CommandProcessor()));
    });
}

void TApplication::RunOnUserScreen(const std::function<void()>& run)
{
    if (TScreen::Backend == nullptr) return;
    TScreen::Backend->Suspend();
    run();
    TScreen::Backend->Resume();
    // run may have written anything to the terminal, so the buffer is invalidated before
    // everything is redrawn.
    TScreen::Buffer.Invalidate();
    Redraw();
}

void TApplication::HandleEvent(TEvent& event)
{
    TProgram::HandleEvent(event);
    if (event.What != evCommand) return;
    switch (event.Command) {
    case cmTile: Tile(); break;
    case cmCascade: Cascade(); break;
    case cmDosShell: DosShell(); break;
    // Only the three commands handled here are cleared; others stay for the caller.
    default: return;
    }
    ClearEvent(event);
}
