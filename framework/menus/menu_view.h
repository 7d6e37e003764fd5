#pragma once
// TMenuView: the base of the menu bar and the menu boxes. Execute runs a menu modally:
// it tracks the keyboard and the mouse, opens the boxes of submenus (each one executed in
// turn by the owner) and answers the command chosen, or 0. HandleEvent starts the bar on
// a mouse press, on cmMenu and on Alt + a title's hot letter, and turns the keys that
// enabled items bind into their commands.
// Palette: 1 normal, 2 disabled, 3 shortcut, 4 selected, 5 selected disabled,
// 6 selected shortcut (application entries 2..7).
#include <memory>

#include "framework/menus/menu.h"
#include "framework/views/view.h"

class TMenuView : public TView {
public:
    explicit TMenuView(const TRect& bounds);
    // menu is not owned here: a bar owns its menu, a box shows a submenu its item owns.
    TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu = nullptr);

    TMenuView* ParentMenu = nullptr;  // the menu view that opened this one (non-owning)
    TMenu* Menu = nullptr;            // non-owning, see above
    TMenuItem* Current = nullptr;     // the highlighted item while the menu runs, else nullptr

    uint16_t Execute() override;
    // The enabled item whose hot letter is ch (letters in either case), or nullptr.
    TMenuItem* FindItem(char ch);
    // Where item lies in this view; an empty rectangle for an item not in the menu.
    virtual TRect GetItemRect(const TMenuItem* item);
    // While the menu runs: the context of the highlighted item, or of the item that opened
    // this box when that one has none; else the view's own.
    uint16_t GetHelpCtx() override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // The enabled item, in this menu or its submenus, that binds keyCode, or nullptr.
    TMenuItem* HotKey(uint16_t keyCode);
    // The view that shows a submenu; the caller owns it.
    virtual std::unique_ptr<TMenuView> NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu);

protected:
    // The item to highlight when the menu opens: the default one, or the next item the
    // arrows may stop on; nullptr for a menu without items.
    TMenuItem* DefaultItem();

private:
    struct TRun;

    void DoSelect(TEvent& event);
    // The steps of Execute for one event: they move Current and say in run what the event
    // asks for (choose the highlighted item, close the menu, a command).
    void FollowMouse(TEvent& e, TRun& run);
    void FollowKey(TEvent& e, TRun& run);
    void FollowLetter(TEvent& e, TRun& run);  // hot letters and keys that items bind
    // Runs the box of the highlighted submenu item, or takes the highlighted item's command
    // when the event chose it; the command goes to run.Result.
    void ChooseCurrent(TEvent& e, TRun& run);
    void TrackKey(bool findNext);
    bool TrackMouse(TPoint where);
    bool MouseInOwner(TPoint where);
    bool MouseInMenus(TPoint where);
    TMenuView* TopMenu();
};
