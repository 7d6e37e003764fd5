#include "framework/menus/menu_view.h"

#include <algorithm>

#include "framework/core/cp850.h"
#include "framework/menus/menu_box.h"
#include "framework/views/group.h"

namespace {
uint8_t HotLetter(const std::string& name)
{
    const size_t i = name.find('~');
    if (i == std::string::npos || i + 1 >= name.size()) return 0;
    return static_cast<uint8_t>(name[i + 1]);
}
}  // namespace

TMenuView::TMenuView(const TRect& bounds) : TView(bounds) { EventMask |= evBroadcast; }

TMenuView::TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu)
    : TView(bounds), ParentMenu(parentMenu), Menu(menu)
{
    EventMask |= evBroadcast;
}

const TPalette& TMenuView::GetPalette() const
{
    static const TPalette palette = MakePalette({2, 3, 4, 5, 6, 7});
    return palette;
}

TMenuItem* TMenuView::FindItem(char ch)
{
    if (Menu == nullptr || ch == 0) return nullptr;
    const uint8_t c = UpCaseUmlaut(static_cast<uint8_t>(ch));
    for (TMenuItem& item : Menu->Items) {
        if (!item.Selectable()) continue;
        const uint8_t hot = HotLetter(item.Name);
        if (hot != 0 && UpCaseUmlaut(hot) == c) return &item;
    }
    return nullptr;
}

TMenuItem* TMenuView::HotKey(uint16_t keyCode)
{
    if (Menu == nullptr || keyCode == kbNoKey) return nullptr;
    // Depth first through the submenus, as a user reads the menus.
    struct Finder {
        static TMenuItem* In(TMenu& menu, uint16_t key)
        {
            for (TMenuItem& item : menu.Items) {
                if (!item.Selectable()) continue;
                if (item.Command == 0) {
                    if (item.SubMenu == nullptr) continue;
                    if (TMenuItem* found = In(*item.SubMenu, key)) return found;
                } else if (item.KeyCode == key) {
                    return &item;
                }
            }
            return nullptr;
        }
    };
    return Finder::In(*Menu, keyCode);
}

TRect TMenuView::GetItemRect(const TMenuItem*) { return TRect(); }

std::unique_ptr<TMenuView> TMenuView::NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu)
{
    return std::make_unique<TMenuBox>(bounds, menu, parentMenu);
}

uint16_t TMenuView::GetHelpCtx()
{
    for (TMenuView* c = this; c != nullptr; c = c->ParentMenu) {
        if (c->Current != nullptr && !c->Current->IsLine() && c->Current->HelpCtx != hcNoContext)
            return c->Current->HelpCtx;
    }
    return TView::GetHelpCtx();
}

TMenuItem* TMenuView::DefaultItem()
{
    if (Menu == nullptr || Menu->Items.empty()) return nullptr;
    const int n = static_cast<int>(Menu->Items.size());
    const int d = std::clamp(Menu->Default, 0, n - 1);
    for (int k = 0; k < n; ++k) {
        TMenuItem& item = Menu->Items[static_cast<size_t>((d + k) % n)];
        if (item.Selectable()) return &item;
    }
    // Nothing can be chosen: still show where the user is, so that help works.
    for (int k = 0; k < n; ++k) {
        TMenuItem& item = Menu->Items[static_cast<size_t>((d + k) % n)];
        if (!item.IsLine()) return &item;
    }
    return nullptr;
}

TMenuView* TMenuView::TopMenu()
{
    TMenuView* p = this;
    while (p->ParentMenu != nullptr) p = p->ParentMenu;
    return p;
}

void TMenuView::TrackKey(bool findNext)
{
    if (Menu == nullptr || Menu->Items.empty()) return;
    const int n = static_cast<int>(Menu->Items.size());
    // Without a highlighted item the search starts just outside the list.
    int i = Current != nullptr ? static_cast<int>(Current - Menu->Items.data()) : (findNext ? -1 : n);
    for (int k = 1; k <= n; ++k) {
        i = ((findNext ? i + 1 : i - 1) % n + n) % n;
        if (Menu->Items[static_cast<size_t>(i)].Selectable()) {
            Current = &Menu->Items[static_cast<size_t>(i)];
            return;
        }
    }
}

