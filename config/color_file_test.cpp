// The colour file KLX.CFG: its bytes, damaged files, loading into the palette in use and
// saving with message 080a.
#include "config/color_file.h"

#include "config/damaged_file.h"

#include <gtest/gtest.h>

#include "framework/core/screen.h"
#include "framework/testing/app_fixture.h"
#include "framework/testing/temp_directory.h"
#include "framework/testing/ordinary_user.h"
#include "framework/views/desktop.h"

namespace {

namespace fs = std::filesystem;

// An application that draws with the program's palettes.
class TPaletteApp : public TApplication {
public:
    // The application draws from ProgramPalette, so changing that palette shows up on the test
    // screen.
    const TPalette& GetPalette() const override { return ProgramPalette(AppPalette); }
};

class ColorFileTest : public ::testing::Test {
protected:
    TTempDirectory dir;
    std::string path = (dir.Path() / "KLX.CFG").string();
    TTestScreen screen;
    std::unique_ptr<TPaletteApp> app;

    // The program palettes are global. They are reset before and after each test so that tests do
    // not see each other's changes.
    void SetUp() override { ResetProgramPalettes(); }
    void TearDown() override
    {
        // The application is destroyed before the palettes are reset.
        app.reset();
        ResetProgramPalettes();
    }
    void Start()
    {
        app = std::make_unique<TPaletteApp>();
        app->Expose();  // drawn as the first event fetch draws it
    }
    std::string FileBytes() const { return ReadWholeFile(path); }
    // The attribute of the desktop's background, entry 1.
    static uint8_t DeskTopAttr() { return ScreenAttr(0, 1); }
};

TEST_F(ColorFileTest, HoldsLengthPaletteAndScreenMode)
{
    const TPalette& colour = DefaultProgramPalette(apColor);
    const std::string bytes = ColorFileBytes(colour, smCO80 | smFont8x8);
    // 1 length byte, 71 palette bytes and 2 mode bytes make 74.
    ASSERT_EQ(bytes.size(), 74u);
    EXPECT_EQ(bytes[0], 71);
    EXPECT_EQ(bytes.substr(1, 71), colour);
    // The mode word is stored low byte first.
    EXPECT_EQ(bytes.substr(72), std::string("\x03\x01", 2));
    TPalette palette;
    uint16_t mode = 0;
    ASSERT_TRUE(ParseColorFile(bytes, palette, mode));
    EXPECT_EQ(palette, colour);
    EXPECT_EQ(mode, smCO80 | smFont8x8);
}

TEST_F(ColorFileTest, ADamagedFileIsIgnoredWhole)
{
    std::string good = ColorFileBytes(TPalette(71, '\x4E'), smCO80);
    std::string wrongLength = good;
    wrongLength[0] = 70;
    // The byte '\x47' is 71, so several of these inputs have a correct length byte and only a
    // wrong size. The last input has the right size and the wrong length byte.
    const std::string cases[] = {"", std::string(1, '\x47'), std::string(70, '\x47'), std::string(72, '\x47'),
                                 good.substr(0, 73), good + "x", std::string(1000, '\x47'), wrongLength};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        TPalette palette = "unchanged";
        uint16_t mode = 0;
        EXPECT_FALSE(ParseColorFile(bytes, palette, mode));
        // A rejected parse leaves the caller's palette untouched.
        EXPECT_EQ(palette, "unchanged");
    }
    // Loaded: nothing changes; the damaged file is kept as KLX.CFG.DEFEKT, with one note for
    // the end. A directory by that name and no file at all are no damaged files.
    Start();
    // This file is one byte short of a colour file, so it counts as damaged.
    dir.File("KLX.CFG", good.substr(0, 73));
    const size_t notes = DamagedFileNotes().size();
    EXPECT_FALSE(LoadColorFile(path));
    // A directory and a missing file fail to load without adding a note; only the short file adds
    // one.
    EXPECT_FALSE(LoadColorFile(dir.Directory("KLX.DIR").string()));
    EXPECT_FALSE(LoadColorFile((dir.Path() / "FEHLT.CFG").string()));
    EXPECT_EQ(ProgramPalette(apColor), DefaultProgramPalette(apColor));
    // The desktop background still has its default attribute, so nothing was redrawn with new
    // colours.
    EXPECT_EQ(DeskTopAttr(), 0x01);
    EXPECT_EQ(ReadWholeFile(path + ".DEFEKT"), good.substr(0, 73));
    ASSERT_EQ(DamagedFileNotes().size(), notes + 1);
    EXPECT_EQ(DamagedFileNotes().back(),
              "Die besch\x84" "digte Datei " + path + " wurde als " + path + ".DEFEKT aufbewahrt.");
    ASSERT_TRUE(SaveColorFile(path));
    // Saving a new file leaves the kept damaged copy as it was.
    EXPECT_EQ(ReadWholeFile(path + ".DEFEKT"), good.substr(0, 73)) << "the new file does not touch it";
}

