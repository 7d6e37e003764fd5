// Screen tests of the colour dialog: its parts, how the group and item lists lead to a
// palette entry, the selectors changing that entry, the monochrome choice, the data.
#include "framework/dialogs/color/color_dialog.h"

#include <gtest/gtest.h>

#include "framework/core/screen.h"
#include "framework/dialogs/color/color_display.h"
#include "framework/dialogs/color/color_group_list.h"
#include "framework/dialogs/color/color_selector.h"
#include "framework/dialogs/color/mono_selector.h"
#include "framework/testing/dialog_fixture.h"
#include "framework/dialogs/label.h"

namespace {

// Entries 1..5 of the palette edited.
const TPalette kPalette = MakePalette({0x1E, 0x2F, 0x30, 0x47, 0x00});

std::unique_ptr<TColorGroup> TestGroups()
{
    return ColorGroup("Eins", ColorItem("Hintergrund", 1, ColorItem("Rahmen", 2)),
                      ColorGroup("Die zweite Gruppe",
                                 ColorItem("A", 3, ColorItem("Ein langer Bereichsname", 4, ColorItem("C", 5)))));
}

// Notes each change the user makes.
class TWatchedColorDialog : public TColorDialog {
public:
    using TColorDialog::TColorDialog;
    std::vector<TPalette> Changes;

protected:
    void PaletteChanged() override { Changes.push_back(Pal); }
};

class ColorDialogTest : public DialogScreenTest {
protected:
    TWatchedColorDialog* D = nullptr;

    void OpenDialog()
    {
        D = new TWatchedColorDialog(kPalette, TestGroups());
        TProgram::DeskTop->Insert(D);
    }
    void TearDown() override { App.SetScreenMode(smCO80); }

