/*
 * Converts between texts with markers and an editor's text, cursor and selection. ParseMarked
 * removes the markers and turns each "\n" into CR LF, keeping offsets into the converted text.
 * LoadMarked loads that text and selects. Marked writes the editor back in the same notation.
 */
#include "editor/testing/marked_text.h"

#include <gtest/gtest.h>

#include <cstring>

TMarkedText ParseMarked(std::string_view marked)
{
    TMarkedText m;
    bool cursor = false;
    bool selection = false;
    for (char c : marked) {
        const auto at = static_cast<uint32_t>(m.Text.size());
        switch (c) {
        // Offsets count the converted text: "a\n|b" gives Text "a\r\nb" and Cursor 3.
        case '|': m.Cursor = at; cursor = true; break;
        case '[': m.SelStart = at; selection = true; break;
        case ']': m.SelEnd = at; break;
        case '\n': m.Text += "\r\n"; break;
        default: m.Text += c; break;
        }
    }
    // With no selection it is empty at the cursor; "[ab]" without a cursor gives SelStart 0,
    // SelEnd 2 and Cursor 2.
    if (!selection) m.SelStart = m.SelEnd = m.Cursor;
    if (selection && !cursor) m.Cursor = m.SelEnd;
    return m;
}

void LoadText(TTextEditor* ed, std::string_view text)
{
    ASSERT_LE(text.size(), ed->Capacity);
    const auto n = static_cast<uint32_t>(text.size());
    // The text goes at the end of the array, where ResetText counts its line breaks.
    if (n > 0) std::memcpy(ed->Buffer + ed->Capacity - n, text.data(), n);
    ed->ResetText(n);
}

void LoadMarked(TTextEditor* ed, std::string_view marked)
{
    const TMarkedText m = ParseMarked(marked);
    LoadText(ed, m.Text);
    // The cursor is at the start only when it is marked there and the selection is not empty.
    ed->SelectRange(m.SelStart, m.SelEnd, m.Cursor == m.SelStart && m.SelStart != m.SelEnd);
}

std::string Marked(const TTextEditor* ed)
{
    std::string s;
    const bool sel = ed->HasSelection();
    // p reaches TextLength so that markers after the last character are written.
    for (uint32_t p = 0; p <= ed->TextLength; ++p) {
        if (sel && p == ed->SelEnd) s += ed->CursorOfs == p ? "|]" : "]";
        if (sel && p == ed->SelStart) s += ed->CursorOfs == p ? "[|" : "[";
        if (!sel && p == ed->CursorOfs) s += "|";
        if (p == ed->TextLength) break;
        const uint8_t c = ed->CharAt(p);
        // A CR LF pair prints as "\n" and skips its LF, so texts with only CR LF line ends read
        // back as they were parsed.
        if (c == '\r' && p + 1 < ed->TextLength && ed->CharAt(p + 1) == '\n') {
            s += "\n";
            ++p;
        } else if (c == '\r') {
            s += "<CR>";
        } else if (c == '\n') {
            s += "<LF>";
        } else {
            s += static_cast<char>(c);
        }
    }
    return s;
}

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

std::string Repeat(std::string_view unit, std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += unit;
    return s;
}

In CommandIn(uint16_t command) { return In(TEvent::Message(evCommand, command)); }
