#pragma once
// A paste through the terminal arrives as cmPasteStart, the pasted characters as key events
// (KeyCode the code page 850 byte, no scan code) and cmPasteEnd. TPastedText collects them
// for a view that takes pastes, so that the view inserts the whole text once, at the end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/event.h"

// Whether event is a pasted character: a key event without a scan code and with a
// character. A typed key has a scan code (but a typed character of 0x80 and above).
bool IsPastedChar(const TEvent& event);

class TPastedText {
public:
    // limit: the most bytes the text may hold; a paste beyond it is Overflowed. firstLine:
    // only the characters before the first line end are kept (and none of the line end).
    explicit TPastedText(size_t limit, bool firstLine = false);

    // Follows a paste through the events a view receives: its start mark, characters and
    // end mark are taken (the event cleared). True when the paste is complete and its text
    // is to be inserted: at its end mark, or at an event of another kind that came first
    // (a click, a typed key, a command), which is left to be handled after the text.
    // Broadcasts, the wheel and empty events pass an open paste by; a start mark while a
    // paste is open is taken as part of it.
    bool Take(TEvent& event);
    // Ends an open paste without an event (the view loses the focus); true when one was
    // open.
    bool End();
    // Whether a paste is open (started and not yet ended).
    bool Active() const { return active_; }
    // Whether characters were lost to the limit or to exhausted memory.
    bool Overflowed() const { return overflowed_; }
    // The text collected: every line end (CR, LF or CR LF) as CR LF.
    const std::string& Text() const { return text_; }

private:
    void Add(uint8_t ch);
    void Append(std::string_view bytes);

    size_t limit_;
    bool firstLine_;
    bool active_ = false;
    bool overflowed_ = false;
    bool afterCr_ = false;   // the last character was a CR (an LF after it belongs to it)
    bool lineEnded_ = false; // firstLine: the first line end has come
    std::string text_;
};
