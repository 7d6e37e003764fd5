#include "framework/core/pasted_text.h"

#include "framework/core/commands.h"

bool IsPastedChar(const TEvent& event)
{
    return event.What == evKeyDown && event.ScanCode() == 0 && event.CharCode() != 0;
}

TPastedText::TPastedText(size_t limit, bool firstLine) : limit_(limit), firstLine_(firstLine) {}

TPasteStep TPastedText::Take(const TEvent& event)
{
    const bool isCommand = event.What == evCommand;
    if (isCommand && event.Command == cmPasteStart) {
        if (!active_) {
            active_ = true;
            overflowed_ = afterCr_ = lineEnded_ = false;
            text_.clear();
        }
        return TPasteStep::Taken;
    }
    if (!active_) return TPasteStep::None;
    if (IsPastedChar(event)) {
        Add(event.CharCode());
        return TPasteStep::Taken;
    }
    if ((event.What & (evMouseDown | evKeyDown | evCommand)) == 0) return TPasteStep::None;
    active_ = false;
    return isCommand && event.Command == cmPasteEnd ? TPasteStep::Ended : TPasteStep::Interrupted;
}

void TPastedText::Add(uint8_t ch)
{
    const bool cr = ch == '\r';
    const bool lf = ch == '\n';
    const bool lfOfCrLf = lf && afterCr_;
    afterCr_ = cr;
    if (lfOfCrLf || lineEnded_ || overflowed_) return;
    if (cr || lf) {
        if (firstLine_) {
            lineEnded_ = true;
            return;
        }
        if (text_.size() + 2 > limit_) {
            overflowed_ = true;
            return;
        }
        text_ += "\r\n";
        return;
    }
    if (text_.size() + 1 > limit_) {
        overflowed_ = true;
        return;
    }
    text_ += static_cast<char>(ch);
}
