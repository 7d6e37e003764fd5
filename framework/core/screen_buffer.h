#pragma once
// The screen as a grid of cells (code page 850 byte + attribute). It owns change
// tracking: a backend's flush sends only the cells that differ from what it last showed.
#include <cstddef>
#include <cstdint>
#include <vector>

struct TScreenCell {
    uint8_t Char = ' ';
    uint8_t Attr = 0x07;  // high nibble background, low nibble foreground
    friend bool operator==(const TScreenCell&, const TScreenCell&) = default;
};

class TScreenBuffer {
public:
    // A new size clears the screen and marks every cell as changed.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    TScreenCell& At(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
    const TScreenCell& At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
    void Fill(TScreenCell cell);

    // Cells changed since the last MarkShown, and forgetting them.
    bool Changed(int x, int y) const
    {
        return allChanged_ || !(At(x, y) == shown_[static_cast<size_t>(y) * width_ + x]);
    }
    bool AnyChanged() const { return allChanged_ || cells_ != shown_; }
    bool RowChanged(int y) const;
    void MarkShown() { shown_ = cells_; allChanged_ = false; }
    // Forces every cell to be sent again (after the terminal was lost, e.g. after a shell).
    void Invalidate();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TScreenCell> cells_;
    std::vector<TScreenCell> shown_;
    bool allChanged_ = true;
};
