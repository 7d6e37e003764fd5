#pragma once
// TScrollBar: a vertical (width 1) or horizontal bar with arrows, page areas and a thumb.
// Palette: 1 page area, 2 arrows, 3 thumb (owner entries 4, 5, 5).
#include <array>

#include "framework/views/view.h"

constexpr int sbLeftArrow = 0;
constexpr int sbRightArrow = 1;
constexpr int sbPageLeft = 2;
constexpr int sbPageRight = 3;
constexpr int sbUpArrow = 4;
constexpr int sbDownArrow = 5;
constexpr int sbPageUp = 6;
constexpr int sbPageDown = 7;
constexpr int sbIndicator = 8;

using TScrollChars = std::array<uint8_t, 5>;

class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);

    int Value = 0;
    int Min = 0;
    int Max = 0;
    int PgStep = 1;
    int ArStep = 1;
    TScrollChars Chars;

    void Draw() override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // Tells the owner that the value changed (broadcast cmScrollBarChanged).
    virtual void ScrollDraw();
    virtual int ScrollStep(int part);
    void SetParams(int value, int min, int max, int pgStep, int arStep);
    void SetRange(int min, int max);
    void SetStep(int pgStep, int arStep);
    void SetValue(int value);

    // The thumb's position along the bar (1 .. GetSize() - 2).
    int GetPos() const;
    // The bar's length, at least 3.
    int GetSize() const;
    void DrawPos(int pos);

protected:
    // Tells the owner the bar was clicked (broadcast cmScrollBarClicked).
    void Clicked();

private:
    // The part of the bar at mouse (an sb constant; -1 off the bar), pos being the thumb's
    // place and last the bar's last cell.
    int PartAt(TPoint mouse, const TRect& extent, int pos, int last) const;
    void HandleMouseDown(TEvent& event);
    // Drags the thumb from pos until the button is released.
    void DragIndicator(TEvent& event, const TRect& extent, int pos, int last);
    // The part a key works like (sbIndicator for none) or the value it goes to at once;
    // false for a key the bar does not take.
    bool KeyPart(uint16_t key, int& part, int& value) const;
};
