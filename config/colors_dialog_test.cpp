// The program's colour dialog: its groups and items lead to the tabled palette entries,
// a change shows at once behind the dialog, OK keeps it and cancelling puts it back.
#include "config/colors_dialog.h"

#include <gtest/gtest.h>

#include "config/app_palette.h"
#include "framework/dialogs/color/color_dialog.h"
#include "framework/dialogs/color/color_display.h"
#include "framework/dialogs/color/color_group_list.h"
#include "framework/dialogs/color/color_item_list.h"
#include "framework/testing/app_fixture.h"
#include "framework/dialogs/dialog.h"
#include "framework/views/desktop.h"

namespace {

// An application that draws with the program's palettes.
class TPaletteApp : public TApplication {
public:
    // Views of this application take their colours from ProgramPalette(AppPalette) rather than a
    // fixed palette.
    const TPalette& GetPalette() const override { return ProgramPalette(AppPalette); }
};

class ColorsDialogTest : public ::testing::Test {
protected:
    // Declared before app, so the test screen is built before the application and destroyed after
    // it.
    TTestScreen screen;
    TPaletteApp app;

    void SetUp() override
    {
        // The palettes are reset before and after each test, because the OK case leaves a changed
        // palette behind.
        ResetProgramPalettes();
        app.Expose();  // drawn as the first event fetch draws it
    }
    void TearDown() override { ResetProgramPalettes(); }
};

// One group: its name and, for each item, the item's name and the palette entry it must lead to.
struct TExpectedGroup {
    const char* Name;
    std::vector<std::pair<const char*, int>> Items;
};

// The table the dialog must show, group by group.
const TExpectedGroup kExpected[] = {
    {"Arbeitsoberfl\x84" "che", {{"Farbe", 32}}},
    {"Men\x81" "s",
     {{"Normal", 2}, {"Deaktiviert", 3}, {"Kurzwahl", 4}, {"Ausgew\x84" "hlt", 5},
      {"Ausgew\x84" "hlt deaktiviert", 6}, {"Kurzwahl ausgew\x84" "hlt", 7}}},
    {"Dialogfenster",
     {{"Rahmen/Hintergrund", 33}, {"Rahmen-Icons", 34}, {"Rollbalken", 35}, {"Rollbalken-Icons", 36},
      {"Text", 37}, {"Bezeichner normal", 38}, {"Bezeichner ausgew\x84" "hlt", 39},
      {"Bezeichner Kurzwahl", 40}, {"Knopf normal", 41}, {"Knopf Standard", 42},
      {"Knopf ausgew\x84" "hlt", 43}, {"Knopf deaktiviert", 44}, {"Knopf Kurzwahl", 45},
      {"Knopf Schatten", 46}, {"Schalter normal", 47}, {"Schalter ausgew\x84" "hlt", 48},
      {"Schalter Kurzwahl", 49}, {"Eingabezeile normal", 50}, {"Eingabezeile ausgew\x84" "hlt", 51},
      {"Eingabepfeil", 52}, {"History Knopf", 53}, {"History Seiten", 54}, {"History-Balken Seite", 55},
      {"History-Balken Icons", 56}, {"Liste normal", 57}, {"Liste fokussiert", 58},
      {"Liste ausgew\x84" "hlt", 59}, {"Liste Teiler", 60}, {"Informationszeile", 61}}},
    {"Editorfenster",
     {{"Rahmen passiv", 8}, {"Rahmen aktiv", 9}, {"Rahmen Icons", 10}, {"Rollbalken", 11},
      {"Rollbalken-Icons", 12}, {"Text", 13}, {"Markierter Text", 14}}},
    {"Kalender",
     {{"Rahmen passiv", 16}, {"Rahmen aktiv", 17}, {"Rahmen Icons", 18}, {"Rollbalken", 19},
      {"Rollbalken-Icons", 20}, {"Normaler Text", 21}, {"Aktueller Tag", 22}}},
    {"Ascii Tabelle",
     {{"Rahmen passiv", 24}, {"Rahmen aktiv", 25}, {"Rahmen Icons", 26}, {"Rollbalken", 27},
      {"Rollbalken-Icons", 28}, {"Text", 29}}},
};

TEST_F(ColorsDialogTest, EveryItemShowsAndChangesItsTabledEntry)
{
    const TPalette palette = ProgramPalette(apColor);
    // The dialog is built and inserted directly rather than run modally, so the test can focus
    // items and read the screen between draws.
    auto* d = new TColorDialog(palette, ProgramColorGroups());
    TProgram::DeskTop->Insert(d);
    // The item list is found as the first subview of type TColorItemList.
    auto* items = dynamic_cast<TColorItemList*>(d->FirstThat([](TView* v) { return dynamic_cast<TColorItemList*>(v) != nullptr; }));
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(d->Groups->GetNumGroups(), 6);
    // Column 1 of row 0 of each list, in screen coordinates; group g is read g rows below it.
    const TPoint groupsAt = d->Groups->MakeGlobal({1, 0});
    const TPoint itemsAt = items->MakeGlobal({1, 0});
    for (int g = 0; g < 6; ++g) {
        const TExpectedGroup& expected = kExpected[g];
        SCOPED_TRACE(expected.Name);
        // Focusing a group is expected to fill the item list with that group's items, which Range
        // then counts.
        d->Groups->FocusItem(g);
        d->DrawView();
        EXPECT_EQ(ScreenText(groupsAt.X, groupsAt.Y + g, static_cast<int>(strlen(expected.Name))), expected.Name);
        ASSERT_EQ(items->Range, static_cast<int>(expected.Items.size()));
        for (int i = 0; i < items->Range; ++i) {
            const auto& [name, entry] = expected.Items[static_cast<size_t>(i)];
            SCOPED_TRACE(name);
            items->FocusItem(i);
            d->DrawView();
            // The list may scroll, so item i shows TopItem rows higher; for example, item 25 with
            // TopItem 10 is on row 15.
            const int row = i - items->TopItem;
            std::string shown(name);
            // Padding with blanks to the row width minus one checks that the name is shown whole
            // and followed by blanks only.
            shown.resize(static_cast<size_t>(items->Size.X - 1), ' ');  // whole, and nothing after it
            EXPECT_EQ(ScreenText(itemsAt.X, itemsAt.Y + row, items->Size.X - 1), shown);
            ASSERT_TRUE(d->Display->HasColor());
            // The display points into the dialog's own Pal, not at the program's palette.
            EXPECT_EQ(d->Display->Palette, &d->Pal);
            EXPECT_EQ(d->Display->Index, entry);
        }
    }
    // Nothing else: the desktop background (1), the reserved entries and the help
    // window's are not offered.
    int offered = 0;
    for (const TExpectedGroup& g : kExpected) offered += static_cast<int>(g.Items.size());
    // Worked: 1 + 6 + 29 + 7 + 7 + 6 = 56 items.
    EXPECT_EQ(offered, 56);
}

TEST_F(ColorsDialogTest, AChangeShowsAtOnceOkKeepsItCancelPutsItBack)
{
    const TPalette before = ProgramPalette(apColor);
    // A dialog behind the colour dialog, uncovered at its top-left: its background is
    // entry 33.
    auto* behind = new TDialog(TRect(0, 0, 5, 5), "");
    TProgram::DeskTop->Insert(behind);
    const TPoint cell = behind->MakeGlobal({2, 2});
    auto behindAttr = [&] { return ScreenAttr(cell.X, cell.Y); };
    // The cell reads 0x7F before any change; the keys below turn its background from 7 to 0,
    // giving 0x0F.
    ASSERT_EQ(behindAttr(), 0x7F);
    uint8_t shownWhileOpen = 0;
    std::string screenWhileOpen;
    // The script is set up before ColorsDialog(); its keys and its Then step are used up while
    // that dialog runs.
    TInputScript script(screen.Backend);
    // "Dialogfenster" / "Rahmen/Hintergrund": entry 33.
    script.Keys({kbDown, kbDown})
        .Keys({kbAltH, kbRight})  // background 7 -> 0
        .Then([&] {
            // Read while the colour dialog is still open, to show that the change already reached
            // the dialog behind it before OK or Esc.
            shownWhileOpen = behindAttr();
            screenWhileOpen = ScreenDump();
        })
        .Keys({kbEsc});
    ColorsDialog();
    // The dump holds the colour dialog's title, which shows the dialog was on screen when the
    // attribute was read.
    EXPECT_NE(screenWhileOpen.find(" Farben "), std::string::npos);
    EXPECT_EQ(shownWhileOpen, 0x0F);
    // Esc puts back both the palette and the screen behind the dialog.
    EXPECT_EQ(ProgramPalette(apColor), before);
    EXPECT_EQ(behindAttr(), 0x7F);
    EXPECT_EQ(ScreenAttr(79, 1), 0x01);  // the desktop, entry 1, never moved

    // Again, confirmed: the palette keeps the change.
    script.Keys({kbDown, kbDown}).Keys({kbAltH, kbRight}).Keys({kbEnter});
    ColorsDialog();
    TPalette expected = before;
    // The change to entry 33 is expected at index 32.
    expected[32] = '\x0F';
    EXPECT_EQ(ProgramPalette(apColor), expected);
    // The kept change still shows after the dialog has closed.
    EXPECT_EQ(behindAttr(), 0x0F);
    EXPECT_EQ(ScreenAttr(79, 1), 0x01);
}

}  // namespace
