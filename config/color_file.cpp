#include "config/color_file.h"

#include "framework/app/program.h"
#include "framework/core/screen.h"
#include "framework/core/stream.h"
#include "framework/dialogs/message_box.h"
#include "framework/system/file_service.h"

std::string ColorFileBytes(const TPalette& palette, uint16_t screenMode)
{
    TMemoryStream s;
    s.WriteStr(palette);
    s.WriteWord(screenMode);
    return s.Bytes();
}

bool ParseColorFile(std::string_view bytes, TPalette& palette, uint16_t& screenMode)
{
    if (bytes.size() != ColorFileSize || static_cast<uint8_t>(bytes[0]) != ProgramPaletteSize) return false;
    TMemoryStream s(bytes);
    palette = s.ReadStr();
    screenMode = s.ReadWord();
    return s.Status == stOk;
}

bool LoadColorFile(const std::string& path)
{
    TDosStream file(path, stOpenRead);
    if (file.Status != stOk || file.GetSize() != static_cast<int64_t>(ColorFileSize)) return false;
    std::string bytes(ColorFileSize, '\0');
    file.Read(bytes.data(), bytes.size());
    TPalette palette;
    uint16_t mode = 0;
    if (file.Status != stOk || !ParseColorFile(bytes, palette, mode)) return false;
    ProgramPalette(TProgram::AppPalette) = palette;
    TProgram::SetVideoMode(mode);
    if (TProgram::Application != nullptr) TProgram::Application->Redraw();
    return true;
}

bool SaveColorFile(const std::string& path)
{
    const std::string bytes = ColorFileBytes(ProgramPalette(TProgram::AppPalette), TScreen::ScreenMode);
    if (WriteFileSafely(path, {bytes}).Ok()) return true;
    MessageBox("Kann Farbkonfiguration nicht speichern!\n\rFehler Nummer 080a", mfError | mfOKButton);
    return false;
}
