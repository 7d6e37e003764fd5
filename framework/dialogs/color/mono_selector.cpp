/*
 * Offers the four monochrome attributes as radio buttons whose Value is the attribute itself, not
 * a button number. Moving to or pressing a button sets Value from the table and broadcasts its
 * foreground, then its background. cmColorSet sets Value to the entry's attribute, and only the
 * button whose table value equals it is marked.
 */
#include "framework/dialogs/color/mono_selector.h"

#include <algorithm>

#include "framework/dialogs/color/color_commands.h"
#include "framework/views/group.h"

std::string TMonoSelector::NormalText = "Normal";
std::string TMonoSelector::HighlightText = "Hervorgehoben";
std::string TMonoSelector::UnderlineText = "Unterstrichen";
std::string TMonoSelector::InverseText = "Invers";

namespace {
// Table order matches the button texts: normal, highlighted, underlined, inverse.
constexpr uint8_t kMonoColors[4] = {0x07, 0x0F, 0x01, 0x70};
}  // namespace

TMonoSelector::TMonoSelector(const TRect& bounds)
    : TCluster(bounds, {NormalText, HighlightText, UnderlineText, InverseText})
{
    EventMask |= evBroadcast;
}

int TMonoSelector::TextWidth()
{
    int width = 0;
    for (const std::string* s : {&NormalText, &HighlightText, &UnderlineText, &InverseText})
        width = std::max(width, CStrLen(*s));
    return width;
}

void TMonoSelector::Draw() { DrawBox(" ( ) ", " \x07"); }

void TMonoSelector::HandleEvent(TEvent& event)
{
    TCluster::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmColorSet) {
        Value = static_cast<uint16_t>(event.InfoLong & 0xFF);
        DrawView();
    }
}

// An attribute such as 0x30 equals no table value, so no button is marked.
bool TMonoSelector::Mark(int item) { return item >= 0 && item < 4 && kMonoColors[item] == Value; }

void TMonoSelector::NewColor()
{
    BroadcastValue(Owner, cmColorForegroundChanged, Value & 0x0F);
    BroadcastValue(Owner, cmColorBackgroundChanged, (Value >> 4) & 0x0F);
}

// Moving between buttons applies the attribute at once, as a press does.
void TMonoSelector::MovedTo(int item) { Press(item); }

void TMonoSelector::Press(int item)
{
    if (item < 0 || item >= 4) return;
    Value = kMonoColors[item];
    NewColor();
}
