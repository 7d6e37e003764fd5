#pragma once
// TListViewer: a list of Range items in one or more columns, one item per row, with a
// focused item, an optional vertical scroll bar that follows the focus and an optional
// horizontal one that scrolls the texts. Derived classes give the texts (GetText).
//
// Items are numbered from 0. TopItem is the item in the top row of the first column;
// column c shows the items TopItem + c * Size.Y onwards. Columns are divided by a
// vertical line (0xB3) in their last cell. The mouse wheel scrolls the list without moving
// the focus: a list of one column by wheelScrollLines items, one of several columns by a
// column.
//
// Palette: 1 active, 2 inactive, 3 focused, 4 selected, 5 divider (owner entries 26, 26,
// 27, 28, 29: in a dialog the list colours, application entries 57 to 60).
#include <string>

#include "framework/views/view.h"

class TScrollBar;

class TListViewer : public TView {
public:
    // The scroll bars are non-owning links; they belong to the same owner as the viewer.
    TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    TScrollBar* HScrollBar;
    TScrollBar* VScrollBar;
    int NumCols;
    int TopItem = 0;
    int Focused = 0;
    int Range = 0;

    // Shown in the first cell of an empty list.
    static const char* EmptyText;

    void ChangeBounds(const TRect& bounds) override;
    void Draw() override;
    // Makes item the focused one and scrolls it into view; item is not checked.
    virtual void FocusItem(int item);
    // FocusItem with item clamped to 0 .. Range - 1; nothing happens in an empty list.
    void FocusItemNum(int item);
    const TPalette& GetPalette() const override;
    // The text of item, at most maxLen characters; item lies in 0 .. Range - 1.
    virtual std::string GetText(int item, int maxLen);
    // Whether item is shown in the "selected" colour; by default the focused item.
    virtual bool IsSelected(int item);
    void HandleEvent(TEvent& event) override;
    // Tells the owner that item was chosen (broadcast cmListItemSelected with the viewer).
    virtual void SelectItem(int item);
    // Sets the number of items. A focus that no longer points at an item goes back to the
    // first one.
    void SetRange(int range);
    void SetState(uint16_t state, bool enable) override;

protected:
    // The width of one column, its divider included.
    int ColumnWidth() const;
    // The cell where item's text begins (after the marker cell), or false when the item
    // is not in view.
    bool ItemCell(int item, TPoint& cell) const;

private:
    // Moves TopItem by lines (negative: up) as the wheel does, within the list.
    void ScrollByWheel(int lines);
    // The steps of HandleEvent: a click or drag, the item a key moves to (false for a key
    // the list does not take), the scroll bars' news.
    void HandleMouseDown(TEvent& event);
    // Where a drag held outside the list moves the focus from item.
    int ItemBeyondEdge(TPoint mouse, int item) const;
    bool KeyItem(uint16_t keyCode, int& item) const;
    void HandleBroadcast(const TEvent& event);
    void SetScrollSteps();
    void ScrollFocusedIntoView();
    int ItemAt(TPoint local) const;
};
