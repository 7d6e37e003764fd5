#pragma once
// Turns the bytes a terminal sends into key and mouse events with the classic key codes
// (BIOS scan code in the high byte) and shift states, wheel events, and bracketed pastes.
// No I/O: the terminal backend feeds it what it reads, and calls Timeout when the line
// stayed quiet for TimeoutMs() while something was unfinished, which is how a lone Esc is
// told from the start of a sequence.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "framework/core/event.h"

// The key event a typed code page 850 byte stands for: printable ASCII with the US-layout
// scan code ('a' 0x1E61, '1' 0x0231), control bytes as Ctrl keys (0x14 gives 0x1414 with
// kbCtrlShift), Enter 0x0D kbEnter, Tab kbTab, 0x08 and 0x7F kbBack, 0x1B kbEsc, and bytes
// 0x80-0xFF as characters without a scan code.
TEvent KeyEventForChar(uint8_t ch);

// The key event of a pasted character: KeyCode the code page 850 byte alone, without a
// scan code, so that no key binding takes a pasted TAB, CR or letter for a key.
TEvent PastedCharEvent(uint8_t ch);

class TInputDecoder {
public:
    // How long the line must stay quiet before an unfinished sequence is taken as typed.
    static constexpr int kEscapeDelayMs = 25;
    // How long a paste may stall before it is taken as ended (its end mark lost).
    static constexpr int kPasteQuietMs = 2000;
    // No escape sequence is longer; longer ones are dropped in pieces.
    static constexpr size_t kMaxSequence = 32;

    // Appends the complete events of data to out; an unfinished sequence (or UTF-8
    // character) stays pending for the next Feed or Timeout. Mouse events (xterm's SGR
    // reports, and the old three-byte form) carry in Buttons the buttons held after the
    // event, as the classic mouse state did: a press adds its button, a release removes it
    // (so evMouseUp usually has 0). The wheel (buttons 64 and 65) gives evMouseWheel with
    // mwUp or mwDown; its sideways buttons and the extra buttons are dropped.
    // A bracketed paste (ESC [200~ ... ESC [201~) gives cmPasteStart, every pasted
    // character as PastedCharEvent (UTF-8 converted to code page 850, characters it lacks
    // and NUL dropped; ESC and other control bytes kept), and cmPasteEnd; nothing inside
    // is decoded as a key. Unknown or broken sequences are dropped without eating the
    // keys after them.
    void Feed(const uint8_t* data, size_t n, std::deque<TEvent>& out);
    void Feed(const std::string& bytes, std::deque<TEvent>& out)
    {
        Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
    }

    // Resolves what is pending after TimeoutMs(): a lone ESC is kbEsc, ESC [ and ESC O
    // are Alt-[ and Alt-O; any other unfinished sequence is dropped. A paste still open
    // ends: its pending bytes are pasted characters, then cmPasteEnd. Leaves nothing
    // pending.
    void Timeout(std::deque<TEvent>& out);

    // Whether a Timeout is awaited: bytes of an unfinished sequence, or a paste whose end
    // mark has not come.
    bool HasPending() const { return !pending_.empty() || inPaste_; }
    size_t PendingSize() const { return pending_.size(); }
    // The quiet time after the last byte at which Timeout is due.
    int TimeoutMs() const { return inPaste_ ? kPasteQuietMs : kEscapeDelayMs; }

    // Forgets pending bytes, an open paste and the mouse buttons believed held (after the
    // terminal was given away for a while).
    void Reset();

private:
    enum class Step { Done, NeedMore };

    // Decodes one unit at the start of p[0..n): a byte, a UTF-8 character or an escape
    // sequence. On Done sets consumed (at least 1). atEnd: no further bytes will come.
    Step DecodeOne(const uint8_t* p, size_t n, bool atEnd, size_t& consumed, std::deque<TEvent>& out);
    Step DecodeEscape(const uint8_t* p, size_t n, bool atEnd, size_t& consumed, std::deque<TEvent>& out);
    // p points at ESC, p[1] is '[' (CSI) or 'O' (SS3): both are scanned alike and their
    // final letters read from one table. extraShift is added to the key's shift state
    // (kbAltShift for the ESC ESC [ form of some terminals); a sequence reaching limit
    // bytes unfinished is dropped.
    Step DecodeSequence(const uint8_t* p, size_t n, bool atEnd, uint16_t extraShift, size_t limit,
                        size_t& consumed, std::deque<TEvent>& out);
    Step DecodeUtf8(const uint8_t* p, size_t n, bool atEnd, size_t& consumed, char32_t& code);
    // One unit inside a paste: a character, a UTF-8 character or the end mark.
    Step DecodePasted(const uint8_t* p, size_t n, bool atEnd, size_t& consumed, std::deque<TEvent>& out);
    void EmitMouse(int b, int x, int y, bool release, std::deque<TEvent>& out);

    void Run(bool atEnd, std::deque<TEvent>& out);

    std::string pending_;
    uint8_t buttons_ = 0;  // mouse buttons held, as the reports so far tell
    bool inPaste_ = false;  // between the start and the end mark of a paste
};
