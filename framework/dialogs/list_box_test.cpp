// Screen tests of the list viewer, list box and sorted list box in a dialog.
#include "framework/dialogs/list_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/cp850.h"
#include "framework/core/format_str.h"
#include "framework/core/screen.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/sorted_list_box.h"
#include "framework/testing/dialog_fixture.h"
#include "framework/views/scroll_bar.h"

namespace {

// Application entries 57..60 (colour): the list viewer in a dialog.
constexpr uint8_t ListNormal = 0x30;
constexpr uint8_t ListFocused = 0x2F;
constexpr uint8_t ListSelected = 0x3E;
constexpr uint8_t ListDivider = 0x31;

std::unique_ptr<TStringCollection> Strings(std::initializer_list<std::string_view> items)
{
    auto c = std::make_unique<TStringCollection>();
    for (std::string_view s : items) c->Insert(s);
    return c;
}

// "Eintrag 01" .. "Eintrag nn"
std::unique_ptr<TStringCollection> Entries(int n)
{
    auto c = std::make_unique<TStringCollection>();
    for (int i = 1; i <= n; ++i) c->Insert(FormatStr("Eintrag %02d", {i}));
    return c;
}

// A dialog with a vertical scroll bar, a list box of 6 rows by 27 columns tied to it, and
// a button after them; the list has the focus.
class ListBoxTest : public DialogScreenTest {
protected:
    void Build(TListBox* list)
    {
        Dlg = new TRecordingDialog(TRect(0, 0, 40, 12), "Liste");
        Dlg->Insert(Bar);
        List = list;
        Dlg->Insert(List);
        Ok = new TButton(TRect(3, 9, 13, 11), "O~K~", cmOK, bfDefault);
        Dlg->Insert(Ok);
        Open(Dlg);
    }
    void SetUp() override { Build(new TListBox(TRect(3, 2, 30, 8), 1, Bar)); }
    // The dialog goes first, while the collections it shows still exist.
    void TearDown() override { delete Dlg; }

    // Shows c. The list box destroys the list it replaces, but not the last one: Items
    // holds that until the end of the test.
    void Show(std::unique_ptr<TStringCollection>& c)
    {
        (void)Items.release();
        Items = std::move(c);
        List->NewList(Items.get());
    }

