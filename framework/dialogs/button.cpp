/*
 * Draws a push button with a shadow and turns a mouse release on it, its hot key, Space or a
 * cmDefault broadcast into Press, which sends its command. AmDefault ties drawing to the
 * broadcasts. Focusing a normal button calls MakeDefault, which broadcasts cmGrabDefault so the
 * bfDefault button drops its own AmDefault. Losing the focus hands the role back with
 * cmReleaseDefault. The command's enabled state is read at construction and on each
 * cmCommandSetChanged, and sets sfDisabled.
 */
#include "framework/dialogs/button.h"

#include "framework/dialogs/hot_key.h"
#include "framework/views/group.h"

namespace {
// Right edge of the first row, right edge below it, bottom line of the shadow.
constexpr uint8_t kShadowChars[3] = {0xDC, 0xDB, 0xDF};
// The marks a monochrome screen shows around the focused, default and other buttons.
constexpr uint8_t kSpecialChars[6] = {0xAF, 0xAE, 0x1A, 0x1B, ' ', ' '};
constexpr uint8_t kMarkers[2] = {'[', ']'};
}  // namespace

TButton::TButton(const TRect& bounds, std::string title, uint16_t command, uint8_t flags)
    : TView(bounds), Title(std::move(title)), Command(command), Flags(flags), AmDefault((flags & bfDefault) != 0)
{
    // Pre- and post-processing let the button see keys before and after the focused view, so its
    // hot key works while another control has the focus.
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
    if (!CommandEnabled(command)) State |= sfDisabled;
}

const TPalette& TButton::GetPalette() const
{
    static const TPalette palette = MakePalette({10, 11, 12, 13, 14, 14, 14, 15});
    return palette;
}

void TButton::Draw() { DrawState(false); }

