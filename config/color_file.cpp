/*
 * Turns the palette in use and a screen mode into the colour file's bytes and back, and loads and
 * saves that file. LoadColorFile validates the whole file through ParseColorFile before it touches
 * the program palette, the video mode or the screen. SaveColorFile builds the bytes with
 * ColorFileBytes and hands them to WriteFileSafely, which refuses to follow a link. When saving
 * fails it shows a message box.
 */
#include "config/color_file.h"

#include "config/damaged_file.h"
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
    // The size and the length byte are checked first. ReadStr then takes exactly the palette bytes
    // and ReadWord the last two.
    if (bytes.size() != ColorFileSize || static_cast<uint8_t>(bytes[0]) != ProgramPaletteSize) return false;
    TMemoryStream s(bytes);
    palette = s.ReadStr();
    screenMode = s.ReadWord();
    return s.Status == stOk;
}

bool LoadColorFile(const std::string& path)
{
    TDosStream file(path, stOpenRead | stRegularOnly);
    if (file.Status != stOk) return false;
    std::string bytes(ColorFileSize, '\0');
    // Only a file of the right size is read. Any other size leaves the zeroed buffer, and the
    // check below treats it as damaged.
    if (file.GetSize() == static_cast<int64_t>(ColorFileSize)) file.Read(bytes.data(), bytes.size());
    TPalette palette;
    uint16_t mode = 0;
    if (file.GetSize() != static_cast<int64_t>(ColorFileSize) || file.Status != stOk ||
        !ParseColorFile(bytes, palette, mode)) {
        KeepDamagedFile(path);
        return false;
    }
    // The global palette changes only after the whole file has passed.
    ProgramPalette(TProgram::AppPalette) = palette;
    TProgram::SetVideoMode(mode);
    // There may be no application yet, for example during start-up, so nothing is redrawn then.
    if (TProgram::Application != nullptr) TProgram::Application->Redraw();
    return true;
}

bool SaveColorFile(const std::string& path)
{
    const std::string bytes = ColorFileBytes(ProgramPalette(TProgram::AppPalette), TScreen::ScreenMode);
    const TFileWriteResult result = WriteFileSafely(path, {bytes}, {.NoFollow = true});
    if (result.Ok()) return true;
    const std::string refused = RefusedFileText(path, result);
    // When there is no refusal text, the generic message 080a is shown; otherwise the reason is
    // added to the message.
    if (refused.empty())
        MessageBox("Kann Farbkonfiguration nicht speichern!\n\rFehler Nummer 080a", mfError | mfOKButton);
    else
        MessageBoxFitting("Kann Farbkonfiguration nicht speichern!\n\r" + refused, mfError | mfOKButton);
    return false;
}
