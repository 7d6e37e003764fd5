/*
 * Keeps thirteen text offsets, each with a flag telling whether it is set; Get answers only for a
 * set, in-range index. Replaced moves every set offset after each replacement of text, and the
 * block helpers act on the BlockStart and BlockEnd indexes.
 */
#include "editor/text_marks.h"

#include <utility>

void TTextMarks::Set(int index, uint32_t offset)
{
    // An index outside 0..Count-1 is ignored, so no flag is touched.
    if (index < 0 || index >= Count) return;
    offset_[static_cast<size_t>(index)] = offset;
    set_[static_cast<size_t>(index)] = true;
}

void TTextMarks::Clear(int index)
{
    if (index >= 0 && index < Count) set_[static_cast<size_t>(index)] = false;
}

std::optional<uint32_t> TTextMarks::Get(int index) const
{
    if (index < 0 || index >= Count || !set_[static_cast<size_t>(index)]) return std::nullopt;
    return offset_[static_cast<size_t>(index)];
}

void TTextMarks::SetBlock(uint32_t start, uint32_t end)
{
    Set(BlockStart, start);
    Set(BlockEnd, end);
}

void TTextMarks::ClearBlock()
{
    Clear(BlockStart);
    Clear(BlockEnd);
}

std::optional<std::pair<uint32_t, uint32_t>> TTextMarks::Block() const
{
    const auto start = Get(BlockStart);
    const auto end = Get(BlockEnd);
    // A block whose text was deleted collapses: block 4..8 after Replaced(2, 10, 1) has both ends
    // at 2, so start >= end and there is no block.
    if (!start || !end || *start >= *end) return std::nullopt;
    return std::make_pair(*start, *end);
}

void TTextMarks::Replaced(uint32_t at, uint32_t removed, uint32_t inserted)
{
    for (int i = 0; i < Count; ++i) {
        uint32_t& p = offset_[static_cast<size_t>(i)];
        if (!set_[static_cast<size_t>(i)] || p < at) continue;
        // Insertion exactly at a place: only the block's start moves on. Place 5 with 3 bytes
        // inserted at 5 leaves markers at 5 and the start at 8.
        if (p == at && removed == 0) {
            if (i == BlockStart) p += inserted;
        } else if (p - at < removed) {
            p = at;
        } else {
            // Here p - at >= removed, so nothing underflows: place 5, at 1, removed 2, inserted 6
            // gives 9.
            p = p - removed + inserted;
        }
    }
}
