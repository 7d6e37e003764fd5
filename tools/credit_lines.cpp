/*
 * Builds the about box's credit text as lines of fixed visible width: every line, whether blank,
 * banner or section, goes through Centred, which pads it to kCreditLineWidth columns. BannerLine
 * first turns a banner pattern into block characters. AddCreditsText appends everything in a fixed
 * order, so each part's line numbers follow from the counts before it.
 */
#include "tools/credit_lines.h"

#include "framework/core/draw_buffer.h"

namespace {

// The product's name in block letters: '#' a full block, '_' a lower and '^' an upper
// half block.
const char* const kBanner[4] = {
    "#  _^   _^_   #      ^^#^^  #   #",
    "#_^    #   #  #        #     ^_^ ",
    "# ^_   #^^^#  #        #     _^_ ",
    "#   #  #   #  #____  __#__  #   #",
};

// The sections after the banner, each a heading and its lines; a blank line separates
// them. Lines 19 to 58.
const char* const kSections[] = {
    "~Information und Dank~",
    "Kalix ist ein Editor f\x81r viele",
    "Textdateien zugleich, mit",
    "nummerierten Fenstern, Makros",
    "und kleinen Werkzeugen.",
    "",
    "Dank allen, die ihn ausprobieren",
    "und Fehler melden.",
    "",
    "~Werkzeuge~",
    "Geschrieben in C++20,",
    "\x81" "bersetzt mit dem GNU-Compiler,",
    "gebaut mit CMake und Ninja,",
    "gepr\x81" "ft mit GoogleTest und tmux;",
    "auf den Bildschirm gebracht",
    "mit ncurses.",
    "",
    "~Dank~",
    "Den Entwicklern der klassischen",
    "Textmodus-Programme, deren Fenster,",
    "Men\x81s und Dialoge uns Vorbild",
    "waren, und allen, die Terminals",
    "und ihre Bibliotheken bis heute",
    "pflegen.",
    "",
    "~Kontakt~",
    "Die Kalix-Entwickler",
    "",
    "Fehlerberichte, W\x81nsche und",
    "Beitr\x84ge nehmen wir gern",
    "entgegen.",
    "",
    "Vielen Dank!",
    "",
    "~Hilfe-Mailbox~",
    "Fragen zum Programm beantwortet",
    "zuerst die Hilfe: F1 zeigt das",
    "Thema zum gerade Gew\x84hlten,",
    "Umsch-F1 den Index.",
    "Gute Arbeit mit Kalix!",
};

// text centred in a line of kCreditLineWidth columns.
std::string Centred(std::string_view text)
{
    // CStrLen leaves "~" marks out, so a heading stored as 42 bytes still takes 40 columns.
    // Example: "für OS/2" is 8 columns, room is 32, giving 16 blanks on each side.
    const int room = kCreditLineWidth - CStrLen(text);
    // With odd room the extra blank goes to the right; text wider than the line comes back
    // unpadded.
    const int left = room > 0 ? room / 2 : 0;
    const int right = room > 0 ? room - left : 0;
    return std::string(static_cast<size_t>(left), ' ') + std::string(text) + std::string(static_cast<size_t>(right), ' ');
}

std::string BannerLine(std::string_view pattern)
{
    std::string line(pattern);
    for (char& c : line) {
        if (c == '#') c = '\xDB';
        if (c == '_') c = '\xDC';
        if (c == '^') c = '\xDF';
    }
    return Centred(line);
}

}  // namespace

void AddCreditsText(TCreditLines& lines)
{
    for (int i = 0; i < 12; ++i) lines.AddCreditLine(Centred(""));
    for (const char* pattern : kBanner) lines.AddCreditLine(BannerLine(pattern));
    lines.AddCreditLine(Centred("f\x81r OS/2"));
    lines.AddCreditLine(Centred(""));
    lines.AddCreditLine(Centred(""));
    for (const char* line : kSections) lines.AddCreditLine(Centred(line));
    // Three blank lines end the text at 62 lines.
    for (int i = 0; i < 3; ++i) lines.AddCreditLine(Centred(""));
}