void TButton::DrawState(bool down)
{
    // GetColor takes a pair of palette entries, a text and a shortcut colour. The pair is swapped
    // for the disabled one, or, only while the view is active, for the selected or default one.
    TAttrPair cButton = GetColor(0x0501);
    if ((State & sfDisabled) != 0) {
        cButton = GetColor(0x0404);
    } else if ((State & sfActive) != 0) {
        if ((State & sfSelected) != 0)
            cButton = GetColor(0x0703);
        else if (AmDefault)
            cButton = GetColor(0x0602);
    }
    const uint8_t cShadow = static_cast<uint8_t>(GetColor(8));
    const uint8_t normal = static_cast<uint8_t>(cButton & 0xFF);
    // Example: a 10x2 button has s = 9 and titleRow 0, and a height of 4 gives titleRow 1. Every
    // row but the last is face; the last is the shadow line.
    const int s = Size.X - 1;
    const int titleRow = Size.Y / 2 - 1;
    uint8_t ch = ' ';
    TDrawBuffer b;
    for (int y = 0; y <= Size.Y - 2; ++y) {
        b.MoveChar(0, ' ', normal, Size.X);
        b.PutAttribute(0, cShadow);
        int indent;
        if (down) {
            b.PutAttribute(1, cShadow);
            ch = ' ';
            indent = 2;
        } else {
            b.PutAttribute(s, cShadow);
            if (ShowMarkers) {
                ch = ' ';
            } else {
                // Raised without markers, the shadow characters form the right edge, and ch
                // becomes the bottom-line character the shadow row reuses.
                b.PutChar(s, y == 0 ? kShadowChars[0] : kShadowChars[1]);
                ch = kShadowChars[2];
            }
            indent = 1;
        }
        if (y == titleRow && !Title.empty()) {
            int l = 1;
            if ((Flags & bfLeftJust) == 0) {
                // Example: with s = 9 and a title 2 cells wide, l = (9 - 2 - 1) / 2 = 3, so at
                // indent 1 the title starts in column 4; it never starts left of column 1.
                l = (s - CStrLen(Title) - 1) / 2;
                if (l < 1) l = 1;
            }
            b.MoveCStr(indent + l, Title, cButton);
            if (ShowMarkers && !down) {
                const int scOff = (State & sfSelected) != 0 ? 0 : AmDefault ? 2 : 4;
                b.PutChar(0, kSpecialChars[scOff]);
                b.PutChar(s, kSpecialChars[scOff + 1]);
            }
        }
        if (ShowMarkers && !down) {
            b.PutChar(1, kMarkers[0]);
            b.PutChar(s - 1, kMarkers[1]);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
    // ch keeps its value from the last face row and stays a space when there is none. Pressed, the
    // shadow row is blank because ch was reset to a space.
    if (Size.Y > 0) {
        b.MoveChar(0, ' ', cShadow, 2);
        b.MoveChar(2, ch, cShadow, s - 1);
        WriteLine(0, Size.Y - 1, Size.X, 1, b);
    }
}

void TButton::HandleEvent(TEvent& event)
{
    // Only the face reacts to the mouse, not the shadow.
    TRect clickRect = GetExtent();
    // The click area leaves out the left and right shadow columns and the bottom row; a press
    // outside it is cleared, so TView's handling below sees nothing.
    ++clickRect.A.X;
    --clickRect.B.X;
    --clickRect.B.Y;
    if (event.What == evMouseDown && !clickRect.Contains(MakeLocal(event.Where))) ClearEvent(event);
    if ((Flags & bfGrabFocus) != 0) TView::HandleEvent(event);

    const uint8_t hotKey = HotKey(Title);
    switch (event.What) {
    case evMouseDown:
        if ((State & sfDisabled) == 0) {
            // Pressed in while the mouse stays on it (the face shifted right by one cell
            // counts too); pressing happens on release over it.
            ++clickRect.B.X;
            bool down = false;
            do {
                const bool inside = clickRect.Contains(MakeLocal(event.Where));
                if (down != inside) {
                    down = inside;
                    DrawState(down);
                }
            } while (MouseEvent(event, evMouseMove));
            // A release off the button leaves it raised and sends nothing; the event is cleared
            // either way, even on a disabled button.
            if (down) {
                Press();
                DrawState(false);
            }
        }
        ClearEvent(event);
        break;
    case evKeyDown:
        // Alt+hot key always presses. The plain letter presses only in the owner's post-process
        // phase, after the focused view has passed the key on. Space presses only while this
        // button is focused.
        if (IsAltHotKey(event, hotKey) ||
            (Owner != nullptr && Owner->Phase == phPostProcess && IsCharHotKey(event, hotKey)) ||
            ((State & sfFocused) != 0 && event.CharCode() == ' ')) {
            Press();
            ClearEvent(event);
        }
        break;
    case evBroadcast:
        switch (event.Command) {
        case cmDefault:
            if (AmDefault && (State & sfDisabled) == 0) {
                Press();
                ClearEvent(event);
            }
            break;
        case cmGrabDefault:
        case cmReleaseDefault:
            if ((Flags & bfDefault) != 0) {
                AmDefault = event.Command == cmReleaseDefault;
                DrawView();
            }
            break;
        case cmCommandSetChanged: {
            const bool disabled = !CommandEnabled(Command);
            if (disabled != ((State & sfDisabled) != 0)) {
                SetState(sfDisabled, disabled);
                DrawView();
            }
            break;
        }
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void TButton::MakeDefault(bool enable)
{
    if ((Flags & bfDefault) != 0) return;
    // The broadcast goes out before AmDefault is set, so the bfDefault button has already given up
    // the role when this one claims it.
    Message(Owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    AmDefault = enable;
    DrawView();
}

void TButton::Press()
{
    // cmRecordHistory goes out before the command. With bfBroadcast the owner handles the command
    // at once with this button as InfoPtr; otherwise the command is queued as an evCommand.
    Message(Owner, evBroadcast, cmRecordHistory, nullptr);
    if ((Flags & bfBroadcast) != 0) {
        Message(Owner, evBroadcast, Command, this);
    } else {
        TEvent e = TEvent::Message(evCommand, Command, this);
        PutEvent(e);
    }
}

void TButton::SetState(uint16_t state, bool enable)
{
    TView::SetState(state, enable);
    if ((state & (sfSelected | sfActive)) != 0) DrawView();
    // For buttons without bfDefault, gaining the focus takes the default role and losing it gives
    // the role back.
    if ((state & sfFocused) != 0) MakeDefault(enable);
}