    TView* Focused() const
    {
        TView* v = D->Current;
        return v;
    }
    // The 1-based entry the sample shows.
    int ShownEntry() const
    {
        if (!D->Display->HasColor()) return 0;
        EXPECT_EQ(D->Display->Palette, &D->Pal);
        return D->Display->Index;
    }
    // The cell of colour c in a selector (its middle cell, which carries the mark).
    static TPoint Cell(int c) { return {(c % 4) * 3 + 1, c / 4}; }
    uint8_t Entry(int index) const { return static_cast<uint8_t>(D->Pal[static_cast<size_t>(index - 1)]); }
};

TEST_F(ColorDialogTest, ShowsItsPartsWithEveryNameWhole)
{
    OpenDialog();
    // The longest group name (17) widens the group list from 15 to 18 cells, the longest
    // item name (23) the item list from 20 to 24, the monochrome choice ("Hervorgehoben")
    // needs two more, and the dialog grows with them.
    EXPECT_EQ(D->Size.X, 61 + 3 + 4 + 2);
    EXPECT_EQ(D->Groups->Size.X, 18);
    EXPECT_EQ(Text(D, (D->Size.X - 8) / 2, 0, 8), " Farben ");
    EXPECT_EQ(Text(D, 3, 2, 6), "Gruppe");
    EXPECT_EQ(Text(D, 4, 3, 4), "Eins");
    EXPECT_EQ(Text(D, 4, 4, 17), "Die zweite Gruppe");
    EXPECT_EQ(Text(D, 24, 2, 7), "Bereich");
    EXPECT_EQ(Text(D, 25, 3, 11), "Hintergrund");
    EXPECT_EQ(Text(D, 25, 4, 6), "Rahmen");
    EXPECT_EQ(Text(D->ForLabel, 1, 0, 10), "Vordergrd.");
    EXPECT_EQ(Text(D->BakLabel, 1, 0, 10), "Hintergrd.");
    EXPECT_FALSE(D->MonoSel->GetState(sfVisible));
    // The group list has the focus, on the first group's first item: entry 1.
    EXPECT_EQ(Focused(), D->Groups);
    EXPECT_EQ(ShownEntry(), 1);
    EXPECT_EQ(Text(D->Display, 0, 0, 14), "Text Text Text");
    EXPECT_EQ(Text(D->Display, 0, 1, 14), "Text Text Text");
    EXPECT_EQ(Attr(D->Display, 0, 0), 0x1E);
    // The selectors mark the entry's foreground (14) and background (1).
    EXPECT_EQ(Char(D->ForSel, Cell(14).X, Cell(14).Y), 0x08);
    EXPECT_EQ(Attr(D->ForSel, Cell(14).X, Cell(14).Y), 0x0E);
    EXPECT_EQ(Char(D->ForSel, Cell(13).X, Cell(13).Y), 0xDB);
    EXPECT_EQ(Char(D->BakSel, Cell(1).X, Cell(1).Y), 0x08);
    EXPECT_EQ(D->Size.Y, 18);
}

TEST_F(ColorDialogTest, GroupsAndItemsLeadToTheirEntries)
{
    OpenDialog();
    Keys({kbDown});  // the second group: its first item, entry 3
    EXPECT_EQ(D->GroupIndex, 1);
    EXPECT_EQ(Text(D, 25, 3, 1), "A");
    EXPECT_EQ(Text(D, 25, 4, 23), "Ein langer Bereichsname");
    EXPECT_EQ(ShownEntry(), 3);
    EXPECT_EQ(Attr(D->Display, 0, 0), 0x30);
    Keys({kbTab, kbDown});  // the item list, its second item: entry 4
    EXPECT_EQ(ShownEntry(), 4);
    EXPECT_EQ(Char(D->ForSel, Cell(7).X, Cell(7).Y), 0x08);
    EXPECT_EQ(Char(D->BakSel, Cell(4).X, Cell(4).Y), 0x08);
    // The group remembers its item: back to the first group and again to the second.
    Keys({kbShiftTab, kbUp});
    EXPECT_EQ(ShownEntry(), 1);
    Keys({kbDown});
    EXPECT_EQ(ShownEntry(), 4);
    // Entry 5 holds 0 (black on black): the sample shows it in the error colour.
    Keys({kbTab, kbDown});
    EXPECT_EQ(ShownEntry(), 5);
    EXPECT_EQ(Attr(D->Display, 0, 0), TView::ErrorAttr);
    EXPECT_TRUE(D->Changes.empty());
}

TEST_F(ColorDialogTest, SelectorsChangeOnlyTheEntryShown)
{
    OpenDialog();
    Keys({kbTab, kbDown});  // "Rahmen", entry 2 = 0x2F
    Keys({kbAltV, kbRight});  // foreground 15 -> 0 (the row wraps round)
    EXPECT_EQ(Entry(2), 0x20);
    EXPECT_EQ(Attr(D->Display, 0, 0), 0x20);
    Click(D->BakSel, Cell(6));  // background 6
    EXPECT_EQ(Entry(2), 0x60);
    EXPECT_EQ(Char(D->BakSel, Cell(6).X, Cell(6).Y), 0x08);
    EXPECT_EQ(Focused(), D->BakSel);
    // Every change was reported with the palette as it then was; no other entry moved.
    ASSERT_EQ(D->Changes.size(), 2u);
    EXPECT_EQ(D->Changes[0][1], '\x20');
    EXPECT_EQ(D->Changes[1][1], '\x60');
    TPalette out;
    D->GetData(&out);
    EXPECT_EQ(out, MakePalette({0x1E, 0x60, 0x30, 0x47, 0x00}));
}

// Where the arrow keys lead in a selector: rows of four, wrapping round.
struct TArrowCase {
    TColorSel Sel;
    uint8_t From;
    uint16_t Key;
    uint8_t To;
};

TEST_F(ColorDialogTest, ArrowsWalkEveryColourOfASelector)
{
    OpenDialog();
    const TArrowCase cases[] = {
        {csForeground, 0, kbLeft, 15},  {csForeground, 15, kbRight, 0}, {csForeground, 5, kbUp, 1},
        {csForeground, 1, kbUp, 12},    {csForeground, 0, kbUp, 15},    {csForeground, 12, kbDown, 1},
        {csForeground, 15, kbDown, 0},  {csForeground, 6, kbDown, 10},  {csBackground, 7, kbRight, 0},
        {csBackground, 0, kbLeft, 7},   {csBackground, 2, kbUp, 5},     {csBackground, 0, kbUp, 7},
        {csBackground, 5, kbDown, 2},   {csBackground, 7, kbDown, 0},   {csBackground, 12, kbLeft, 6},
    };
    for (const TArrowCase& c : cases) {
        TColorSelector* s = c.Sel == csForeground ? D->ForSel : D->BakSel;
        s->Select();
        s->Color = c.From;
        Keys({c.Key});
        EXPECT_EQ(s->Color, c.To) << int(c.Sel) << " from " << int(c.From) << " key " << std::hex << c.Key;
    }
}

TEST_F(ColorDialogTest, AMonochromeDisplayOffersTheFourMonochromeAttributes)
{
    App.SetScreenMode(smMono);
    OpenDialog();
    for (TView* v : {static_cast<TView*>(D->ForSel), static_cast<TView*>(D->BakSel),
                     static_cast<TView*>(D->ForLabel), static_cast<TView*>(D->BakLabel)})
        EXPECT_FALSE(v->GetState(sfVisible));
    ASSERT_TRUE(D->MonoSel->GetState(sfVisible));
    EXPECT_EQ(Text(D->MonoLabel, 1, 0, 5), "Farbe");
    // Every text whole, beside the item list's scroll bar.
    EXPECT_EQ(Text(D->MonoSel, 1, 1, 17), "( ) Hervorgehoben");
    EXPECT_LE(D->MonoSel->Origin.X + D->MonoSel->Size.X, D->Size.X - 1);

    Keys({kbTab, kbDown});  // entry 2
    Keys({kbAltF});
    EXPECT_EQ(Focused(), D->MonoSel);
    Keys({kbDown, kbDown, kbDown});  // "Invers"
    EXPECT_EQ(Entry(2), 0x70);
    EXPECT_EQ(Text(D->MonoSel, 1, 3, 3), "(\x07)");
    Keys({kbUp});  // "Unterstrichen"
    EXPECT_EQ(Entry(2), 0x01);
    // The hidden colour selectors answer no hot key.
    Keys({kbAltV});
    EXPECT_EQ(Focused(), D->MonoSel);
    // An entry that is none of the four marks no button.
    Keys({kbAltG, kbDown});  // entry 3 (0x30)
    for (int y = 0; y < 4; ++y) EXPECT_EQ(Text(D->MonoSel, 1, y, 3), "( )") << y;
}

TEST_F(ColorDialogTest, RunsModallyWithItsData)
{
    TPalette data = kPalette;
    TInputScript script(Backend);
    script.Keys({kbTab}).Keys({kbAltH}).Keys({kbRight}).Keys({kbEnter});
    EXPECT_EQ(App.ExecuteDialog(new TColorDialog("", TestGroups()), &data), cmOK);
    EXPECT_EQ(data, MakePalette({0x2E, 0x2F, 0x30, 0x47, 0x00}));
    // Cancelled, the data stays as it was.
    script.Keys({kbAltH}).Keys({kbRight}).Keys({kbEsc});
    EXPECT_EQ(App.ExecuteDialog(new TColorDialog("", TestGroups()), &data), cmCancel);
    EXPECT_EQ(data, MakePalette({0x2E, 0x2F, 0x30, 0x47, 0x00}));
}

TEST_F(ColorDialogTest, EntriesThePaletteLacksShowNothingAndChangeNothing)
{
    D = new TWatchedColorDialog(MakePalette({0x1E, 0x2F}), TestGroups());
    TProgram::DeskTop->Insert(D);
    Keys({kbDown});  // entry 3, past the palette's end
    EXPECT_FALSE(D->Display->HasColor());
    Keys({kbAltV, kbRight});
    EXPECT_TRUE(D->Changes.empty());
    EXPECT_EQ(D->Pal, MakePalette({0x1E, 0x2F}));
    // A dialog without groups shows nothing.
    auto* empty = new TColorDialog(kPalette, nullptr);
    TProgram::DeskTop->Insert(empty);
    EXPECT_FALSE(empty->Display->HasColor());
    EXPECT_EQ(Text(empty->Groups, 1, 0, 6), "<leer>");
}

}  // namespace
