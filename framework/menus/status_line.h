#pragma once
// TStatusLine: the bottom line with key hints. It sees every key before the menu bar and
// the desktop (pre-process) and turns a bound, enabled key into its command. Items
// without text bind a key only. The definition in force is the first whose help-context
// range holds the current help context.
// Palette: 1 normal text, 2 disabled, 3 shortcut, 4 selected, 5 selected disabled,
// 6 selected shortcut (application entries 2..7).
#include <string>
#include <vector>

#include "framework/views/view.h"

struct TStatusItem {
    std::string Text;  // "~F1~ Hilfe"; empty: the item binds its key only
    uint16_t KeyCode = kbNoKey;
    uint16_t Command = 0;
};

struct TStatusDef {
    uint16_t Min = 0;
    uint16_t Max = 0xFFFF;
    std::vector<TStatusItem> Items;
};

class TStatusLine : public TView {
public:
    TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);

    void Draw() override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // A hint for the help context shown after the items; none by default.
    virtual std::string Hint(uint16_t helpCtx);
    // Follows the help context of the top view (called on every idle pass).
    void Update();

    const std::vector<TStatusItem>& Items() const;

    // A short note shown in place of the items until the next key with a scan code (a
    // typed letter, a function or cursor key): the broadcast cmCharRefused sets "Zeichen
    // U+XXXX kann nicht dargestellt werden" for a character code page 850 cannot hold.
    const std::string& Note() const { return note_; }

private:
    std::string note_;
    std::vector<TStatusDef> Defs;
    int ActiveDef = -1;

    void FindItems();
    void DrawSelect(const TStatusItem* selected);
    const TStatusItem* ItemAt(TPoint mouse) const;
};