bool TMenuView::TrackMouse(TPoint where)
{
    const TPoint mouse = MakeLocal(where);
    Current = nullptr;
    if (Menu == nullptr) return false;
    for (TMenuItem& item : Menu->Items) {
        if (GetItemRect(&item).Contains(mouse)) {
            Current = &item;
            return true;
        }
    }
    return false;
}

bool TMenuView::MouseInOwner(TPoint where)
{
    if (ParentMenu == nullptr || ParentMenu->Size.Y != 1 || ParentMenu->Current == nullptr) return false;
    return ParentMenu->GetItemRect(ParentMenu->Current).Contains(ParentMenu->MakeLocal(where));
}

bool TMenuView::MouseInMenus(TPoint where)
{
    TMenuView* p = ParentMenu;
    while (p != nullptr && !p->MouseInView(where)) p = p->ParentMenu;
    return p != nullptr;
}

// What a running menu has seen so far, and what the event in hand asks of it.
struct TMenuView::TRun {
    enum TAction { Nothing, Select, Return };  // what the event in hand asks for
    TAction Action = Nothing;
    bool AutoSelect = false;   // open the highlighted item's box without Enter (the bar once it is pressed)
    bool MouseActive = false;  // the mouse has been on an item of this menu
    uint16_t Result = 0;       // the command chosen by the event in hand, or 0
};

uint16_t TMenuView::Execute()
{
    TRun run;
    TEvent e;
    // The command set may have changed since the last broadcast reached the menu.
    if (Menu != nullptr) UpdateMenu(*Menu);
    Current = DefaultItem();
    DrawView();
    const TMenuItem* itemShown = Current;

    do {
        run.Action = TRun::Nothing;
        GetEvent(e);
        switch (e.What) {
        case evMouseDown:
        case evMouseUp:
        case evMouseMove:
            FollowMouse(e, run);
            break;
        case evKeyDown:
            FollowKey(e, run);
            break;
        case evCommand:
            // A command from elsewhere closes the menus; cmMenu closes the boxes down to the bar.
            if (e.Command == cmMenu) {
                run.AutoSelect = false;
                if (ParentMenu != nullptr) run.Action = TRun::Return;
            } else {
                run.Action = TRun::Return;
            }
            break;
        default:
            break;
        }
        if (itemShown != Current) {
            itemShown = Current;
            DrawView();
        }
        if (run.Action == TRun::Select || (run.Action == TRun::Nothing && run.AutoSelect))
            ChooseCurrent(e, run);
        if (run.Result != 0 && CommandEnabled(run.Result)) {
            run.Action = TRun::Return;
            ClearEvent(e);
        } else {
            run.Result = 0;
        }
    } while (run.Action != TRun::Return);

    // A box hands what closed it to the menu above; a command goes on to the program.
    if (e.What != evNothing && (ParentMenu != nullptr || e.What == evCommand)) PutEvent(e);
    if (Current != nullptr) {
        Menu->Default = static_cast<int>(Current - Menu->Items.data());
        Current = nullptr;
        DrawView();
    }
    return run.Result;
}

void TMenuView::FollowMouse(TEvent& e, TRun& run)
{
    switch (e.What) {
    case evMouseDown:
        if (MouseInView(e.Where) || MouseInOwner(e.Where)) {
            run.MouseActive = TrackMouse(e.Where) || run.MouseActive;
            if (Size.Y == 1) run.AutoSelect = true;
        } else {
            run.Action = TRun::Return;
        }
        break;
    case evMouseUp:
        run.MouseActive = TrackMouse(e.Where) || run.MouseActive;
        if (MouseInOwner(e.Where)) {
            Current = DefaultItem();
        } else if (Current != nullptr && !Current->IsLine()) {
            run.Action = TRun::Select;
        } else if (run.MouseActive || MouseInView(e.Where)) {
            run.Action = TRun::Return;
        } else {
            Current = DefaultItem();
        }
        break;
    case evMouseMove:
        if (e.Buttons != 0) {
            run.MouseActive = TrackMouse(e.Where) || run.MouseActive;
            // Dragged onto a menu above: that one takes over.
            if (!(MouseInView(e.Where) || MouseInOwner(e.Where)) && MouseInMenus(e.Where))
                run.Action = TRun::Return;
        }
        break;
    default:
        break;
    }
}

