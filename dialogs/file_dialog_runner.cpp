/*
 * Runs a TKlxFileDialog modally through the application, passing name in and out through a zeroed
 * buffer of FileDialogRecSize bytes.
 */
#include "dialogs/file_dialog_runner.h"

#include <cstring>
#include <vector>

#include "dialogs/klx_file_dialog.h"
#include "framework/app/program.h"

uint16_t ExecuteFileDialog(std::string& name, std::string_view wildCard, std::string title, uint16_t options,
                           uint8_t historyId, uint16_t helpCtx)
{
    TProgram* app = TProgram::Application;
    // Without an application nothing is shown and name is left as it was.
    if (app == nullptr) return cmCancel;
    auto* dialog = new TKlxFileDialog(std::string(wildCard), std::move(title), "~N~ame", options, historyId);
    dialog->HelpCtx = helpCtx;
    std::vector<char> rec(FileDialogRecSize, '\0');
    // At most size − 1 bytes are copied, so the buffer always ends in a zero.
    std::strncpy(rec.data(), name.c_str(), rec.size() - 1);
    const uint16_t result = app->ExecuteDialog(dialog, rec.data());
    if (result != cmCancel) name = rec.data();
    return result;
}
