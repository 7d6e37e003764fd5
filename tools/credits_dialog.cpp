/*
 * Runs the about box's hidden credits: Alt-I replaces any running TCreditsView with a new one
 * starting from the top, and that view's cmCreditsEnded broadcast makes the dialog destroy it.
 */
#include "tools/credits_dialog.h"

#include "tools/credits_view.h"

TCreditsDialog::TCreditsDialog(const TRect& bounds, std::string title, const TCreditLines* lines,
                               const TRect& creditsBounds)
    : TDialog(bounds, std::move(title)), CreditLines(lines), CreditsBounds(creditsBounds)
{
    Options |= ofCentered;
    ActiveCredits = nullptr;
}

void TCreditsDialog::StopCredits()
{
    // Destroying the view also clears ActiveCredits.
    if (ActiveCredits != nullptr && ActiveCredits->Owner == this) Destroy(ActiveCredits);
}

void TCreditsDialog::HandleEvent(TEvent& event)
{
    TDialog::HandleEvent(event);
    if (event.What == evKeyDown && event.KeyCode == kbAltI) {
        ClearEvent(event);
        StopCredits();
        // In front of the texts and the button, which keeps the focus.
        ActiveCredits = new TCreditsView(CreditsBounds, CreditLines);
        Insert(ActiveCredits);
    } else if (event.What == evBroadcast && event.Command == cmCreditsEnded) {
        ClearEvent(event);
        StopCredits();
    }
}
