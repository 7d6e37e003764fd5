#pragma once
// Menu data: the items of a menu bar or box and the builders that make them.
//
// A menu is written as one expression, the C++ form of the classic NewItem/NewSubMenu/
// NewLine chains; the items follow each other in an initializer list:
//
//   TMenu{NewSubMenu("~D~atei", hcFile, {
//             NewItem("~\x99~ffnen...", "F3", kbF3, cmOpenFile, hcOpen),
//             NewLine(),
//             NewItem("~E~nde", "Alt-X", kbAltX, cmQuit, hcExit)}),
//         NewSubMenu("~H~ilfe", hcHelp, {...})}
//
// Items are values: an item owns its submenu, and copying an item copies the submenu.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/commands.h"
#include "framework/core/keys.h"

struct TMenu;

struct TMenuItem {
    std::string Name;             // "~D~atei": the letter between "~" is the hot letter; empty: a separator line
    uint16_t Command = 0;         // 0: the item opens SubMenu
    bool Disabled = false;        // drawn greyed, skipped by the arrows, cannot be chosen
    uint16_t KeyCode = kbNoKey;   // the key the menu bar binds to Command (kbNoKey: none)
    uint16_t HelpCtx = hcNoContext;
    std::string Param;            // the key text shown at the right of a box ("Strg-F3")
    std::unique_ptr<TMenu> SubMenu;

    TMenuItem();
    TMenuItem(const TMenuItem& other);
    TMenuItem(TMenuItem&& other) noexcept;
    TMenuItem& operator=(const TMenuItem& other);
    TMenuItem& operator=(TMenuItem&& other) noexcept;
    ~TMenuItem();

    bool IsLine() const { return Name.empty(); }
    bool IsSubMenu() const { return !Name.empty() && Command == 0; }
    // Whether the arrows may stop on the item and it may be chosen.
    bool Selectable() const { return !Name.empty() && !Disabled; }
};

struct TMenu {
    std::vector<TMenuItem> Items;
    // Index in Items of the item highlighted when the menu opens; the menu views keep it at
    // the item last highlighted, so a menu reopens where the user left it.
    int Default = 0;

    TMenu() = default;
    TMenu(std::initializer_list<TMenuItem> items) : Items(items) {}
    explicit TMenu(std::vector<TMenuItem> items) : Items(std::move(items)) {}
};

// An item that puts Command when chosen. It starts disabled when Command is disabled in
// the current command set, as the classic builder does; UpdateMenu keeps it in step.
TMenuItem NewItem(std::string name, std::string param, uint16_t keyCode, uint16_t command,
                  uint16_t helpCtx = hcNoContext);
// An item that opens a submenu.
TMenuItem NewSubMenu(std::string name, uint16_t helpCtx, TMenu subMenu);
// A separator line.
TMenuItem NewLine();

// Sets Disabled of every item with a command (in submenus too) from the current command
// set. Returns whether any item changed.
bool UpdateMenu(TMenu& menu);
