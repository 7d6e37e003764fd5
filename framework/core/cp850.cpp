/*
 * Converts between code page 850 bytes and Unicode through two included tables, kCp850Text for
 * each byte's text character and kCp850Glyph for the glyph it shows. Reverse lookups use
 * 0x10000-entry maps built on first use, so code points above that range never map. On these sit a
 * lenient UTF-8 decoder, an encoder, a strict file-name decoder with its way back, and byte-wise
 * upper-casing.
 */
#include "framework/core/cp850.h"

#include <array>

namespace {
#include "framework/core/cp850_tables.inc"

struct ReverseEntry {
    char32_t code;
    uint8_t byte;
};

// Sorted reverse table built once: text characters first, then the glyphs of the
// control range for the code points that are not text characters of another byte.
const std::array<int, 0x10000>& ReverseMap()
{
    static const std::array<int, 0x10000> map = [] {
        std::array<int, 0x10000> m{};
        m.fill(-1);
        for (int b = 255; b >= 0; --b) {
            char32_t g = kCp850Glyph[b];
            // Glyphs beyond the map's range and those equal to U+0020 are left out; descending
            // order lets the lowest byte win where code points repeat.
            if (g < 0x10000 && g != 0x0020) m[g] = b;
        }
        // The text pass runs last, so a text character overwrites any glyph entry for the same
        // code point.
        for (int b = 255; b >= 0; --b) m[kCp850Text[b]] = b;
        return m;
    }();
    return map;
}
// The text characters alone (the inverse of kCp850Text, which holds 256 different ones).
const std::array<int16_t, 0x10000>& TextReverseMap()
{
    static const std::array<int16_t, 0x10000> map = [] {
        std::array<int16_t, 0x10000> m{};
        m.fill(-1);
        for (int b = 0; b < 256; ++b) m[kCp850Text[b]] = static_cast<int16_t>(b);
        return m;
    }();
    return map;
}
}  // namespace

char32_t Cp850Glyph(uint8_t b) { return kCp850Glyph[b]; }

char32_t Cp850ToUnicode(uint8_t b) { return kCp850Text[b]; }

// Gives the byte for a text character or, failing that, for a glyph; -1 when neither matches.
int UnicodeToCp850(char32_t c)
{
    if (c >= 0x10000) return -1;
    return ReverseMap()[c];
}

// Text characters only, so a code point shown only as a glyph gives -1.
int UnicodeTextToCp850(char32_t c)
{
    if (c >= 0x10000) return -1;
    return TextReverseMap()[c];
}

std::string_view PlainTypographicForm(char32_t c)
{
    // Dashes become '-', double and single quotation marks plain quotes and the ellipsis three
    // dots; any other code point gets an empty view.
    switch (c) {
    case 0x2013: case 0x2014: return "-";
    case 0x201C: case 0x201D: case 0x201E: return "\"";
    case 0x2018: case 0x2019: case 0x201A: return "'";
    case 0x2026: return "...";
    default: return {};
    }
}

void AppendUtf8(std::string& out, char32_t c)
{
    // Encodes one code point in one to four bytes without range checks; for example 0x2026 gives
    // E2 80 A6.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Cp850ToUtf8(std::string_view cp850)
{
    std::string out;
    out.reserve(cp850.size());
    // Each byte is read through the text table, never the glyph table.
    for (unsigned char b : cp850) AppendUtf8(out, kCp850Text[b]);
    return out;
}

// Decodes leniently: a bad lead byte, or a lead whose continuation fails, is skipped alone,
// overlong forms are accepted, and code points with no byte are dropped; for example C3 41 skips
// C3 and decodes 41 alone.
std::string Utf8ToCp850(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        char32_t c = 0;
        size_t len = 0;
        if (b < 0x80) { c = b; len = 1; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
        else { ++i; continue; }  // stray continuation or invalid lead byte
        if (i + len > utf8.size()) break;
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char cb = static_cast<unsigned char>(utf8[i + k]);
            if ((cb & 0xC0) != 0x80) { ok = false; break; }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) { ++i; continue; }
        i += len;
        const int m = UnicodeToCp850(c);
        if (m >= 0) out += static_cast<char>(m);
    }
    return out;
}

// Sets the continuation count, the lead's payload bits and the allowed range of the first
// continuation byte; E0, F0, ED and F4 narrow that range to refuse overlong forms, surrogates and
// code points past U+10FFFF, and other non-lead bytes give false.
bool Utf8SequenceStart(uint8_t b, int& continuation, uint8_t& low, uint8_t& high, char32_t& bits)
{
    low = 0x80;
    high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        continuation = 1;
        bits = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        continuation = 2;
        bits = b & 0x0F;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        continuation = 3;
        bits = b & 0x07;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return false;
    }
    return true;
}

std::string NameForDisplay(std::string_view systemName)
{
    std::string out;
    out.reserve(systemName.size());
    size_t i = 0;
    while (i < systemName.size()) {
        const unsigned char b = static_cast<unsigned char>(systemName[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // A well-formed sequence (no overlong form, surrogate or code point beyond U+10FFFF).
        int continuation = 0;
        char32_t c = 0;
        unsigned char low = 0x80;  // the range of the first continuation byte
        unsigned char high = 0xBF;
        const bool starts = Utf8SequenceStart(b, continuation, low, high, c);
        const size_t len = starts ? static_cast<size_t>(continuation) + 1 : 0;
        bool ok = len > 0 && i + len <= systemName.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const unsigned char cb = static_cast<unsigned char>(systemName[i + k]);
            if (cb < (k == 1 ? low : 0x80) || cb > (k == 1 ? high : 0xBF)) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        // Each byte of a malformed sequence becomes 0xFE on its own, so 'a', C3, '(' shows as 'a',
        // 0xFE, '('.
        if (!ok) {
            out += '\xFE';
            ++i;
            continue;
        }
        const int m = UnicodeTextToCp850(c);
        out += static_cast<char>(m >= 0 ? m : 0xFE);
        i += len;
    }
    return out;
}

std::string NameFromShown(std::string_view shown, std::string_view systemName)
{
    // When shown is exactly the display form of systemName, the system bytes come back unchanged,
    // even where display replaced them with 0xFE; any other text goes through TypedName.
    if (!systemName.empty() && NameForDisplay(systemName) == shown) return std::string(systemName);
    return TypedName(shown);
}

uint8_t UpCaseUmlaut(uint8_t b)
{
    // Lower-case ASCII letters move down by 0x20, three further bytes map to fixed partners and
    // all others stay.
    if (b >= 'a' && b <= 'z') return static_cast<uint8_t>(b - 0x20);
    switch (b) {
    case 0x84: return 0x8E;
    case 0x94: return 0x99;
    case 0x81: return 0x9A;
    default: return b;
    }
}

std::string UpCaseUmlaut(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(UpCaseUmlaut(static_cast<uint8_t>(c)));
    return out;
}
