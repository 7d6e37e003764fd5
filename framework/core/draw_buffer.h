#pragma once
// A row of screen cells that a view fills before writing it with WriteLine/WriteBuf.
#include <cstdint>
#include <string_view>

#include "framework/core/screen_buffer.h"

constexpr int maxViewWidth = 1024;

// The two attributes of a "~"-marked text: low byte normal, high byte highlighted.
using TAttrPair = uint16_t;

class TDrawBuffer {
public:
    TScreenCell Data[maxViewWidth];

    // Fills count cells from indent with c (0 keeps the character) in attr (0 keeps the
    // attribute).
    void MoveChar(int indent, uint8_t c, uint8_t attr, int count);
    // Writes str from indent in attr (0 keeps the attribute); returns the cells written.
    int MoveStr(int indent, std::string_view str, uint8_t attr);
    // Writes str, switching between the low and high attribute at every "~".
    int MoveCStr(int indent, std::string_view str, TAttrPair attrs);
    // Copies count cells, optionally giving them attr.
    void MoveBuf(int indent, const TScreenCell* source, uint8_t attr, int count);
    // Copies count characters from source with attr.
    void MoveBytes(int indent, const uint8_t* source, uint8_t attr, int count);
    void PutAttribute(int indent, uint8_t attr);
    void PutChar(int indent, uint8_t c);
};

// The number of cells a "~"-marked text occupies (the marks do not count).
int CStrLen(std::string_view s);
