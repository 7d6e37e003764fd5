#include "config/app_palette.h"

#include <algorithm>

#include "framework/app/program.h"

namespace {
// The framework's palettes, with one change: the desktop (entry 1) is blue on black, not
// blue on light grey, so that the windows stand out from a dark background.
TPalette MakeDefault(int kind)
{
    TPalette palette = TProgram::DefaultPalette(kind);
    if (kind == apColor) palette[0] = static_cast<char>(0x01);
    return palette;
}

const TPalette kDefaults[3] = {MakeDefault(apColor), MakeDefault(apBlackWhite), MakeDefault(apMonochrome)};

TPalette gPalettes[3] = {kDefaults[0], kDefaults[1], kDefaults[2]};

int Index(int kind) { return std::clamp(kind, 0, 2); }
}  // namespace

TPalette& ProgramPalette(int kind) { return gPalettes[Index(kind)]; }

const TPalette& DefaultProgramPalette(int kind) { return kDefaults[Index(kind)]; }

void ResetProgramPalettes()
{
    for (int i = 0; i < 3; ++i) gPalettes[i] = kDefaults[i];
}
