/*
 * Draws a one-row caption for a linked control, and focuses that control on a click or hot key.
 * Light is set from focus broadcasts about the link, and Draw reads it to choose colours and the
 * marker. FocusLink clears the event whether or not the link could take the focus.
 */
#include "framework/dialogs/label.h"

#include "framework/dialogs/hot_key.h"
#include "framework/views/group.h"

namespace {
// The marks a monochrome screen shows before a highlighted and a normal label.
constexpr uint8_t kSpecialChars[6] = {0xAF, 0xAE, 0x1A, 0x1B, ' ', ' '};
}  // namespace

TLabel::TLabel(const TRect& bounds, std::string text, TView* link)
    : TStaticText(bounds, std::move(text)), Link(link)
{
    // Pre- and post-processing let the label see keys while another view in the owner has the
    // focus.
    Options |= ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
}

const TPalette& TLabel::GetPalette() const
{
    static const TPalette palette = MakePalette({7, 8, 9, 9});
    return palette;
}

void TLabel::Draw()
{
    TAttrPair color;
    int scOff;
    if (Light) {
        // 0x0402 packs palette entries 2 and 4, the highlighted text and shortcut colours; 0x0301
        // packs the normal pair.
        color = GetColor(0x0402);
        scOff = 0;
    } else {
        color = GetColor(0x0301);
        scOff = 4;
    }
    TDrawBuffer b;
    // Fills the whole row with the text colour first, so cells after the text are cleared.
    b.MoveChar(0, ' ', static_cast<uint8_t>(color & 0xFF), Size.X);
    // Starts at column 1, leaving column 0 free for the marker.
    if (!Text.empty()) b.MoveCStr(1, Text, color);
    if (ShowMarkers) b.PutChar(0, kSpecialChars[scOff]);
    WriteLine(0, 0, Size.X, 1, b);
}

void TLabel::FocusLink(TEvent& event)
{
    if (Link != nullptr && (Link->Options & ofSelectable) != 0 && (Link->State & sfDisabled) == 0) Link->Focus();
    ClearEvent(event);
}

void TLabel::HandleEvent(TEvent& event)
{
    TStaticText::HandleEvent(event);
    if (event.What == evMouseDown) {
        FocusLink(event);
    } else if (event.What == evKeyDown) {
        const uint8_t c = HotKey(Text);
        // Alt+key always works; the bare key works only in the post-process phase, after the
        // focused view has seen it.
        if (IsAltHotKey(event, c) || (Owner != nullptr && Owner->Phase == phPostProcess && IsCharHotKey(event, c)))
            FocusLink(event);
    } else if (event.What == evBroadcast && Link != nullptr &&
               (event.Command == cmReceivedFocus || event.Command == cmReleasedFocus)) {
        Light = (Link->State & sfFocused) != 0;
        DrawView();
    }
}
