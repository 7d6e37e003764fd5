/*
 * Collects the characters of a terminal paste into one text for a view. Take runs each event
 * through a small state machine: a start mark opens the paste, pasted characters go to Add, and
 * the end mark or another input event closes it. Add folds the line ends and enforces the byte
 * limit. Both share active_, overflowed_, afterCr_, lineEnded_ and text_, which are reset only
 * when a start mark opens a new paste.
 */
#include "framework/core/pasted_text.h"

#include "framework/core/commands.h"

#include <new>

bool IsPastedChar(const TEvent& event)
{
    // A zero scan byte rules out typed keys with a scan code; a nonzero character rules out an
    // empty key code.
    return event.What == evKeyDown && event.ScanCode() == 0 && event.CharCode() != 0;
}

TPastedText::TPastedText(size_t limit, bool firstLine) : limit_(limit), firstLine_(firstLine) {}

bool TPastedText::Take(TEvent& event)
{
    const bool isCommand = event.What == evCommand;
    if (isCommand && event.Command == cmPasteStart) {
        // A start mark inside an open paste keeps the text gathered so far, so the paste
        // continues.
        if (!active_) {
            active_ = true;
            overflowed_ = afterCr_ = lineEnded_ = false;
            text_.clear();
        }
        event.What = evNothing;
        return false;
    }
    // With no paste open, every other event, even a stray end mark or pasted character, passes
    // untouched.
    if (!active_) return false;
    if (IsPastedChar(event)) {
        Add(event.CharCode());
        event.What = evNothing;
        return false;
    }
    // Only a mouse press, a key that is not a pasted character, or a command closes the paste.
    if ((event.What & (evMouseDown | evKeyDown | evCommand)) == 0) return false;
    active_ = false;
    // Only the end mark is consumed; any other closing event stays for the view to handle after it
    // inserts the text.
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
    // An LF right after a CR is the second half of a CR LF and is dropped. So "a\n\rb" has two
    // line ends and "a\r\nb" has one. afterCr_ is set before any early return.
    const bool lfOfCrLf = lf && afterCr_;
    afterCr_ = cr;
    // Once the first line has ended or the limit was hit, the rest of the paste is ignored, even
    // characters that would still fit.
    if (lfOfCrLf || lineEnded_ || overflowed_) return;
    if (cr || lf) {
        if (firstLine_) {
            lineEnded_ = true;
            return;
        }
        // A line end takes two bytes and goes in whole or not at all: with limit 4 and "abc" held,
        // 3 + 2 > 4 sets overflow and leaves "abc".
        if (text_.size() + 2 > limit_) {
            overflowed_ = true;
            return;
        }
        try {
            text_ += "\r\n";
        } catch (const std::bad_alloc&) {
            overflowed_ = true;
            // Swapping with an empty string also releases the buffer's memory.
            std::string().swap(text_);
        }
        return;
    }
    if (text_.size() + 1 > limit_) {
        overflowed_ = true;
        return;
    }
    try {
        text_ += static_cast<char>(ch);
    } catch (const std::bad_alloc&) {
        // No memory for the text: the paste is refused as one that is too long.
        overflowed_ = true;
        std::string().swap(text_);
    }
}
