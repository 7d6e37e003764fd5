#pragma once
// The program's application palettes: 71 attribute bytes each for colour, black-and-white
// and monochrome displays. Entries 1-63 follow the framework's layout, 64-71 are the help
// window's. The colour dialog and the colour file change them in place.
#include "framework/core/palette.h"

constexpr int ProgramPaletteSize = 71;

// The palette for apColor, apBlackWhite or apMonochrome (other values: colour).
TPalette& ProgramPalette(int kind);

// The default values, for tests and for restoring.
const TPalette& DefaultProgramPalette(int kind);

// Puts all three palettes back to their defaults.
void ResetProgramPalettes();
