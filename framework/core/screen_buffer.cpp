/*
 * Sizes and fills the cell grid and compares it with the copy last shown.
 */
#include "framework/core/screen_buffer.h"

#include <algorithm>
#include <cstddef>

void TScreenBuffer::Resize(int width, int height)
{
    // Sizes below 1 become 1, so At(0, 0) always exists.
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
    cells_.assign(static_cast<size_t>(width_) * height_, TScreenCell{});
    Invalidate();
}

void TScreenBuffer::Fill(TScreenCell cell)
{
    for (auto& c : cells_) c = cell;
}

void TScreenBuffer::Invalidate()
{
    // Keeps shown_ the same size as cells_, which Changed and RowChanged rely on when they index
    // both.
    shown_ = cells_;
    allChanged_ = true;
}

bool TScreenBuffer::RowChanged(int y) const
{
    const auto row = cells_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    return allChanged_ || !std::equal(row, row + width_, shown_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
}
