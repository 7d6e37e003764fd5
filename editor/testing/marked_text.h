#pragma once
// Texts with markers for the editor's tests ("|" the cursor, "[" "]" the selection, "\n"
// the line end CR LF; a bare CR shows as "<CR>", a bare LF as "<LF>"), and input steps.
// Test code only (klxeditor_testing).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "editor/text_editor.h"
#include "framework/core/event.h"

struct TMarkedText {
    std::string Text;
    uint32_t Cursor = 0;
    uint32_t SelStart = 0;
    uint32_t SelEnd = 0;
};

TMarkedText ParseMarked(std::string_view marked);
// The editor's text with its cursor and selection marked.
std::string Marked(const TTextEditor* ed);

// Puts text into ed as a freshly loaded one, taken as it is (no markers, no line end
// conversion), the cursor at its start.
void LoadText(TTextEditor* ed, std::string_view text);
// The same for a text with markers: cursor and selection where they are marked.
void LoadMarked(TTextEditor* ed, std::string_view marked);

std::string Blanks(std::size_t n);
std::string Repeat(std::string_view unit, std::size_t n);

// One input step: a key with its shift state, or text as the terminal delivers it.
struct In {
    In(uint16_t key, uint16_t shift = 0) : Event(TEvent::Key(key, shift)) {}
    In(const char* text) : Text(text), IsText(true) {}
    In(std::string text) : Text(std::move(text)), IsText(true) {}
    In(const TEvent& event) : Event(event) {}
    TEvent Event;
    std::string Text;
    bool IsText = false;
};
In CommandIn(uint16_t command);
