#pragma once
// A palette is a string of colour bytes, indexed from 1 as the classic framework does:
// entry i of a view's palette names entry i of its owner's palette, up to the
// application's palette, whose entries are attributes.
#include <string>

using TPalette = std::string;

// Builds a palette from a list of byte values.
inline TPalette MakePalette(std::initializer_list<unsigned char> entries)
{
    return TPalette(entries.begin(), entries.end());
}
