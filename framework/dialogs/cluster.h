#pragma once
// TCluster: the base of check boxes and radio buttons, a column-wise list of "~"-marked
// items, as many rows as the view is high, further items in further columns. Sel is the
// item with the cursor. Up/Down (wrapping) and Left/Right (to the neighbouring column)
// move it, Space presses it, an item's hot key (Alt+key always, the key alone while the
// cluster is focused or the focused control does not take characters) focuses the cluster
// and presses that item, a click presses the item under the mouse. Items can be disabled
// (EnableMask, one bit per item; items from 32 on are disabled).
// Data record: a uint16_t, the Value.
// Palette: 1 normal text, 2 selected text, 3 normal shortcut, 4 selected shortcut,
// 5 disabled text (the dialog's entries 16, 17, 18, 18, 31).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/views/view.h"

class TCluster : public TView {
public:
    TCluster(const TRect& bounds, std::vector<std::string> strings);

    uint16_t Value = 0;
    int Sel = 0;
    uint32_t EnableMask = 0xFFFFFFFF;
    std::vector<std::string> Strings;  // the items, "~"-marked, code page 850

    // Whether item is enabled (and exists).
    bool ButtonState(int item) const;
    size_t DataSize() override;
    // Draws every item as icon (5 cells) with the marker's character marker[MultiMark]
    // in the icon's third cell, followed by the item's text.
    void DrawMultiBox(std::string_view icon, std::string_view marker);
    // The same for two-state items: marker[0] unmarked (usually blank), marker[1] marked.
    void DrawBox(std::string_view icon, std::string_view marker);
    void GetData(void* rec) override;
    // HelpCtx + Sel, so that every item can have its own help; none without HelpCtx.
    uint16_t GetHelpCtx() override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    virtual bool Mark(int item);
    virtual uint8_t MultiMark(int item);
    virtual void MovedTo(int item);
    virtual void Press(int item);
    // Enables or disables the items whose bits are set in mask; a cluster without an
    // enabled item cannot be selected.
    void SetButtonState(uint32_t mask, bool enable);
    void SetData(const void* rec) override;
    void SetState(uint16_t state, bool enable) override;

protected:
    // Column (x) where item starts; row of item; item under a local point or -1.
    int Column(int item) const;
    int Row(int item) const;
    int FindSel(TPoint p) const;

private:
    int Rows() const;
    int Count() const { return static_cast<int>(Strings.size()); }
    // The steps of HandleEvent. A press selects the item under the mouse and presses it
    // when released on it.
    void PressWithMouse(TEvent& event);
    // The item next to s in the direction of an arrow key, wrapping at the ends.
    int Neighbour(int s, uint16_t arrow) const;
    // Moves Sel to the next enabled item that way.
    void MoveWithArrow(TEvent& event, uint16_t arrow);
    // Focuses the cluster and presses the item whose hot key the event is; false when it
    // is no item's hot key.
    bool PressHotKey(TEvent& event);
    void PressWithSpace(TEvent& event);
};
