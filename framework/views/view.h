#pragma once
// TView: the base of everything on the screen. A view has a rectangle in its owner,
// state and option flags, a palette that maps its colours through its owners to the
// application's palette, and event handling. Views draw only through WriteBuf/WriteLine/
// WriteChar/WriteStr, which clip against the views in front and the owners' bounds.
#include <cstdint>
#include <string_view>

#include "framework/core/command_set.h"
#include "framework/core/commands.h"
#include "framework/core/draw_buffer.h"
#include "framework/core/event.h"
#include "framework/core/geometry.h"
#include "framework/core/keys.h"
#include "framework/core/palette.h"

class TGroup;

// State flags.
constexpr uint16_t sfVisible = 0x0001;
constexpr uint16_t sfCursorVis = 0x0002;
constexpr uint16_t sfCursorIns = 0x0004;
constexpr uint16_t sfShadow = 0x0008;
constexpr uint16_t sfActive = 0x0010;
constexpr uint16_t sfSelected = 0x0020;
constexpr uint16_t sfFocused = 0x0040;
constexpr uint16_t sfDragging = 0x0080;
constexpr uint16_t sfDisabled = 0x0100;
constexpr uint16_t sfModal = 0x0200;
constexpr uint16_t sfDefault = 0x0400;
constexpr uint16_t sfExposed = 0x0800;

// Option flags.
constexpr uint16_t ofSelectable = 0x0001;
constexpr uint16_t ofTopSelect = 0x0002;
constexpr uint16_t ofFirstClick = 0x0004;
constexpr uint16_t ofFramed = 0x0008;
constexpr uint16_t ofPreProcess = 0x0010;
constexpr uint16_t ofPostProcess = 0x0020;
constexpr uint16_t ofBuffered = 0x0040;
constexpr uint16_t ofTileable = 0x0080;
constexpr uint16_t ofCenterX = 0x0100;
constexpr uint16_t ofCenterY = 0x0200;
constexpr uint16_t ofCentered = 0x0300;
constexpr uint16_t ofValidate = 0x0400;

// Grow modes.
constexpr uint8_t gfGrowLoX = 0x01;
constexpr uint8_t gfGrowLoY = 0x02;
constexpr uint8_t gfGrowHiX = 0x04;
constexpr uint8_t gfGrowHiY = 0x08;
constexpr uint8_t gfGrowAll = 0x0F;
constexpr uint8_t gfGrowRel = 0x10;

// Drag modes.
constexpr uint8_t dmDragMove = 0x01;
constexpr uint8_t dmDragGrow = 0x02;
constexpr uint8_t dmLimitLoX = 0x10;
constexpr uint8_t dmLimitLoY = 0x20;
constexpr uint8_t dmLimitHiX = 0x40;
constexpr uint8_t dmLimitHiY = 0x80;
constexpr uint8_t dmLimitAll = 0xF0;

// Events a group routes to its focused view, and events routed by position.
constexpr uint16_t FocusedEvents = evKeyboard | evCommand;
constexpr uint16_t PositionalEvents = evMouse | evMouseWheel;

class TView {
public:
    explicit TView(const TRect& bounds);
    // Prefer Destroy(view): a destructor cannot reach the overrides of derived classes, so
    // a view deleted directly leaves its owner without the state changes (commands
    // disabled, focus moved) that hiding it with its full type makes.
    virtual ~TView();
    // Hides the view and takes it out of its owner, with the view's full type; Destroy
    // calls it before deleting the view.
    virtual void ShutDown();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // Links and geometry. Owner and Next are non-owning: the owner group owns the view.
    TGroup* Owner = nullptr;
    TView* Next = nullptr;
    TPoint Origin;
    TPoint Size;
    TPoint Cursor;
    uint8_t GrowMode = 0;
    uint8_t DragMode = dmLimitLoY;
    uint16_t HelpCtx = hcNoContext;
    uint16_t State = sfVisible;
    uint16_t Options = 0;
    uint16_t EventMask = evMouseDown | evKeyDown | evCommand;

