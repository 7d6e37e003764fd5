#pragma once
// Runs the program's file dialog modally with a file name as its data.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/commands.h"

// Shows the file dialog (TKlxFileDialog) with the given wildcard, title, options (fdOKButton,
// fdOpenButton ...) and history list (dialogs/history_ids.h), the name label "~N~ame", and
// name as the initial text. Returns the command that closed it; unless it is cmCancel, name
// holds the full name chosen.
uint16_t ExecuteFileDialog(std::string& name, std::string_view wildCard, std::string title, uint16_t options,
                           uint8_t historyId, uint16_t helpCtx = hcNoContext);
