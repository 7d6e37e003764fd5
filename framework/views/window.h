#pragma once
// TWindow: a movable, resizable, closable, zoomable group with a frame, a title and a
// window number 1..9 (Alt-digit selects it).
// Palettes: blue (application entries 8-15), cyan (16-23), gray (24-31), in the order
// frame passive, frame active, frame icons, scroll bar page, scroll bar icons, scroller
// normal text, scroller selected text, reserved.
#include <string>

#include "framework/views/group.h"

class TFrame;
class TScrollBar;

constexpr uint8_t wfMove = 0x01;
constexpr uint8_t wfGrow = 0x02;
constexpr uint8_t wfClose = 0x04;
constexpr uint8_t wfZoom = 0x08;

constexpr int wnNoNumber = 0;

constexpr int wpBlueWindow = 0;
constexpr int wpCyanWindow = 1;
constexpr int wpGrayWindow = 2;

// Options of StandardScrollBar.
constexpr uint16_t sbHorizontal = 0x0000;
constexpr uint16_t sbVertical = 0x0001;
constexpr uint16_t sbHandleKeyboard = 0x0002;

class TWindow : public TGroup {
public:
    TWindow(const TRect& bounds, std::string title, int number);

    uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect ZoomRect;
    int Number = wnNoNumber;
    int Palette = wpBlueWindow;
    TFrame* Frame = nullptr;  // a subview, owned through the group
    std::string Title;

    static TPoint MinWinSize;

    // Closes the window if it agrees (Valid(cmClose)): the window is destroyed.
    virtual void Close();
    // The title to show in at most maxSize cells.
    virtual std::string GetTitle(int maxSize);
    virtual void InitFrame();
    virtual void Zoom();
    TScrollBar* StandardScrollBar(uint16_t options);
    // Where the window was last put (by the program or the user) and the size of its owner
    // then; a change of the terminal's size places it from there (FitInOwner), so that a
    // window squeezed by a small terminal is back in its place when the terminal grows.
    TRect Placed;
    TPoint PlacedIn;
    TRect Fitted;  // the bounds FitInOwner gave it last; Placed stays while they hold
    // Before the owner changes its size: the window's bounds become its place unless they
    // are still those a former change of size gave it.
    void KeepPlace();
    // After the owner changed its size: the window's place scaled to the new size (as its
    // grow mode scales it) or kept (a window of fixed size), a centred one (ofCentered)
    // centred again; one larger than the owner shrinks to it where its grow mode lets it
    // change size (never below its minimum size); then it is moved wholly inside, and one
    // still larger shows its top left corner.
    void FitInOwner();

    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t state, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) override;
};

// KeepPlace for every window of group, before the group changes its size, and FitInOwner
// for every one after.
void KeepWindowPlaces(TGroup& group);
void FitWindowsInside(TGroup& group);
