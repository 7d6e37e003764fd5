#pragma once
// The colour dialog of the Optionen menu (cmColors): the program's groups of palette
// entries, and the dialog that changes the palette in use, each change showing at once on
// the whole screen.
#include <memory>

struct TColorGroup;

// The program's groups with their items and palette entries, in the dialog's order.
std::unique_ptr<TColorGroup> ProgramColorGroups();

// Runs the colour dialog on the palette in use. Every change shows at once; OK keeps the
// changes (they are written to KLX.CFG at the end of the run), cancelling puts the
// palette back as it was.
void ColorsDialog();