    // Shared by all views: the enabled commands and whether they changed since the last
    // idle pass; the attribute shown for a colour that a palette chain cannot resolve.
    static TCommandSet CurCommandSet;
    static bool CommandSetChanged;
    static uint8_t ErrorAttr;
    static TPoint ShadowSize;
    static uint8_t ShadowAttr;
    static bool ShowMarkers;
    // The view being executed modally by the innermost ExecView, or nullptr.
    static TView* TheTopView;

    // Geometry.
    TRect GetBounds() const;
    TRect GetExtent() const;
    TRect GetClipRect() const;
    void SetBounds(const TRect& bounds);
    virtual void ChangeBounds(const TRect& bounds);
    virtual void CalcBounds(TRect& bounds, TPoint delta);
    virtual void SizeLimits(TPoint& min, TPoint& max);
    void Locate(TRect bounds);
    void MoveTo(int x, int y);
    void GrowTo(int x, int y);
    TPoint MakeGlobal(TPoint source) const;
    TPoint MakeLocal(TPoint source) const;
    bool MouseInView(TPoint mouse) const;
    bool ContainsMouse(const TEvent& event) const;
    void DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

    // Drawing.
    virtual void Draw();
    void DrawView();
    bool Exposed() const;
    void WriteBuf(int x, int y, int w, int h, const TScreenCell* buf);
    void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf) { WriteBuf(x, y, w, h, buf.Data); }
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf);
    void WriteChar(int x, int y, uint8_t c, uint8_t color, int count);
    void WriteStr(int x, int y, std::string_view str, uint8_t color);

    // Colours: color is a palette index (1-based); GetColor maps the low and high byte
    // of a pair through the palette chain. An index that a palette does not have gives
    // ErrorAttr.
    virtual const TPalette& GetPalette() const;
    TAttrPair GetColor(uint16_t color) const;
    uint8_t MapColor(uint8_t index) const;

    // Cursor.
    void SetCursor(int x, int y);
    void ShowCursor();
    void HideCursor();
    void NormalCursor();
    void BlockCursor();
    void DrawCursor();
    virtual void ResetCursor();

    // State.
    virtual void SetState(uint16_t state, bool enable);
    bool GetState(uint16_t state) const { return (State & state) == state; }
    void Show();
    void Hide();
    void Select();
    bool Focus();
    void MakeFirst();
    void PutInFrontOf(TView* target);
    TView* NextView() const;
    TView* PrevView() const;
    TView* Prev() const;
    TView* TopView() const;

    // Events.
    virtual void HandleEvent(TEvent& event);
    virtual void GetEvent(TEvent& event);
    virtual void PutEvent(const TEvent& event);
    void ClearEvent(TEvent& event);
    bool EventAvail();
    void KeyEvent(TEvent& event);
    bool MouseEvent(TEvent& event, uint16_t mask);
    virtual uint16_t Execute();
    virtual void EndModal(uint16_t command);
    virtual bool Valid(uint16_t command);
    virtual uint16_t GetHelpCtx();

    // Commands.
    static bool CommandEnabled(uint16_t command);
    static void EnableCommands(const TCommandSet& commands);
    static void DisableCommands(const TCommandSet& commands);
    static void EnableCommand(uint16_t command);
    static void DisableCommand(uint16_t command);
    static void GetCommands(TCommandSet& commands);
    static void SetCommands(const TCommandSet& commands);
    static void SetCmdState(const TCommandSet& commands, bool enable);

    // Data transfer through dialogs: records are raw bytes whose layout each control
    // defines (DataSize bytes, read and written with memcpy).
    virtual size_t DataSize();
    virtual void GetData(void* rec);
    virtual void SetData(const void* rec);

    // Redrawing after a view moved or vanished: the views behind it in its owner.
    void DrawHide(TView* lastView);
    void DrawShow(TView* lastView);
    void DrawUnderRect(TRect& r, TView* lastView);
    void DrawUnderView(bool doShadow, TView* lastView);

protected:
    // Writes one row segment given in this view's coordinates to the owner chain.
    void WriteCells(int x, int y, int count, const TScreenCell* cells);
};

// Shuts a view down and deletes it (nullptr is allowed). The way to destroy a view.
void Destroy(TView* view);

// Sends an event to a view; returns the event's InfoPtr when the receiver cleared it (by
// convention the view that handled it), else nullptr.
void* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr);
