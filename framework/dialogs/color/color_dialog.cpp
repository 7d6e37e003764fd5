/*
 * Builds the colour dialog: group list, item list, foreground and background selectors, a sample
 * display, a monochrome selector shown only on a monochrome application palette, and OK and
 * Cancel. Column widths grow with the longest group or item name, and the dialog width follows
 * from them. The data record is a whole TPalette kept in Pal. SetData refocuses the remembered
 * group so the lists follow, and cmNewColorIndex broadcasts choose the entry the display shows.
 */
#include "framework/dialogs/color/color_dialog.h"

#include <algorithm>

#include "framework/app/program.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/color/color_commands.h"
#include "framework/dialogs/color/color_display.h"
#include "framework/dialogs/color/color_group_list.h"
#include "framework/dialogs/color/color_item_list.h"
#include "framework/dialogs/color/color_selector.h"
#include "framework/dialogs/color/mono_selector.h"
#include "framework/dialogs/label.h"
#include "framework/views/scroll_bar.h"

// The constructor reads these texts, so changing them affects only dialogs built afterwards.
std::string TColorDialog::TitleText = "Farben";
std::string TColorDialog::GroupText = "~G~ruppe";
std::string TColorDialog::ItemText = "~B~ereich";
std::string TColorDialog::ForegroundText = "~V~ordergrd.";
std::string TColorDialog::BackgroundText = "~H~intergrd.";
std::string TColorDialog::SampleText = "Text ";
std::string TColorDialog::ColorText = "~F~arbe";
std::string TColorDialog::OkText = "O~K~";
std::string TColorDialog::CancelText = "Abbruch";

namespace {
// The column widths of the classic dialog.
constexpr int kGroupListWidth = 15;
constexpr int kItemListWidth = 20;
constexpr int kMonoWidth = 15;

// A list shows a name from its second cell and keeps its last cell free.
template <class T>
int ListWidth(const T* chain, int classic)
{
    // Example: a widest name of 18 characters gives 19; if every name is shorter, the classic
    // width stays.
    int width = classic;
    for (; chain != nullptr; chain = chain->Next.get())
        width = std::max(width, static_cast<int>(chain->Name.size()) + 1);
    return width;
}

int ItemListWidth(const TColorGroup* groups)
{
    int width = kItemListWidth;
    for (; groups != nullptr; groups = groups->Next.get())
        width = std::max(width, ListWidth(groups->Items.get(), kItemListWidth));
    return width;
}

// A label over a control, as wide as its text and one cell more.
TLabel* LabelAt(int x, int y, const std::string& text, TView* link)
{
    return new TLabel(TRect(x, y, x + CStrLen(text) + 1, y + 1), text, link);
}

// The dialog's width: the classic 61 plus what the wider columns need.
int DialogWidth(const TColorGroup* groups)
{
    // With classic widths, right is 15 + 6 + 20 = 41, and with a mono text width up to 10 the
    // result is max(61, 41 + 4 + 15) = 61.
    const int right = ListWidth(groups, kGroupListWidth) + 6 + ItemListWidth(groups);
    const int monoWidth = std::max(kMonoWidth, TMonoSelector::TextWidth() + 5);
    return std::max(right + 20, right + 4 + monoWidth);
}
}  // namespace

