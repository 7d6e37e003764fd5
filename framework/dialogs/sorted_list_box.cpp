/*
 * Runs the incremental search of a sorted list box inside HandleEvent. Each typed character, after
 * TransformChar, extends or shortens a search text taken from the focused item's text, and
 * SearchList looks up its GetKey form in the collection. The focus moves only when the item found
 * really begins with that text; otherwise SearchPos falls back. SearchPos and the focus are shared
 * state: whenever the focus moves by other means SearchPos returns to 0, and PlaceCursor puts the
 * cursor SearchPos columns into the focused cell.
 */
#include "framework/dialogs/sorted_list_box.h"

#include <string_view>

#include "framework/core/cp850.h"

namespace {
// Whether the first count characters of a and b agree, letters compared in upper case.
bool EqualPrefix(std::string_view a, std::string_view b, int count)
{
    // A count longer than either text cannot match, so the loop never reads past an end.
    if (count < 0 || static_cast<int>(a.size()) < count || static_cast<int>(b.size()) < count) return false;
    for (int i = 0; i < count; ++i) {
        if (UpCaseUmlaut(static_cast<uint8_t>(a[i])) != UpCaseUmlaut(static_cast<uint8_t>(b[i]))) return false;
    }
    return true;
}

// Letters are consumed even when nothing matches, so that a typing slip in the list does
// not press a button whose hot key it is.
bool IsLetter(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0x84 || c == 0x94 || c == 0x81 ||
           c == 0x8E || c == 0x99 || c == 0x9A || c == 0xE1;
}
}  // namespace

TSortedListBox::TSortedListBox(const TRect& bounds, int numCols, TScrollBar* scrollBar)
    : TListBox(bounds, numCols, scrollBar)
{
    ShowCursor();
    SetCursor(1, 0);
}

std::string TSortedListBox::GetKey(const std::string& s) { return s; }

uint8_t TSortedListBox::TransformChar(uint8_t c) { return c; }

bool TSortedListBox::SearchList(const std::string& key, int& index)
{
    if (const auto* sorted = dynamic_cast<const TSortedCollection<std::string, std::string_view>*>(List))
        return sorted->Search(key, index);
    // Without a sorted string collection, index stays at Range, past the last item, so the match
    // check in HandleEvent fails and the search text is rolled back.
    index = Range;
    return false;
}

void TSortedListBox::PlaceCursor()
{
    TPoint cell;
    if (Range > 0 && ItemCell(Focused, cell)) SetCursor(cell.X + SearchPos, cell.Y);
}

void TSortedListBox::Draw()
{
    TListBox::Draw();
    PlaceCursor();
}

void TSortedListBox::NewList(TCollectionBase* list)
{
    SearchPos = 0;
    TListBox::NewList(list);
}

void TSortedListBox::HandleEvent(TEvent& event)
{
    // The character is transformed before the list box sees the event, so the base handling and
    // the search below use the same character.
    if (event.What == evKeyDown && event.CharCode() != 0) event.SetCharCode(TransformChar(event.CharCode()));
    const int oldValue = Focused;
    TListBox::HandleEvent(event);
    if (oldValue != Focused) {
        SearchPos = 0;
        PlaceCursor();
    }
    if (event.What != evKeyDown || event.CharCode() == 0) return;

    const uint8_t ch = event.CharCode();
    std::string curString = Focused < Range ? GetText(Focused, 255) : std::string();
    const int oldPos = SearchPos;
    const bool shift = (event.ShiftState & kbShift) != 0;
    if (event.KeyCode == kbBack) {
        // With nothing to shorten, Backspace returns before the event is cleared, so other views
        // still get it.
        if (SearchPos == 0) return;
        --SearchPos;
        if (SearchPos == 0) HandleDir = shift;
        curString.resize(static_cast<size_t>(SearchPos));
    } else if (ch == '.') {
        const size_t dot = curString.find('.');
        // For a focused "BRIEF.TXT" the dot is at index 5, so SearchPos becomes 6; without a dot
        // the search starts again at 0.
        SearchPos = dot == std::string::npos ? 0 : static_cast<int>(dot) + 1;
    } else {
        ++SearchPos;
        if (SearchPos == 1) HandleDir = shift;
        curString.resize(static_cast<size_t>(SearchPos - 1), ' ');
        curString += static_cast<char>(ch);
    }

    int value = Range;
    SearchList(GetKey(curString), value);
    // Search may return only the place where the key would go; EqualPrefix confirms that the item
    // there begins with the search text, and otherwise SearchPos returns to its old value.
    if (value >= 0 && value < Range && EqualPrefix(GetText(value, 255), curString, SearchPos)) {
        if (value != oldValue) {
            FocusItem(value);
            DrawView();
        }
    } else {
        SearchPos = oldPos;
    }
    PlaceCursor();
    // A character that advanced or shortened the search is consumed, and so is any letter.
    if (SearchPos != oldPos || IsLetter(ch)) ClearEvent(event);
}
