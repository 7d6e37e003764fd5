#include "macros/macro_list.h"

TMacroCollection::TMacroCollection() : TSortedCollection(100, 100) { Duplicates = false; }

// FreeItem is the plain delete, but the base class asks every collection to free its
// items in its own destructor.
TMacroCollection::~TMacroCollection() { FreeAll(); }

std::string_view TMacroCollection::KeyOf(const TMacroListItem* item) const { return item->Name; }

int TMacroCollection::Compare(const std::string_view& key1, const std::string_view& key2) const
{
    // The character traits of char compare bytes as unsigned codes.
    const int c = key1.compare(key2);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

uint8_t MacroNameChar(uint8_t c)
{
    if (c == ' ') return '_';
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 0x20);
    return c;
}

TMacroListBox::TMacroListBox(const TRect& bounds, TScrollBar* scrollBar) : TSortedListBox(bounds, 1, scrollBar) {}

std::string TMacroListBox::GetText(int item, int maxLen)
{
    const auto* list = dynamic_cast<const TMacroCollection*>(List);
    const TMacroListItem* p = list != nullptr ? list->At(item) : nullptr;
    if (p == nullptr) return std::string();
    return maxLen >= 0 && static_cast<int>(p->Name.size()) > maxLen ? p->Name.substr(0, static_cast<size_t>(maxLen))
                                                                     : p->Name;
}

uint8_t TMacroListBox::TransformChar(uint8_t c) { return MacroNameChar(c); }

bool TMacroListBox::SearchList(const std::string& key, int& index)
{
    if (const auto* list = dynamic_cast<const TMacroCollection*>(List)) return list->Search(key, index);
    index = Range;
    return false;
}
