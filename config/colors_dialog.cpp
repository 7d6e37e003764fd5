#include "config/colors_dialog.h"

#include <iterator>

#include "config/app_palette.h"
#include "framework/app/program.h"
#include "framework/dialogs/color/color_dialog.h"

namespace {

struct TItemRow {
    const char* Group;  // the group's name on its first item, else nullptr
    const char* Item;
    uint8_t Entry;
};

// The groups and items of the dialog. The desktop background (entry 1) is not offered:
// "Arbeitsoberfläche" names the dialog frame's entry 32.
const TItemRow kItems[] = {
    {"Arbeitsoberfl\x84" "che", "Farbe", 32},
    {"Men\x81" "s", "Normal", 2},
    {nullptr, "Deaktiviert", 3},
    {nullptr, "Kurzwahl", 4},
    {nullptr, "Ausgew\x84" "hlt", 5},
    {nullptr, "Ausgew\x84" "hlt deaktiviert", 6},
    {nullptr, "Kurzwahl ausgew\x84" "hlt", 7},
    {"Dialogfenster", "Rahmen/Hintergrund", 33},
    {nullptr, "Rahmen-Icons", 34},
    {nullptr, "Rollbalken", 35},
    {nullptr, "Rollbalken-Icons", 36},
    {nullptr, "Text", 37},
    {nullptr, "Bezeichner normal", 38},
    {nullptr, "Bezeichner ausgew\x84" "hlt", 39},
    {nullptr, "Bezeichner Kurzwahl", 40},
    {nullptr, "Knopf normal", 41},
    {nullptr, "Knopf Standard", 42},
    {nullptr, "Knopf ausgew\x84" "hlt", 43},
    {nullptr, "Knopf deaktiviert", 44},
    {nullptr, "Knopf Kurzwahl", 45},
    {nullptr, "Knopf Schatten", 46},
    {nullptr, "Schalter normal", 47},
    {nullptr, "Schalter ausgew\x84" "hlt", 48},
    {nullptr, "Schalter Kurzwahl", 49},
    {nullptr, "Eingabezeile normal", 50},
    {nullptr, "Eingabezeile ausgew\x84" "hlt", 51},
    {nullptr, "Eingabepfeil", 52},
    {nullptr, "History Knopf", 53},
    {nullptr, "History Seiten", 54},
    {nullptr, "History-Balken Seite", 55},
    {nullptr, "History-Balken Icons", 56},
    {nullptr, "Liste normal", 57},
    {nullptr, "Liste fokussiert", 58},
    {nullptr, "Liste ausgew\x84" "hlt", 59},
    {nullptr, "Liste Teiler", 60},
    {nullptr, "Informationszeile", 61},
    {"Editorfenster", "Rahmen passiv", 8},
    {nullptr, "Rahmen aktiv", 9},
    {nullptr, "Rahmen Icons", 10},
    {nullptr, "Rollbalken", 11},
    {nullptr, "Rollbalken-Icons", 12},
    {nullptr, "Text", 13},
    {nullptr, "Markierter Text", 14},
    {"Kalender", "Rahmen passiv", 16},
    {nullptr, "Rahmen aktiv", 17},
    {nullptr, "Rahmen Icons", 18},
    {nullptr, "Rollbalken", 19},
    {nullptr, "Rollbalken-Icons", 20},
    {nullptr, "Normaler Text", 21},
    {nullptr, "Aktueller Tag", 22},
    {"Ascii Tabelle", "Rahmen passiv", 24},
    {nullptr, "Rahmen aktiv", 25},
    {nullptr, "Rahmen Icons", 26},
    {nullptr, "Rollbalken", 27},
    {nullptr, "Rollbalken-Icons", 28},
    {nullptr, "Text", 29},
};

// The colour dialog that puts each change into the palette in use and redraws the
// screen, so that the user sees it on every window behind the dialog.
class TLiveColorDialog : public TColorDialog {
public:
    using TColorDialog::TColorDialog;

protected:
    void PaletteChanged() override
    {
        ProgramPalette(TProgram::AppPalette) = Pal;
        TProgram::Application->Redraw();
    }
};

}  // namespace

std::unique_ptr<TColorGroup> ProgramColorGroups()
{
    // Built from the last row back, each group once its items are complete.
    std::unique_ptr<TColorGroup> groups;
    std::unique_ptr<TColorItem> items;
    for (auto row = std::rbegin(kItems); row != std::rend(kItems); ++row) {
        items = ColorItem(row->Item, row->Entry, std::move(items));
        if (row->Group != nullptr) groups = ColorGroup(row->Group, std::move(items), std::move(groups));
    }
    return groups;
}

void ColorsDialog()
{
    TProgram* app = TProgram::Application;
    TPalette& palette = ProgramPalette(TProgram::AppPalette);
    const TPalette old = palette;
    auto* dialog = new TLiveColorDialog("", ProgramColorGroups());
    dialog->HelpCtx = hcNoContext;
    if (app->ExecuteDialog(dialog, &palette) == cmCancel) palette = old;
    app->Redraw();
}
