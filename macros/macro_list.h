#pragma once
// The macro list: one item per index record, sorted by name, and the list box that shows
// it.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/collection.h"
#include "framework/dialogs/sorted_list_box.h"

struct TMacroListItem {
    std::string Name;      // the index record's name, code page 850
    int16_t RecordNo = 0;  // the index record's number in the index file, from 0
};

// Sorted by name in ascending byte order (digits before capitals, the underscore after
// them, umlauts at the end; a name that begins another comes first). Equal names are
// held once: the item inserted first stays.
class TMacroCollection : public TSortedCollection<TMacroListItem, std::string_view> {
public:
    TMacroCollection();
    ~TMacroCollection() override;

    std::string_view KeyOf(const TMacroListItem* item) const override;
    int Compare(const std::string_view& key1, const std::string_view& key2) const override;
};

// A typed character as a macro name holds it: a blank becomes an underscore, "a" to "z"
// become capitals, everything else (umlauts too) stays.
uint8_t MacroNameChar(uint8_t c);

// One column of names; typed letters search the list as the names are written (my
// finds MY_MACRO). Palette: the list viewer's.
class TMacroListBox : public TSortedListBox {
public:
    TMacroListBox(const TRect& bounds, TScrollBar* scrollBar);

    std::string GetText(int item, int maxLen) override;

protected:
    uint8_t TransformChar(uint8_t c) override;
    bool SearchList(const std::string& key, int& index) override;
};
