#pragma once
// A paste through the terminal arrives as cmPasteStart, the pasted characters as key events
// (KeyCode the code page 850 byte, no scan code) and cmPasteEnd. TPastedText collects them
// for a view that takes pastes, so that the view inserts the whole text once, at the end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/event.h"

// Whether event is a pasted character: a key event without a scan code and with a
// character. A typed key has a scan code (but a typed character of 0x80 and above).
bool IsPastedChar(const TEvent& event);

// What TPastedText::Take made of an event.
enum class TPasteStep {
    None,         // no paste is open and the event does not start one
    Taken,        // the start mark or a pasted character: the view clears the event
    Ended,        // the end mark: the text is complete; the view clears the event
    Interrupted,  // an event of another kind while a paste was open (a click, a typed key,
                  // a command): the text is complete, and the event is still to be handled
};

class TPastedText {
public:
    // limit: the most bytes the text may hold; a paste beyond it is Overflowed. firstLine:
    // only the characters before the first line end are kept (and none of the line end).
    explicit TPastedText(size_t limit, bool firstLine = false);

    // Follows a paste through the events a view receives. Broadcasts and the wheel pass
    // an open paste by (None). A start mark while a paste is open is taken as part of it.
    TPasteStep Take(const TEvent& event);
    // Whether a paste is open (started and not yet ended).
    bool Active() const { return active_; }
    // Whether characters were lost to the limit.
    bool Overflowed() const { return overflowed_; }
    // The text collected: every line end (CR, LF or CR LF) as CR LF.
    const std::string& Text() const { return text_; }

private:
    void Add(uint8_t ch);

    size_t limit_;
    bool firstLine_;
    bool active_ = false;
    bool overflowed_ = false;
    bool afterCr_ = false;   // the last character was a CR (an LF after it belongs to it)
    bool lineEnded_ = false; // firstLine: the first line end has come
    std::string text_;
};