void TMenuView::FollowKey(TEvent& e, TRun& run)
{
    switch (CtrlToArrow(e.KeyCode)) {
    case kbUp:
    case kbDown:
        if (Size.Y != 1)
            TrackKey(CtrlToArrow(e.KeyCode) == kbDown);
        else if (e.KeyCode == kbDown)
            run.AutoSelect = true;
        break;
    case kbLeft:
    case kbRight:
        if (ParentMenu == nullptr)
            TrackKey(CtrlToArrow(e.KeyCode) == kbRight);
        else
            run.Action = TRun::Return;  // the bar moves on to the next menu
        break;
    case kbHome:
    case kbEnd:
        if (Size.Y != 1) {
            TMenuItem* keep = Current;
            Current = nullptr;
            TrackKey(e.KeyCode == kbHome);
            if (Current == nullptr) Current = keep;
        }
        break;
    case kbEnter:
        if (Size.Y == 1) run.AutoSelect = true;
        run.Action = TRun::Select;
        break;
    case kbEsc:
        run.Action = TRun::Return;
        // A box straight under the bar passes Esc on, so that the whole menu closes.
        if (ParentMenu == nullptr || ParentMenu->Size.Y != 1) ClearEvent(e);
        break;
    default:
        FollowLetter(e, run);
        break;
    }
}

void TMenuView::FollowLetter(TEvent& e, TRun& run)
{
    // A plain letter is this menu's hot letter; Alt + letter a title's of the bar.
    TMenuView* target = this;
    char ch = GetAltChar(e.KeyCode);
    if (ch == 0)
        ch = static_cast<char>(e.CharCode());
    else
        target = TopMenu();
    TMenuItem* p = target->FindItem(ch);
    if (p == nullptr) {
        // No hot letter: a key some item of the menus binds chooses that item.
        p = TopMenu()->HotKey(e.KeyCode);
        if (p != nullptr && CommandEnabled(p->Command)) {
            run.Result = p->Command;
            run.Action = TRun::Return;
        }
    } else if (target == this) {
        if (Size.Y == 1) run.AutoSelect = true;
        run.Action = TRun::Select;
        Current = p;
    } else if (ParentMenu != target || ParentMenu->Current != p) {
        // Another title of the bar: the boxes close down to the bar, which opens that one.
        run.Action = TRun::Return;
    }
}

void TMenuView::ChooseCurrent(TEvent& e, TRun& run)
{
    if (Current == nullptr || !Current->Selectable()) return;
    if (Current->Command != 0) {
        if (run.Action == TRun::Select) run.Result = Current->Command;
        return;
    }
    if (Current->SubMenu == nullptr || Owner == nullptr) return;
    // The box sees the mouse event that opened it, to follow the drag.
    if ((e.What & (evMouseDown | evMouseMove)) != 0) PutEvent(e);
    TRect r = GetItemRect(Current);
    r.A.X += Origin.X;
    r.A.Y = r.B.Y + Origin.Y;
    r.B = Owner->Size;
    if (Size.Y == 1) --r.A.X;
    std::unique_ptr<TMenuView> box = TopMenu()->NewSubView(r, Current->SubMenu.get(), this);
    run.Result = Owner->ExecView(box.get());
}

void TMenuView::DoSelect(TEvent& event)
{
    if (Owner == nullptr || Menu == nullptr || Menu->Items.empty()) return;
    PutEvent(event);
    const uint16_t command = Owner->ExecView(this);
    if (command != 0 && CommandEnabled(command)) PutEvent(TEvent::Message(evCommand, command));
    ClearEvent(event);
}

void TMenuView::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (Menu == nullptr) return;
    switch (event.What) {
    case evMouseDown:
        DoSelect(event);
        break;
    case evKeyDown:
        if (FindItem(GetAltChar(event.KeyCode)) != nullptr) {
            DoSelect(event);
        } else {
            const TMenuItem* p = HotKey(event.KeyCode);
            if (p != nullptr && CommandEnabled(p->Command)) {
                PutEvent(TEvent::Message(evCommand, p->Command));
                ClearEvent(event);
            }
        }
        break;
    case evCommand:
        if (event.Command == cmMenu) DoSelect(event);
        break;
    case evBroadcast:
        if (event.Command == cmCommandSetChanged && UpdateMenu(*Menu)) DrawView();
        break;
    default:
        break;
    }
}
