#pragma once
// The chains the colour dialog is built from: groups (ColorGroup), each with a chain of
// items (ColorItem) that name an entry of the palette being edited.
//
//   ColorGroup("Desktop", ColorItem("Colour", 1),
//       ColorGroup("Menus", ColorItem("Normal", 2, ColorItem("Disabled", 3))));
//
// Each link owns the rest of its chain.
#include <cstdint>
#include <memory>
#include <string>

struct TColorItem {
    std::string Name;  // code page 850
    uint8_t Index;     // 1-based entry of the palette being edited
    std::unique_ptr<TColorItem> Next;
};

struct TColorGroup {
    std::string Name;  // code page 850
    uint8_t Index;     // the item focused when the group was last shown
    std::unique_ptr<TColorItem> Items;
    std::unique_ptr<TColorGroup> Next;
};

std::unique_ptr<TColorItem> ColorItem(std::string name, uint8_t index, std::unique_ptr<TColorItem> next = nullptr);
std::unique_ptr<TColorGroup> ColorGroup(std::string name, std::unique_ptr<TColorItem> items,
                                        std::unique_ptr<TColorGroup> next = nullptr);

// The number of links of a chain (0 for nullptr), and its link number n (from 0), or
// nullptr when the chain is shorter.
template <class T>
int ChainLength(const T* link)
{
    int n = 0;
    for (; link != nullptr; link = link->Next.get()) ++n;
    return n;
}
template <class T>
T* ChainAt(T* link, int n)
{
    if (n < 0) return nullptr;
    for (; link != nullptr && n > 0; --n) link = link->Next.get();
    return link;
}
