/*
 * Three boxes of the system menu. The about box and the licence box are dialogs of the same size:
 * RunInfoDialog adds the same OK button to each and runs it modally. The memory box is a message
 * box, run while the application's help context points at the memory help. Each does nothing when
 * there is no application.
 */
#include "tools/info_boxes.h"

#include "framework/app/program.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/static_text.h"
#include "help/help_contexts.h"
#include "platform/memory_info.h"
#include "tools/credit_lines.h"
#include "tools/credits_dialog.h"
#include "windows/color_static_text.h"

namespace {
// Both boxes have the same bounds (centred when shown) and OK button.
const TRect kBoxBounds(19, 4, 62, 18);
// Centred in the 43-wide box: (43 - 19) / 2 = 12 columns stay free on each side.
const TRect kOkBounds(12, 11, 31, 13);

void RunInfoDialog(TDialog* dialog)
{
    dialog->Insert(new TButton(kOkBounds, "~O~K", cmOK, bfDefault));
    dialog->SelectNext(false);
    TProgram::Application->ExecuteDialog(dialog, nullptr);
}
}  // namespace

void AboutBox()
{
    if (TProgram::Application == nullptr) return;
    TCreditLines lines(50, 5);
    AddCreditsText(lines);
    auto* dialog = new TCreditsDialog(kBoxBounds, "\x9A" "ber Kalix", &lines, TRect(1, 1, 41, 13));
    dialog->HelpCtx = hcUeberKalix;
    // The fixed attribute is used on colour displays only; on other displays TColorStaticText
    // keeps the ordinary static-text colour.
    dialog->Insert(new TColorStaticText(TRect(7, 1, 37, 5), "\r\x03Kalix Editor \r\x03Version 1.0 ALPHA 7\r", 0x71));
    dialog->Insert(new TStaticText(TRect(7, 4, 37, 10),
                                   "\r\x03" "Copyright (C) 2026\r\x03" "Die Kalix-Entwickler\r\x03"
                                   "Multifile-Editor\r\x03" "f\x81r Textdateien"));
    RunInfoDialog(dialog);
}

void DistributionTermsBox()
{
    if (TProgram::Application == nullptr) return;
    auto* dialog = new TDialog(kBoxBounds, "Lizenz-Information");
    dialog->HelpCtx = hcLizenzInfo;
    dialog->Options |= ofCentered;
    dialog->Insert(new TStaticText(TRect(3, 2, 40, 10),
                                   "\r\x03" "Kalix darf frei benutzt und\r\x03"
                                   "unver\x84ndert weitergegeben werden.\r\r\x03"
                                   "Kalix wird ohne jede Gew\x84hr\r\x03"
                                   "geliefert; f\x81r Sch\x84" "den durch\r\x03"
                                   "seine Benutzung haften die\r\x03"
                                   "Entwickler nicht."));
    RunInfoDialog(dialog);
}

void MemoryInfoBox()
{
    TProgram* app = TProgram::Application;
    if (app == nullptr) return;
    const int64_t kb = AvailableMemoryKb();
    // The box's F1 explains the figure.
    const uint16_t savedHelp = app->HelpCtx;
    app->HelpCtx = hcSpeicher;
    MessageBox("\r      Speicher frei: %d kB", {kb < 0 ? 0 : kb}, mfInformation | mfOKButton);
    app->HelpCtx = savedHelp;
}
