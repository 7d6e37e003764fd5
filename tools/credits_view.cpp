/*
 * Draws the shared credit lines from FirstLine downward and moves them up from Step, which
 * compares the clock with the time of the last move. ActiveCredits points at the running view
 * until that view's destructor resets it.
 */
#include "tools/credits_view.h"

#include "framework/core/screen.h"
#include "framework/views/group.h"
#include "tools/credit_lines.h"

TCreditsView* ActiveCredits = nullptr;

namespace {
constexpr TAttrPair kCreditsAttrs = 0x7271;  // normal 0x71, between "~" marks 0x72
constexpr int kStepHundredths = 50;
}  // namespace

TCreditsView::TCreditsView(const TRect& bounds, const TCreditLines* lines) : TView(bounds), LineList(lines)
{
    const TLocalTime now = TScreen::LocalTime();
    LastSecond = static_cast<uint16_t>(now.Second);
    LastHundredths = static_cast<uint16_t>(now.Hundredths);
}

TCreditsView::~TCreditsView()
{
    // The pointer is cleared only if it still names this view.
    if (ActiveCredits == this) ActiveCredits = nullptr;
}

void TCreditsView::Draw()
{
    const uint8_t background = static_cast<uint8_t>(GetColor(1));
    for (int y = 0; y < Size.Y; ++y) {
        TDrawBuffer b;
        b.MoveChar(0, ' ', background, Size.X);
        if (const std::string* line = LineList != nullptr ? LineList->At(FirstLine + y) : nullptr)
            b.MoveCStr(0, *line, kCreditsAttrs);
        WriteLine(0, y, Size.X, 1, b);
    }
}

void TCreditsView::Step()
{
    const TLocalTime now = TScreen::LocalTime();
    int hundredths = now.Hundredths;
    // A change of second adds 100 hundredths: after a move at 30.72 s, the next comes at 31.23 s,
    // since 23 + 100 > 72 + 50.
    if (now.Second != LastSecond) hundredths += 100;
    // The test is strictly greater, so exactly half a second does not scroll.
    if (hundredths > LastHundredths + kStepHundredths) {
        LastSecond = static_cast<uint16_t>(now.Second);
        LastHundredths = static_cast<uint16_t>(now.Hundredths);
        ++FirstLine;
        DrawView();
    }
    if (LineList != nullptr && FirstLine == LineList->Count() - 1 && Owner != nullptr)
        Message(Owner, evBroadcast, cmCreditsEnded, this);  // the owner removes this view
}
