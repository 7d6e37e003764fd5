/*
 * Builds menu items, copies them and keeps their Disabled flags in step with the command set. A
 * copied item gets its own TMenu built from the source's submenu, and copy assignment goes through
 * that copy and a move. NewItem and UpdateMenu both read TView::CommandEnabled, so items built
 * earlier are corrected by a later UpdateMenu, which reaches submenus by recursion.
 */
#include "framework/menus/menu.h"

#include "framework/views/view.h"

TMenuItem::TMenuItem() = default;
TMenuItem::TMenuItem(TMenuItem&& other) noexcept = default;
TMenuItem& TMenuItem::operator=(TMenuItem&& other) noexcept = default;
TMenuItem::~TMenuItem() = default;

TMenuItem::TMenuItem(const TMenuItem& other)
    : Name(other.Name),
      Command(other.Command),
      Disabled(other.Disabled),
      KeyCode(other.KeyCode),
      HelpCtx(other.HelpCtx),
      Param(other.Param),
      SubMenu(other.SubMenu != nullptr ? std::make_unique<TMenu>(*other.SubMenu) : nullptr)
{
}

TMenuItem& TMenuItem::operator=(const TMenuItem& other)
{
    if (this != &other) {
        // Copy first, then move in: if copying the submenu throws, *this is left as it was.
        TMenuItem copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TMenuItem NewItem(std::string name, std::string param, uint16_t keyCode, uint16_t command, uint16_t helpCtx)
{
    TMenuItem item;
    item.Name = std::move(name);
    item.Param = std::move(param);
    item.KeyCode = keyCode;
    item.Command = command;
    item.HelpCtx = helpCtx;
    item.Disabled = !TView::CommandEnabled(command);
    return item;
}

TMenuItem NewSubMenu(std::string name, uint16_t helpCtx, TMenu subMenu)
{
    TMenuItem item;
    item.Name = std::move(name);
    item.HelpCtx = helpCtx;
    // Command stays 0, which is what marks the item as opening SubMenu for IsSubMenu and
    // UpdateMenu.
    item.SubMenu = std::make_unique<TMenu>(std::move(subMenu));
    return item;
}

TMenuItem NewLine() { return TMenuItem(); }

bool UpdateMenu(TMenu& menu)
{
    bool changed = false;
    for (TMenuItem& item : menu.Items) {
        if (item.IsLine()) continue;
        if (item.Command == 0) {
            // The recursive call is made for every submenu, even once changed is already true.
            if (item.SubMenu != nullptr && UpdateMenu(*item.SubMenu)) changed = true;
        } else {
            const bool disabled = !TView::CommandEnabled(item.Command);
            if (item.Disabled != disabled) {
                item.Disabled = disabled;
                changed = true;
            }
        }
    }
    return changed;
}
