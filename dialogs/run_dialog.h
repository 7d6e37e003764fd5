#pragma once
// Runs a dialog modally on the desktop with data in and out.
#include <cstdint>

class TView;

// Validates the dialog through the application (an invalid one gives cmCancel), loads it
// from data when data is not null, executes it on the desktop, stores it back into data
// unless the result is cmCancel, destroys it, and returns the result.
uint16_t RunDialog(TView* dialog, void* data);