TEST_F(ColorFileTest, LoadingReplacesThePaletteInUseAndRedraws)
{
    TPalette stored = DefaultProgramPalette(apColor);
    // Index 0 is entry 1, the desktop background. After loading, the desktop must be redrawn in
    // 0x4E.
    stored[0] = '\x4E';
    dir.File("KLX.CFG", ColorFileBytes(stored, smCO80));
    Start();
    EXPECT_EQ(DeskTopAttr(), 0x01);
    ASSERT_TRUE(LoadColorFile(path));
    EXPECT_EQ(ProgramPalette(apColor), stored);
    EXPECT_EQ(DeskTopAttr(), 0x4E);
}

TEST_F(ColorFileTest, AColourFileReadOnAMonochromeDisplayReplacesTheMonochromePalette)
{
    const TPalette& colour = DefaultProgramPalette(apColor);
    dir.File("KLX.CFG", ColorFileBytes(colour, smCO80));
    // A display without colours makes the application use the monochrome palette.
    screen.Backend.SetHasColors(false);
    Start();
    ASSERT_TRUE(LoadColorFile(path));
    // The display stays monochrome; its palette now holds the colour values.
    EXPECT_EQ(TProgram::AppPalette, apMonochrome);
    EXPECT_EQ(ProgramPalette(apMonochrome), colour);
    EXPECT_EQ(ProgramPalette(apColor), colour);
    EXPECT_EQ(DeskTopAttr(), 0x01);
    EXPECT_TRUE(SaveColorFile(path));
    // The saved mode is that of the monochrome screen, not the colour mode that was read from the
    // file.
    EXPECT_EQ(FileBytes(), ColorFileBytes(colour, smMono));
}

TEST_F(ColorFileTest, SavingWritesThePaletteInUse)
{
    Start();
    // Palette index 12 is file byte 13, because byte 0 holds the length.
    ProgramPalette(apColor)[12] = '\x4F';
    dir.File("KLX.CFG", "old");
    EXPECT_TRUE(SaveColorFile(path));
    const std::string bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 74u);
    EXPECT_EQ(bytes[13], '\x4F');
    // The mode word here has a high byte of zero.
    EXPECT_EQ(bytes.substr(72), std::string("\x03\x00", 2));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"KLX.CFG"});  // nothing is left beside it
}

TEST_F(ColorFileTest, AFileThatCannotBeWrittenGives080aAndStaysWhole)
{
    Start();
    dir.File("KLX.CFG", "old");
    // With a read-only directory, the new file cannot be created next to the old one.
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The message box, closed by the child with Enter.
    EXPECT_EXIT(
        {
            BecomeOrdinaryUser();
            std::string shown;
            TInputScript script(screen.Backend);
            script.Then([&] { shown = ScreenDump(); }).Keys({kbEnter});
            const bool saved = SaveColorFile(path);
            const bool told = shown.find("Kann Farbkonfiguration") != std::string::npos &&
                              shown.find("Fehler Nummer 080a") != std::string::npos;
            std::_Exit(!saved && told ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The failed save left the old bytes in place.
    EXPECT_EQ(FileBytes(), "old");
    fs::permissions(dir.Path(), fs::perms::all);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"KLX.CFG"});
}

}  // namespace