TColorDialog::TColorDialog(const TPalette& palette, std::unique_ptr<TColorGroup> groups)
    : TDialog(TRect(0, 0, DialogWidth(groups.get()), 18), TitleText)
{
    Options |= ofCentered;
    const int groupWidth = ListWidth(groups.get(), kGroupListWidth);
    const int itemWidth = ItemListWidth(groups.get());
    // The first group's items pointer is taken before groups is moved into the group list below.
    TColorItem* firstItems = groups != nullptr ? groups->Items.get() : nullptr;

    auto* bar = new TScrollBar(TRect(3 + groupWidth, 3, 4 + groupWidth, 14));
    Insert(bar);
    Groups = new TColorGroupList(TRect(3, 3, 3 + groupWidth, 14), bar, std::move(groups));
    Insert(Groups);
    Insert(LabelAt(2, 2, GroupText, Groups));

    const int itemX = groupWidth + 6;
    // Everything right of the item list is placed from this column, so wider lists shift the
    // selectors, display and mono selector together.
    const int right = itemX + itemWidth;  // the column of the item list's scroll bar
    bar = new TScrollBar(TRect(right, 3, right + 1, 14));
    Insert(bar);
    auto* items = new TColorItemList(TRect(itemX, 3, right, 14), bar, firstItems);
    Insert(items);
    Insert(LabelAt(itemX - 1, 2, ItemText, items));

    ForSel = new TColorSelector(TRect(right + 4, 3, right + 16, 7), csForeground);
    Insert(ForSel);
    ForLabel = new TLabel(TRect(right + 4, 2, right + 16, 3), ForegroundText, ForSel);
    Insert(ForLabel);
    BakSel = new TColorSelector(TRect(right + 4, 9, right + 16, 11), csBackground);
    Insert(BakSel);
    BakLabel = new TLabel(TRect(right + 4, 8, right + 16, 9), BackgroundText, BakSel);
    Insert(BakLabel);
    Display = new TColorDisplay(TRect(right + 3, 12, right + 17, 14), SampleText);
    Insert(Display);

    const int monoWidth = std::max(kMonoWidth, TMonoSelector::TextWidth() + 5);
    // The mono selector overlaps the foreground selector's area and is shown in its place on a
    // monochrome palette.
    MonoSel = new TMonoSelector(TRect(right + 3, 3, right + 3 + monoWidth, 7));
    MonoSel->Hide();
    Insert(MonoSel);
    MonoLabel = LabelAt(right + 2, 2, ColorText, MonoSel);
    MonoLabel->Hide();
    Insert(MonoLabel);

    const int w = Size.X;
    Insert(new TButton(TRect(w - 25, 15, w - 15, 17), OkText, cmOK, bfDefault));
    Insert(new TButton(TRect(w - 13, 15, w - 3, 17), CancelText, cmCancel, bfNormal));
    SelectNext(false);

    // The monochrome switch comes before SetData; an empty palette skips SetData and leaves Pal as
    // it is.
    if (TProgram::AppPalette == apMonochrome) UseMonoSelector();
    if (!palette.empty()) SetData(&palette);
}

void TColorDialog::UseMonoSelector()
{
    for (TView* v : {static_cast<TView*>(ForLabel), static_cast<TView*>(ForSel), static_cast<TView*>(BakLabel),
                     static_cast<TView*>(BakSel)}) {
        v->Hide();
        // A hidden label would still answer its hot key.
        v->SetState(sfDisabled, true);
    }
    MonoSel->Show();
    MonoLabel->Show();
}

size_t TColorDialog::DataSize() { return sizeof(TPalette); }

void TColorDialog::GetData(void* rec) { *static_cast<TPalette*>(rec) = Pal; }

void TColorDialog::SetData(const void* rec)
{
    Pal = *static_cast<const TPalette*>(rec);
    // The display drops its entry first and shows none until a focused item sets it again.
    Display->SetColor(nullptr, 0);
    // An out-of-range GroupIndex falls back to the first group; with no groups nothing is focused,
    // but the list is still selected.
    if (GroupIndex >= Groups->GetNumGroups()) GroupIndex = 0;
    // Focusing the group shows its items, and focusing its item shows the entry.
    if (Groups->GetNumGroups() > 0) Groups->FocusItem(GroupIndex);
    Groups->Select();
}

void TColorDialog::PaletteChanged() {}

void TColorDialog::HandleEvent(TEvent& event)
{
    // GroupIndex is read from the list before the dialog passes the broadcast on, so SetData can
    // return to that group.
    if (event.What == evBroadcast && event.Command == cmNewColorItem) GroupIndex = Groups->Focused;
    TDialog::HandleEvent(event);
    if (event.What != evBroadcast) return;
    switch (event.Command) {
    case cmNewColorIndex:
        Display->SetColor(&Pal, static_cast<int>(event.InfoLong));
        break;
    case cmColorForegroundChanged:
    case cmColorBackgroundChanged:
        // PaletteChanged does nothing here and runs only while the display has an entry.
        if (Display->HasColor()) PaletteChanged();
        break;
    default:
        break;
    }
}
