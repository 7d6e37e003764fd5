/*
 * Fills cells of a TDrawBuffer row. Every write is clipped to the buffer's maxViewWidth cells
 * rather than failing, so a caller may pass an indent or a length that runs off either edge. The
 * text writers return the number of characters they stepped over, clipped or not. A zero
 * attribute, or a zero character in MoveChar, keeps what the cell already holds.
 */
#include "framework/core/draw_buffer.h"

namespace {
// Negative indices are rejected as well, so text starting at -2 shows from its third character on.
bool InRange(int i) { return i >= 0 && i < maxViewWidth; }
}  // namespace

void TDrawBuffer::MoveChar(int indent, uint8_t c, uint8_t attr, int count)
{
    for (int i = indent; i < indent + count; ++i) {
        if (!InRange(i)) continue;
        if (c != 0) Data[i].Char = c;
        if (attr != 0) Data[i].Attr = attr;
    }
}

int TDrawBuffer::MoveStr(int indent, std::string_view str, uint8_t attr)
{
    int i = indent;
    for (char ch : str) {
        if (InRange(i)) {
            Data[i].Char = static_cast<uint8_t>(ch);
            if (attr != 0) Data[i].Attr = attr;
        }
        ++i;
    }
    // Counts cells clipped away too, so a caller can advance its column past text that ran off the
    // edge.
    return i - indent;
}

int TDrawBuffer::MoveCStr(int indent, std::string_view str, TAttrPair attrs)
{
    bool high = false;
    int i = indent;
    for (char ch : str) {
        // Each "~" flips the attribute and takes no cell: "~F~ile" with attrs 0x1E70 writes F in
        // 0x1E and "ile" in 0x70. Unlike MoveStr, the attribute is always written, even a zero
        // one.
        if (ch == '~') {
            high = !high;
            continue;
        }
        if (InRange(i)) {
            Data[i].Char = static_cast<uint8_t>(ch);
            Data[i].Attr = static_cast<uint8_t>(high ? (attrs >> 8) : (attrs & 0xFF));
        }
        ++i;
    }
    return i - indent;
}

void TDrawBuffer::MoveBuf(int indent, const TScreenCell* source, uint8_t attr, int count)
{
    for (int k = 0; k < count; ++k) {
        const int i = indent + k;
        // Skipped positions do not read source, but source must still hold count cells.
        if (!InRange(i)) continue;
        Data[i].Char = source[k].Char;
        Data[i].Attr = attr != 0 ? attr : source[k].Attr;
    }
}

void TDrawBuffer::MoveBytes(int indent, const uint8_t* source, uint8_t attr, int count)
{
    for (int k = 0; k < count; ++k) {
        const int i = indent + k;
        if (!InRange(i)) continue;
        Data[i].Char = source[k];
        if (attr != 0) Data[i].Attr = attr;
    }
}

void TDrawBuffer::PutAttribute(int indent, uint8_t attr)
{
    if (InRange(indent)) Data[indent].Attr = attr;
}

void TDrawBuffer::PutChar(int indent, uint8_t c)
{
    if (InRange(indent)) Data[indent].Char = c;
}

int CStrLen(std::string_view s)
{
    int n = 0;
    // Gives the same value as MoveCStr returns for the same text.
    for (char ch : s)
        if (ch != '~') ++n;
    return n;
}
