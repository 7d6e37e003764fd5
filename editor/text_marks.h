#pragma once
// Places in a text that move with it as it changes: the ten markers of Ctrl-K 0..9, the
// place before the last jump (Ctrl-Q P) and the two ends of the last marked block. The
// editor tells them every replacement of text (TTextBuffer::TextReplaced).
//
// A place before the changed text stays; a place after it moves by the change; a place
// inside deleted text goes to where the deletion happened. Text inserted exactly at a place
// lands behind it, except for the block's start, which moves on so that the block does not
// take in what is inserted at its edges.
#include <array>
#include <cstdint>
#include <optional>

class TTextMarks {
public:
    static constexpr int MarkerCount = 10;  // markers 0..9 are indexes 0..9
    static constexpr int LastJump = 10;
    static constexpr int BlockStart = 11;
    static constexpr int BlockEnd = 12;
    static constexpr int Count = 13;

    void Set(int index, uint32_t offset);
    void Clear(int index);
    // The offset of the place, or nothing when it was never set (or cleared).
    std::optional<uint32_t> Get(int index) const;

    // The remembered block [start, end), or nothing when there is none or it has shrunk to
    // nothing (its text was deleted).
    void SetBlock(uint32_t start, uint32_t end);
    void ClearBlock();
    std::optional<std::pair<uint32_t, uint32_t>> Block() const;

    // The bytes [at, at + removed) were replaced by inserted bytes.
    void Replaced(uint32_t at, uint32_t removed, uint32_t inserted);

private:
    std::array<uint32_t, Count> offset_{};
    std::array<bool, Count> set_{};
};