    std::unique_ptr<TStringCollection> Items;
    TScrollBar* Bar = new TScrollBar(TRect(30, 2, 31, 8));
    TRecordingDialog* Dlg = nullptr;
    TListBox* List = nullptr;
    TButton* Ok = nullptr;
};

TEST_F(ListBoxTest, DrawsItemsWithTheFocusedOneHighlightedWhileSelected)
{
    auto c = Entries(20);
    Show(c);
    ASSERT_EQ(Dlg->Current, List);
    EXPECT_EQ(Text(List, 0, 0, 12), " Eintrag 01 ");
    EXPECT_EQ(Text(List, 1, 5, 10), "Eintrag 06");
    EXPECT_EQ(Attr(List, 1, 0), ListFocused);
    EXPECT_EQ(Attr(List, 26, 0), ListFocused);
    EXPECT_EQ(Attr(List, 1, 1), ListNormal);
    EXPECT_EQ(Char(Bar, 0, 1), 0xFE);  // the thumb at the top

    // With the focus on the button the focused item keeps the "selected" colour.
    Keys({kbTab});
    ASSERT_EQ(Dlg->Current, Ok);
    EXPECT_EQ(Attr(List, 1, 0), ListSelected);
    EXPECT_EQ(Attr(List, 1, 1), ListNormal);
}

TEST_F(ListBoxTest, KeysMoveTheFocusAndScroll)
{
    auto c = Entries(20);
    Show(c);
    struct Step {
        uint16_t Key;
        int Focused;
        int Top;
    };
    // Home and End go to the top and bottom row of the page, Ctrl-PgUp/PgDn to the ends.
    const Step steps[] = {
        {kbDown, 1, 0},       {kbEnd, 5, 0},      {kbDown, 6, 1},      {kbHome, 1, 1},
        {kbPgDn, 7, 2},       {kbCtrlPgDn, 19, 14}, {kbDown, 19, 14},  {kbPgUp, 13, 13},
        {kbUp, 12, 12},       {kbCtrlE, 11, 11},  {kbCtrlPgUp, 0, 0},  {kbUp, 0, 0},
        {kbRight, 0, 0},      {kbLeft, 0, 0},
    };
    for (const Step& s : steps) {
        Keys({s.Key});
        SCOPED_TRACE(testing::Message() << "key " << std::hex << s.Key);
        EXPECT_EQ(List->Focused, s.Focused);
        EXPECT_EQ(List->TopItem, s.Top);
        EXPECT_EQ(Bar->Value, s.Focused);
        const int row = s.Focused - s.Top;
        EXPECT_EQ(Text(List, 1, row, 10), FormatStr("Eintrag %02d", {s.Focused + 1}));
        EXPECT_EQ(Attr(List, 1, row), ListFocused);
    }
}

TEST_F(ListBoxTest, SpaceAndDoubleClickSelectAnItemASingleClickFocusesIt)
{
    auto c = Entries(20);
    Show(c);
    Click(List, {5, 3});
    EXPECT_EQ(List->Focused, 3);
    EXPECT_FALSE(Dlg->Broadcasted(cmListItemSelected, List));

    DoubleClick(List, {5, 2});
    EXPECT_EQ(List->Focused, 2);
    EXPECT_TRUE(Dlg->Broadcasted(cmListItemSelected, List));

    Dlg->Broadcasts.clear();
    Keys({kbDown});
    Type(" ");
    EXPECT_EQ(List->Focused, 3);
    EXPECT_TRUE(Dlg->Broadcasted(cmListItemSelected, List));
}

TEST_F(ListBoxTest, DraggingBelowTheListScrollsWhileTheButtonIsHeld)
{
    auto c = Entries(20);
    Show(c);
    Backend.PushMouse(evMouseDown, List->MakeGlobal({5, 0}));
    Backend.PushMouse(evMouseMove, List->MakeGlobal({5, 4}));
    Backend.PushMouse(evMouseMove, List->MakeGlobal({5, 8}));
    Backend.PushDelay(2000);
    Backend.PushMouse(evMouseUp, List->MakeGlobal({5, 8}));
    Pump(App);
    // Row 4 inside the list, then one item per four auto-repeats beyond its last row.
    EXPECT_GT(List->Focused, 5);
    EXPECT_EQ(List->TopItem, List->Focused - 5);
    EXPECT_EQ(Bar->Value, List->Focused);
    EXPECT_EQ(Attr(List, 1, 5), ListFocused);
}

TEST_F(ListBoxTest, ScrollBarMovesTheFocus)
{
    auto c = Entries(20);
    Show(c);
    Click(Bar, {0, 5});  // the down arrow
    EXPECT_EQ(List->Focused, 1);
    Click(Bar, {0, 4});  // the page below the thumb: one page less one row
    EXPECT_EQ(List->Focused, 6);
    EXPECT_EQ(List->TopItem, 1);

    // Dragging the thumb to the bottom focuses the last item.
    Drag(Bar, {0, Bar->GetPos()}, {0, 4});
    EXPECT_EQ(List->Focused, 19);
    EXPECT_EQ(List->TopItem, 14);
    EXPECT_EQ(Text(List, 1, 5, 10), "Eintrag 20");
    EXPECT_EQ(Dlg->Current, List);
}

// The wheel over the list scrolls it by three rows and leaves the focus where it is (a key
// brings it back into view); over its scroll bar it does what three presses on an arrow
// do; anywhere else it does nothing to the list.
TEST_F(ListBoxTest, WheelScrollsWithoutMovingTheFocus)
{
    auto c = Entries(20);
    Show(c);
    const auto wheel = [&](const TView* v, uint8_t direction, int times = 1) {
        for (int i = 0; i < times; ++i) Backend.PushWheel(v->MakeGlobal({0, 2}), direction);
        Pump(App);
    };
    wheel(List, mwDown);
    EXPECT_EQ(List->TopItem, 3);
    EXPECT_EQ(Text(List, 1, 0, 10), "Eintrag 04");
    EXPECT_EQ(List->Focused, 0);
    EXPECT_EQ(Bar->Value, 0);
    wheel(List, mwDown, 5);
    EXPECT_EQ(List->TopItem, 14);  // the last six items fill the list
    EXPECT_EQ(Text(List, 1, 5, 10), "Eintrag 20");
    wheel(List, mwUp);
    EXPECT_EQ(List->TopItem, 11);
    wheel(List, mwUp, 5);
    EXPECT_EQ(List->TopItem, 0);
    wheel(List, mwDown, 2);
    Keys({kbDown});
    EXPECT_EQ(List->Focused, 1);
    EXPECT_EQ(List->TopItem, 1);

    wheel(Bar, mwDown);
    EXPECT_EQ(List->Focused, 4);
    wheel(Ok, mwDown);
    EXPECT_EQ(List->Focused, 4);
    EXPECT_EQ(List->TopItem, 1);
}

TEST_F(ListBoxTest, EmptyListsShrunkRangesAndLongTextsAreSafe)
{
    // No list, then an empty one: a note in the first row, keys and clicks do nothing.
    EXPECT_EQ(Text(List, 1, 0, 6), "<leer>");
    auto empty = Strings({});
    Show(empty);
    Keys({kbDown, kbEnd, kbCtrlPgDn});
    Click(List, {3, 4});
    Type(" ");
    EXPECT_EQ(List->Focused, 0);
    EXPECT_EQ(Text(List, 1, 0, 6), "<leer>");
    EXPECT_FALSE(Dlg->Broadcasted(cmListItemSelected, List));

    // A range that no longer holds the focused item puts the focus on the first item.
    auto c = Entries(20);
    Show(c);
    Keys({kbCtrlPgDn});
    ASSERT_EQ(List->Focused, 19);
    List->SetRange(19);
    EXPECT_EQ(List->Focused, 0);
    Keys({kbCtrlPgDn});
    ASSERT_EQ(List->Focused, 18);
    List->SetRange(5);
    List->DrawView();
    EXPECT_EQ(List->Focused, 0);
    EXPECT_EQ(List->TopItem, 0);
    EXPECT_EQ(Bar->Value, 0);
    EXPECT_EQ(Bar->Max, 4);
    EXPECT_EQ(Text(List, 1, 4, 10), "Eintrag 05");
    EXPECT_EQ(Text(List, 1, 5, 10), std::string(10, ' '));

    // A text wider than the list stops at its edge; the scroll bar beside it stays.
    auto wide = Strings({std::string(300, 'x')});
    Show(wide);
    EXPECT_EQ(Text(List, 1, 0, 26), std::string(26, 'x'));
    EXPECT_EQ(Char(Bar, 0, 0), 0x1E);
}

TEST_F(ListBoxTest, DataRecordCarriesTheListAndTheFocus)
{
    auto c = Entries(20);
    TStringCollection* raw = c.get();
    Show(c);
    TListBoxRec rec{raw, 12};
    List->SetData(&rec);  // the same list again: it must stay alive
    EXPECT_EQ(List->Focused, 12);
    EXPECT_EQ(Text(List, 1, 12 - List->TopItem, 10), "Eintrag 13");

    TListBoxRec out{nullptr, -1};
    ASSERT_EQ(List->DataSize(), sizeof(TListBoxRec));
    List->GetData(&out);
    EXPECT_EQ(out.List, raw);
    EXPECT_EQ(out.Selection, 12);

    // A selection out of range is clamped.
    rec.Selection = 99;
    List->SetData(&rec);
    EXPECT_EQ(List->Focused, 19);
}

// NewList destroys the list it replaces.
TEST_F(ListBoxTest, NewListDestroysTheListItReplaces)
{
    struct TWatched : TStringCollection {
        explicit TWatched(bool* gone) : gone_(gone) {}
        ~TWatched() override { *gone_ = true; }
        bool* gone_;
    };
    bool gone = false;
    auto* first = new TWatched(&gone);
    first->Insert("a");
    List->NewList(first);
    EXPECT_EQ(List->Range, 1);
    auto c = Entries(3);
    Show(c);
    EXPECT_TRUE(gone);
    EXPECT_EQ(List->Range, 3);
}

// Two columns: items run down the first column, then the second; Left and Right move
// between the columns; the divider stands between them.
TEST_F(ListBoxTest, ColumnsAreDividedAndLeftRightMoveBetweenThem)
{
    delete Dlg;
    Bar = new TScrollBar(TRect(30, 2, 31, 8));
    Build(new TListBox(TRect(3, 2, 29, 8), 2, Bar));
    auto c = Entries(20);
    Show(c);
    // Width 26: columns of 14 cells, the second one cut by the edge.
    EXPECT_EQ(Text(List, 1, 0, 10), "Eintrag 01");
    EXPECT_EQ(Text(List, 15, 0, 10), "Eintrag 07");
    EXPECT_EQ(Char(List, 13, 3), 0xB3);
    EXPECT_EQ(Attr(List, 13, 3), ListDivider);

    Keys({kbRight});
    EXPECT_EQ(List->Focused, 6);
    EXPECT_EQ(Attr(List, 15, 0), ListFocused);
    Keys({kbRight});
    EXPECT_EQ(List->Focused, 12);
    EXPECT_EQ(List->TopItem, 6);
    EXPECT_EQ(Text(List, 15, 0, 10), "Eintrag 13");
    Keys({kbLeft, kbLeft});
    EXPECT_EQ(List->Focused, 0);
    EXPECT_EQ(List->TopItem, 0);
    Click(List, {16, 2});
    EXPECT_EQ(List->Focused, 8);

    // The wheel moves a list of columns by a whole column, to the last full one at most.
    for (int expected : {6, 12, 12}) {
        Backend.PushWheel(List->MakeGlobal({2, 2}), mwDown);
        Pump(App);
        EXPECT_EQ(List->TopItem, expected);
    }
    EXPECT_EQ(Text(List, 1, 0, 10), "Eintrag 13");
    EXPECT_EQ(List->Focused, 8);
    Backend.PushWheel(List->MakeGlobal({2, 2}), mwUp);
    Pump(App);
    EXPECT_EQ(List->TopItem, 6);
}

// --- sorted list box ------------------------------------------------------------------

// A list of file names as the file list shows them: typed letters are upper-cased, the
// umlauts included.
class TUpperCaseListBox : public TSortedListBox {
public:
    using TSortedListBox::TSortedListBox;

protected:
    uint8_t TransformChar(uint8_t c) override { return UpCaseUmlaut(c); }
};

// A list of macro names: a typed blank stands for an underscore.
class TMacroNameListBox : public TSortedListBox {
public:
    using TSortedListBox::TSortedListBox;

protected:
    uint8_t TransformChar(uint8_t c) override { return c == ' ' ? '_' : UpCaseUmlaut(c); }
};

class SortedListBoxTest : public ListBoxTest {
protected:
    void SetUp() override {}
    template <class L>
    void BuildWith(std::initializer_list<std::string_view> names)
    {
        Build(new L(TRect(3, 2, 30, 8), 1, Bar));
        auto c = Strings(names);
        Show(c);
    }
    TSortedListBox* Sorted() { return static_cast<TSortedListBox*>(List); }
    // The hardware cursor in the list's coordinates.
    TPoint CursorInList() const { return List->MakeLocal(TScreen::Cursor.Where); }
};

TEST_F(SortedListBoxTest, TypingFindsTheFirstNameWithThePrefixAndBackspaceShortensIt)
{
    BuildWith<TSortedListBox>({"alpha", "beta", "bravo", "Bernd", "charlie", "delta", "echo", "golf"});
    // Byte order: "Bernd" before the lower-case names.
    ASSERT_EQ(List->GetText(0, 255), "Bernd");
    EXPECT_TRUE(TScreen::Cursor.Visible);

    Type("b");
    EXPECT_EQ(List->GetText(List->Focused, 255), "beta");
    EXPECT_EQ(Sorted()->SearchPos, 1);
    EXPECT_EQ(CursorInList(), (TPoint{2, List->Focused}));
    Type("r");
    EXPECT_EQ(List->GetText(List->Focused, 255), "bravo");
    EXPECT_EQ(CursorInList(), (TPoint{3, List->Focused}));

    // A letter that continues no name is swallowed and changes nothing.
    Type("x");
    EXPECT_EQ(List->GetText(List->Focused, 255), "bravo");
    EXPECT_EQ(Sorted()->SearchPos, 2);
    EXPECT_TRUE(Dlg->Commands.empty());

    Keys({kbBack});
    EXPECT_EQ(List->GetText(List->Focused, 255), "beta");
    EXPECT_EQ(Sorted()->SearchPos, 1);
    EXPECT_EQ(CursorInList(), (TPoint{2, List->Focused}));

    // Moving the focus otherwise starts a new search.
    Keys({kbDown});
    EXPECT_EQ(Sorted()->SearchPos, 0);
    EXPECT_EQ(CursorInList(), (TPoint{1, List->Focused}));
    Type("g");
    EXPECT_EQ(List->GetText(List->Focused, 255), "golf");
    EXPECT_EQ(List->TopItem, List->Focused - 5);
}

TEST_F(SortedListBoxTest, UpperCaseNamesAreFoundByLowerCaseTypingAndShiftIsNoted)
{
    BuildWith<TUpperCaseListBox>({"ANTON.TXT", "BERTA.TXT", "BRIEF.DOC", "\x8EPFEL.TXT", "\x99L.TXT"});
    Type("\x84");  // ä
    EXPECT_EQ(List->GetText(List->Focused, 255), "\x8EPFEL.TXT");
    EXPECT_FALSE(Sorted()->HandleDir);

    Keys({kbCtrlPgUp});
    Backend.PushKey(0x3042, kbLeftShift);  // "B"
    Pump(App);
    EXPECT_EQ(List->GetText(List->Focused, 255), "BERTA.TXT");
    EXPECT_TRUE(Sorted()->HandleDir);
    Type("r");
    EXPECT_EQ(List->GetText(List->Focused, 255), "BRIEF.DOC");

    // "." jumps behind the dot of the focused name.
    Type(".");
    EXPECT_EQ(Sorted()->SearchPos, 6);
    EXPECT_EQ(CursorInList(), (TPoint{7, List->Focused}));
}

TEST_F(SortedListBoxTest, ATransformedBlankSearchesInsteadOfSelecting)
{
    BuildWith<TMacroNameListBox>({"MY", "MY_MACRO", "MYSELF", "ZETA"});
    Type("my ");
    EXPECT_EQ(List->GetText(List->Focused, 255), "MY_MACRO");
    EXPECT_FALSE(Dlg->Broadcasted(cmListItemSelected, List));
}

// A collection sorted without regard to case: the search lands on names of either case.
TEST_F(SortedListBoxTest, ACaseBlindCollectionIsSearchedInEitherCase)
{
    class TCaseBlindCollection : public TStringCollection {
    public:
        int Compare(const std::string_view& a, const std::string_view& b) const override
        {
            return TStringCollection::Compare(UpCaseUmlaut(a), UpCaseUmlaut(b));
        }
    };
    Build(new TSortedListBox(TRect(3, 2, 30, 8), 1, Bar));
    std::unique_ptr<TStringCollection> c = std::make_unique<TCaseBlindCollection>();
    for (const char* name : {"alpha", "Beta", "charlie", "Delta"}) c->Insert(std::string_view(name));
    Show(c);
    Type("d");
    EXPECT_EQ(List->GetText(List->Focused, 255), "Delta");
    Keys({kbBack});
    Type("B");
    EXPECT_EQ(List->GetText(List->Focused, 255), "Beta");
}

TEST_F(SortedListBoxTest, EmptyListIgnoresTyping)
{
    BuildWith<TSortedListBox>({});
    Type("ab");
    Keys({kbBack, kbBack});
    EXPECT_EQ(Sorted()->SearchPos, 0);
    EXPECT_EQ(List->Focused, 0);
    EXPECT_EQ(Text(List, 1, 0, 6), "<leer>");
}

}  // namespace
