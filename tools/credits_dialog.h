#pragma once
// The about box: a dialog whose hidden credits start with Alt-I (nothing on the screen
// mentions the key). Alt-I while they run starts them again from the top; when they end,
// or when the box closes, they are removed and the texts underneath show again.
//
// Palette: the dialog's (application entries 32-63).
#include <string>

#include "framework/dialogs/dialog.h"

class TCreditLines;

class TCreditsDialog : public TDialog {
public:
    // Centred when inserted. lines stay the caller's and must outlive the dialog; the
    // credits cover creditsBounds (dialog coordinates) while they run.
    TCreditsDialog(const TRect& bounds, std::string title, const TCreditLines* lines, const TRect& creditsBounds);

    const TCreditLines* CreditLines;
    TRect CreditsBounds;

    void HandleEvent(TEvent& event) override;

private:
    void StopCredits();
};
