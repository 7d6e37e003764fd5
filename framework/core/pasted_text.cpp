#include "framework/core/pasted_text.h"

#include <new>

#include "framework/core/commands.h"

bool IsPastedChar(const TEvent& event)
{
    return event.What == evKeyDown && event.ScanCode() == 0 && event.CharCode() != 0;
}

TPastedText::TPastedText(size_t limit, bool firstLine) : limit_(limit), firstLine_(firstLine) {}

bool TPastedText::Take(TEvent& event)
{
    const bool isCommand = event.What == evCommand;
    if (isCommand && event.Command == cmPasteStart) {
        if (!active_) {
            active_ = true;
            overflowed_ = afterCr_ = lineEnded_ = false;
            text_.clear();
        }
        event.What = evNothing;
        return false;
    }
    if (!active_) return false;
    if (IsPastedChar(event)) {
        Add(event.CharCode());
        event.What = evNothing;
        return false;
    }
    if ((event.What & (evMouseDown | evKeyDown | evCommand)) == 0) return false;
    active_ = false;
    if (isCommand && event.Command == cmPasteEnd) event.What = evNothing;
    return true;
}

bool TPastedText::End()
{
    const bool wasActive = active_;
    active_ = false;
    return wasActive;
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
        Append("\r\n");
        return;
    }
    const char c = static_cast<char>(ch);
    Append(std::string_view(&c, 1));
}

void TPastedText::Append(std::string_view bytes)
{
    if (text_.size() + bytes.size() > limit_) {
        overflowed_ = true;
        return;
    }
    // A paste too large for the memory left is lost whole, like one beyond the limit.
    try {
        text_ += bytes;
    } catch (const std::bad_alloc&) {
        overflowed_ = true;
        text_ = std::string();
    }
}
