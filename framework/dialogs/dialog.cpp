/*
 * Builds dialog behaviour on top of TWindow. The constructor fixes the frame flags and the gray
 * palette, and GetPalette maps the dialog's 32 entries onto application entries 32 to 63.
 * HandleEvent turns unclaimed Esc and Enter into queued messages, and ends a modal run on the four
 * closing commands. Valid lets cancelling through without asking the controls.
 */
#include "framework/dialogs/dialog.h"

TDialog::TDialog(const TRect& bounds, std::string title) : TWindow(bounds, std::move(title), wnNoNumber)
{
    GrowMode = 0;
    Flags = wfMove | wfClose;
    Palette = wpGrayWindow;
}

const TPalette& TDialog::GetPalette() const
{
    // Built once, on first use. Dialog entry 1 holds 32 and entry 32 holds 63, so each entry n
    // maps to application entry n + 31.
    static const TPalette palette = [] {
        TPalette p;
        for (int i = 32; i <= 63; ++i) p.push_back(static_cast<char>(i));
        return p;
    }();
    return palette;
}

void TDialog::HandleEvent(TEvent& event)
{
    // The window and its controls see the event first, so Esc and Enter reach the switch only if
    // no control has cleared them.
    TWindow::HandleEvent(event);
    switch (event.What) {
    case evKeyDown:
        if (event.KeyCode == kbEsc || event.KeyCode == kbEnter) {
            // Queued rather than handled here, so that the command takes the normal route
            // (a view may still refuse it) after this key has been dealt with.
            const TEvent e = event.KeyCode == kbEsc ? TEvent::Message(evCommand, cmCancel)
                                                    : TEvent::Message(evBroadcast, cmDefault);
            PutEvent(e);
            ClearEvent(event);
        }
        break;
    case evCommand:
        switch (event.Command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            // A modeless dialog leaves these commands for others to handle.
            if ((State & sfModal) != 0) {
                EndModal(event.Command);
                ClearEvent(event);
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

bool TDialog::Valid(uint16_t command)
{
    // cmCancel skips the controls' Valid, so a control that refuses can never keep the dialog from
    // being cancelled.
    return command == cmCancel || TGroup::Valid(command);
}
