#pragma once
// The colour file KLX.CFG: the palette in use and the screen mode, kept from one run to
// the next. Its bytes: the palette's length N (one byte, 71), the N attribute bytes from
// entry 1 on, and the screen mode as a 16-bit little-endian word; no header.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/app_palette.h"

constexpr size_t ColorFileSize = 1 + ProgramPaletteSize + 2;

// The file's bytes for a palette and a screen mode.
std::string ColorFileBytes(const TPalette& palette, uint16_t screenMode);
// Reads the bytes of a colour file. Only a file of exactly ColorFileSize bytes whose
// length byte is ProgramPaletteSize is one; anything else is damaged and gives false.
bool ParseColorFile(std::string_view bytes, TPalette& palette, uint16_t& screenMode);

// Copies the palette of the colour file at path (code page 850) over the palette in use,
// hands its screen mode to TProgram::SetVideoMode and redraws the application. A missing,
// unreadable or damaged file changes nothing; false then. A damaged one (of another size,
// or not a colour file) is kept as KLX.CFG.DEFEKT (config/damaged_file.h).
bool LoadColorFile(const std::string& path);
// Writes the palette in use and TScreen::ScreenMode to path, replacing the file there
// only once the new one is complete. When that fails, the message 080a is shown and the
// old file stays as it was; false then.
bool SaveColorFile(const std::string& path);
