#include "framework/platform/input_decoder.h"

#include <array>
#include <vector>

#include "framework/core/cp850.h"
#include "framework/core/keys.h"

namespace {

// Scan codes of the letters A..Z on the classic keyboard.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Scan codes of printable ASCII on a US keyboard, built from the key rows (each row given
// unshifted and shifted, starting at the scan code of its first key).
constexpr std::array<uint8_t, 128> kAsciiScan = [] {
    std::array<uint8_t, 128> t{};
    struct Row {
        uint8_t first;
        const char* plain;
        const char* shifted;
    };
    constexpr Row rows[] = {
        {0x02, "1234567890-=", "!@#$%^&*()_+"},
        {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
        {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
        {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
        {0x39, " ", " "},
    };
    for (const Row& r : rows) {
        for (int i = 0; r.plain[i] != 0; ++i) {
            t[static_cast<uint8_t>(r.plain[i])] = static_cast<uint8_t>(r.first + i);
            t[static_cast<uint8_t>(r.shifted[i])] = static_cast<uint8_t>(r.first + i);
        }
    }
    return t;
}();

// The special keys with their codes plain, with Shift, with Ctrl and with Alt (the BIOS
// codes of the enhanced keyboard). Shift keeps the plain code except for Ins and Del.
enum Special { kUp, kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kCenter,
               kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12, kSpecialCount };

struct SpecialCodes {
    uint16_t plain, shift, ctrl, alt;
};

constexpr SpecialCodes kSpecial[kSpecialCount] = {
    {kbUp, kbUp, kbCtrlUp, 0x9800},
    {kbDown, kbDown, kbCtrlDown, 0xA000},
    {kbRight, kbRight, kbCtrlRight, 0x9D00},
    {kbLeft, kbLeft, kbCtrlLeft, 0x9B00},
    {kbHome, kbHome, kbCtrlHome, 0x9700},
    {kbEnd, kbEnd, kbCtrlEnd, 0x9F00},
    {kbPgUp, kbPgUp, kbCtrlPgUp, 0x9900},
    {kbPgDn, kbPgDn, kbCtrlPgDn, 0xA100},
    {kbIns, kbShiftIns, kbCtrlIns, 0xA200},
    {kbDel, kbShiftDel, kbCtrlDel, 0xA300},
    {kbCenter, kbCenter, 0x8F00, kbCenter},
    {kbF1, kbShiftF1, kbCtrlF1, kbAltF1},
    {kbF2, kbShiftF2, kbCtrlF2, kbAltF2},
    {kbF3, kbShiftF3, kbCtrlF3, kbAltF3},
    {kbF4, kbShiftF4, kbCtrlF4, kbAltF4},
    {kbF5, kbShiftF5, kbCtrlF5, kbAltF5},
    {kbF6, kbShiftF6, kbCtrlF6, kbAltF6},
    {kbF7, kbShiftF7, kbCtrlF7, kbAltF7},
    {kbF8, kbShiftF8, kbCtrlF8, kbAltF8},
    {kbF9, kbShiftF9, kbCtrlF9, kbAltF9},
    {kbF10, kbShiftF10, kbCtrlF10, kbAltF10},
    {kbF11, kbShiftF11, kbCtrlF11, kbAltF11},
    {kbF12, kbShiftF12, kbCtrlF12, kbAltF12},
};

constexpr uint16_t kbAltTab = 0xA500;
constexpr uint16_t kbCtrlSpace = 0x0300;  // the BIOS code of Ctrl-@, which sends byte 0

// The shift state of xterm's modifier parameter (1 + Shift 1, Alt 2, Ctrl 4, Meta 8).
uint16_t ShiftFromModifier(int mod)
{
    if (mod < 2) return 0;
    const int bits = mod - 1;
    uint16_t s = 0;
    if (bits & 1) s |= kbLeftShift;
    if (bits & (2 | 8)) s |= kbAltShift;
    if (bits & 4) s |= kbCtrlShift;
    return s;
}

void EmitSpecial(Special key, uint16_t shift, std::deque<TEvent>& out)
{
    const SpecialCodes& c = kSpecial[key];
    uint16_t code = c.plain;
    if (shift & kbCtrlShift) code = c.ctrl;
    else if (shift & kbAltShift) code = c.alt;
    else if (shift & kbShift) code = c.shift;
    out.push_back(TEvent::Key(code, shift));
}

// Alt with a printable ASCII character, as ESC + character delivers it.
uint16_t AltCodeFor(uint8_t c)
{
    static constexpr char kShiftedDigits[] = ")!@#$%^&*(";  // over 0 1 2 ... 9
    if (c == ' ') return kbAltSpace;
    if (c == '-' || c == '_') return kbAltMinus;
    if (c == '=' || c == '+') return kbAltEqual;
    for (int d = 0; d < 10; ++d)
        if (c == static_cast<uint8_t>(kShiftedDigits[d])) return GetAltCode(static_cast<char>('0' + d));
    const uint16_t code = GetAltCode(static_cast<char>(c));
    if (code != 0) return code;
    return static_cast<uint16_t>(kAsciiScan[c & 0x7F] << 8);
}

// A character typed with modifiers, as the extended key reports (CSI u and the
// modifyOtherKeys form) deliver it: cp is the Unicode code point of the key.
void EmitOtherKey(int cp, uint16_t shift, std::deque<TEvent>& out)
{
    const bool ctrl = shift & kbCtrlShift;
    const bool alt = shift & kbAltShift;
    uint16_t code = 0;
    switch (cp) {
    case 13: code = ctrl ? kbCtrlEnter : alt ? kbAltEnter : kbEnter; break;
    case 9: code = ctrl ? kbCtrlTab : (shift & kbShift) ? kbShiftTab : alt ? kbAltTab : kbTab; break;
    case 27: code = alt ? kbAltEsc : kbEsc; break;
    case 8:
    case 127: code = ctrl ? kbCtrlBack : alt ? kbAltBack : kbBack; break;
    case 32: code = ctrl ? kbCtrlSpace : alt ? kbAltSpace : 0x3920; break;
    default:
        if (cp > 32 && cp < 127) {
            const uint8_t c = static_cast<uint8_t>(cp);
            if (ctrl && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
                const int letter = (c & 0x1F) - 1;
                code = static_cast<uint16_t>((kLetterScan[letter] << 8) | (letter + 1));
            } else if (ctrl && c >= '@' && c <= '_') {
                code = KeyEventForChar(static_cast<uint8_t>(c & 0x1F)).KeyCode;
            } else if (alt) {
                code = AltCodeFor(c);
            } else {
                code = KeyEventForChar(c).KeyCode;
            }
        } else if (cp >= 0x80 && cp < 0x110000) {
            const int b = UnicodeToCp850(static_cast<char32_t>(cp));
            if (b < 0x80) return;  // not in code page 850, or only as a control-range glyph
            code = static_cast<uint16_t>(b);
        } else {
            return;
        }
    }
    out.push_back(TEvent::Key(code, shift));
}

// Parses the numeric parameters of a sequence ("1;5", ";2", "27;5;13"). Sub-parameters
// after ':' are ignored; missing numbers are 0; values are capped so nothing overflows.
std::vector<int> ParseParams(const uint8_t* p, size_t n)
{
    std::vector<int> params(1, 0);
    bool sub = false;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = p[i];
        if (c == ';') {
            params.push_back(0);
            sub = false;
        } else if (c == ':') {
            sub = true;
        } else if (c >= '0' && c <= '9' && !sub) {
            int& v = params.back();
            if (v < 100000) v = v * 10 + (c - '0');
        }
    }
    return params;
}

int Param(const std::vector<int>& params, size_t i) { return i < params.size() ? params[i] : 0; }

bool IsFinalByte(uint8_t c) { return c >= 0x40 && c <= 0x7E; }

}  // namespace

TEvent KeyEventForChar(uint8_t ch)
{
    switch (ch) {
    case 0x0D: return TEvent::Key(kbEnter);
    case 0x09: return TEvent::Key(kbTab);
    case 0x08:
    case 0x7F: return TEvent::Key(kbBack);
    case 0x1B: return TEvent::Key(kbEsc);
    case 0x00: return TEvent::Key(kbCtrlSpace, kbCtrlShift);
    case 0x1C: return TEvent::Key(0x2B1C, kbCtrlShift);
    case 0x1D: return TEvent::Key(0x1B1D, kbCtrlShift);
    case 0x1E: return TEvent::Key(0x071E, kbCtrlShift);
    case 0x1F: return TEvent::Key(0x0C1F, kbCtrlShift);
    default: break;
    }
    if (ch >= 0x01 && ch <= 0x1A)
        return TEvent::Key(static_cast<uint16_t>((kLetterScan[ch - 1] << 8) | ch), kbCtrlShift);
    if (ch < 0x80) return TEvent::Key(static_cast<uint16_t>((kAsciiScan[ch] << 8) | ch));
    return TEvent::Key(ch);
}

void TInputDecoder::Feed(const uint8_t* data, size_t n, std::deque<TEvent>& out)
{
    pending_.append(reinterpret_cast<const char*>(data), n);
    Run(false, out);
}

void TInputDecoder::Timeout(std::deque<TEvent>& out) { Run(true, out); }

void TInputDecoder::Reset()
{
    pending_.clear();
    buttons_ = 0;
}

void TInputDecoder::Run(bool atEnd, std::deque<TEvent>& out)
{
    const uint8_t* data = reinterpret_cast<const uint8_t*>(pending_.data());
    const size_t size = pending_.size();
    size_t pos = 0;
    while (pos < size) {
        size_t consumed = 0;
        if (DecodeOne(data + pos, size - pos, atEnd, consumed, out) == Step::NeedMore) break;
        pos += consumed;
    }
    pending_.erase(0, pos);
}

TInputDecoder::Step TInputDecoder::DecodeOne(const uint8_t* p, size_t n, bool atEnd, size_t& consumed,
                                             std::deque<TEvent>& out)
{
    const uint8_t b = p[0];
    if (b == 0x1B) return DecodeEscape(p, n, atEnd, consumed, out);
    if (b < 0x80) {
        out.push_back(KeyEventForChar(b));
        consumed = 1;
        return Step::Done;
    }
    char32_t code = 0;
    if (DecodeUtf8(p, n, atEnd, consumed, code) == Step::NeedMore) return Step::NeedMore;
    const int ch = code == 0 ? -1 : UnicodeToCp850(code);
    // The PC glyphs of the control range are accepted by the table but would arrive as
    // Ctrl keys here; they are no typed characters.
    if (ch >= 0x80) out.push_back(TEvent::Key(static_cast<uint16_t>(ch)));
    return Step::Done;
}

TInputDecoder::Step TInputDecoder::DecodeUtf8(const uint8_t* p, size_t n, bool atEnd, size_t& consumed,
                                              char32_t& code)
{
    const uint8_t b = p[0];
    size_t len = 0;
    uint8_t lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) { len = 2; code = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        code = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        code = b & 0x07;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        code = 0;
        consumed = 1;
        return Step::Done;
    }
    for (size_t k = 1; k < len; ++k) {
        if (k >= n) {
            if (!atEnd) return Step::NeedMore;
            code = 0;
            consumed = k;
            return Step::Done;
        }
        const uint8_t c = p[k];
        const bool ok = k == 1 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
        if (!ok) {  // the broken start is dropped; the byte that broke it is read anew
            code = 0;
            consumed = k;
            return Step::Done;
        }
        code = (code << 6) | (c & 0x3F);
    }
    consumed = len;
    return Step::Done;
}

TInputDecoder::Step TInputDecoder::DecodeEscape(const uint8_t* p, size_t n, bool atEnd, size_t& consumed,
                                                std::deque<TEvent>& out)
{
    if (n < 2) {
        if (!atEnd) return Step::NeedMore;
        out.push_back(TEvent::Key(kbEsc));
        consumed = 1;
        return Step::Done;
    }
    const uint8_t c = p[1];
    if (c == '[') return DecodeCsi(p, n, atEnd, 0, kMaxSequence, consumed, out);
    if (c == 'O') return DecodeSs3(p, n, atEnd, 0, kMaxSequence, consumed, out);
    if (c == 0x1B) {
        // Some terminals send Alt with a special key as ESC + the key's sequence.
        if (n < 3 && !atEnd) return Step::NeedMore;
        if (n >= 3 && (p[2] == '[' || p[2] == 'O')) {
            size_t inner = 0;
            const Step s = p[2] == '['
                               ? DecodeCsi(p + 1, n - 1, atEnd, kbAltShift, kMaxSequence - 1, inner, out)
                               : DecodeSs3(p + 1, n - 1, atEnd, kbAltShift, kMaxSequence - 1, inner, out);
            if (s == Step::NeedMore) return s;
            consumed = inner + 1;
            return Step::Done;
        }
        out.push_back(TEvent::Key(kbEsc));
        consumed = 1;
        return Step::Done;
    }
    consumed = 2;
    if (c >= 0x20 && c < 0x7F) {
        out.push_back(TEvent::Key(AltCodeFor(c), kbAltShift));
    } else if (c == 0x7F || c == 0x08) {
        out.push_back(TEvent::Key(kbAltBack, kbAltShift));
    } else if (c == 0x0D) {
        out.push_back(TEvent::Key(kbAltEnter, kbAltShift));
    } else if (c == 0x09) {
        out.push_back(TEvent::Key(kbAltTab, kbAltShift));
    } else if (c < 0x20) {
        TEvent e = KeyEventForChar(c);
        e.ShiftState |= kbAltShift;
        out.push_back(e);
    } else {
        size_t inner = 0;
        char32_t code = 0;
        if (DecodeUtf8(p + 1, n - 1, atEnd, inner, code) == Step::NeedMore) return Step::NeedMore;
        const int ch = code == 0 ? -1 : UnicodeToCp850(code);
        if (ch >= 0x80) {
            out.push_back(TEvent::Key(static_cast<uint16_t>(ch), kbAltShift));
            consumed = 1 + inner;
        } else {
            out.push_back(TEvent::Key(kbEsc));
            consumed = 1;
        }
    }
    return Step::Done;
}

TInputDecoder::Step TInputDecoder::DecodeCsi(const uint8_t* p, size_t n, bool atEnd, uint16_t extraShift,
                                             size_t limit, size_t& consumed, std::deque<TEvent>& out)
{
    if (n < 3) {
        if (!atEnd) return Step::NeedMore;
        out.push_back(TEvent::Key(AltCodeFor('['), kbAltShift | extraShift));
        consumed = 2;
        return Step::Done;
    }

    if (p[2] == 'M') {  // the old mouse report: three bytes of button and 1-based position
        if (n < 6) {
            if (!atEnd) return Step::NeedMore;
            consumed = n;
            return Step::Done;
        }
        const int b = p[3] < 32 ? 0 : p[3] - 32;
        EmitMouse(b, p[4] - 32, p[5] - 32, (b & (3 | 32 | 64)) == 3, out);
        consumed = 6;
        return Step::Done;
    }
    if (p[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A .. ESC [ [ E
        if (n < 4) {
            if (!atEnd) return Step::NeedMore;
            consumed = n;
            return Step::Done;
        }
        const uint8_t c = p[3];
        if (c >= 'A' && c <= 'E') EmitSpecial(static_cast<Special>(kF1 + (c - 'A')), extraShift, out);
        consumed = (c >= 0x20 && c < 0x7F) ? 4 : 3;
        return Step::Done;
    }

    size_t i = 2;
    for (; i < n; ++i) {
        const uint8_t c = p[i];
        if (IsFinalByte(c)) break;
        if (c == '$' && i > 2) break;  // rxvt's Shift form of ESC [ 2 ~
        if (c < 0x20 || c > 0x3F) {
            // Not part of a sequence: the sequence so far is dropped and c is read anew. With
            // nothing after ESC [ it was Alt-[.
            if (i == 2) out.push_back(TEvent::Key(AltCodeFor('['), kbAltShift | extraShift));
            consumed = i;
            return Step::Done;
        }
        if (i + 1 >= limit) {
            consumed = i + 1;
            return Step::Done;
        }
    }
    if (i >= n) {
        if (!atEnd) return Step::NeedMore;
        consumed = n;
        return Step::Done;
    }
    consumed = i + 1;
    const uint8_t final = p[i];
    const uint8_t* params = p + 2;
    const size_t paramLen = i - 2;

    if (paramLen > 0 && params[0] == '<') {  // SGR mouse: ESC [ < b ; x ; y M/m
        if (final != 'M' && final != 'm') return Step::Done;
        for (size_t k = 1; k < paramLen; ++k)
            if (!(params[k] >= '0' && params[k] <= '9') && params[k] != ';') return Step::Done;
        const std::vector<int> v = ParseParams(params + 1, paramLen - 1);
        if (v.size() != 3) return Step::Done;
        EmitMouse(v[0], v[1], v[2], final == 'm', out);
        return Step::Done;
    }
    // Other private sequences and intermediates are answers to queries we never make.
    for (size_t k = 0; k < paramLen; ++k) {
        const uint8_t c = params[k];
        if (c == '<' || c == '=' || c == '>' || c == '?' || c < 0x30) return Step::Done;
    }

    const std::vector<int> v = ParseParams(params, paramLen);
    const uint16_t mod = ShiftFromModifier(Param(v, 1)) | extraShift;
    switch (final) {
    case 'A': EmitSpecial(kUp, mod, out); break;
    case 'B': EmitSpecial(kDown, mod, out); break;
    case 'C': EmitSpecial(kRight, mod, out); break;
    case 'D': EmitSpecial(kLeft, mod, out); break;
    case 'H': EmitSpecial(kHome, mod, out); break;
    case 'F': EmitSpecial(kEnd, mod, out); break;
    case 'E': EmitSpecial(kCenter, mod, out); break;
    case 'P': EmitSpecial(kF1, mod, out); break;
    case 'Q': EmitSpecial(kF2, mod, out); break;
    case 'R': EmitSpecial(kF3, mod, out); break;
    case 'S': EmitSpecial(kF4, mod, out); break;
    case 'Z': out.push_back(TEvent::Key(kbShiftTab, kbLeftShift | mod)); break;
    case 'a': if (paramLen == 0) EmitSpecial(kUp, kbLeftShift | extraShift, out); break;
    case 'b': if (paramLen == 0) EmitSpecial(kDown, kbLeftShift | extraShift, out); break;
    case 'c': if (paramLen == 0) EmitSpecial(kRight, kbLeftShift | extraShift, out); break;
    case 'd': if (paramLen == 0) EmitSpecial(kLeft, kbLeftShift | extraShift, out); break;
    case 'u':
        EmitOtherKey(Param(v, 0), mod, out);
        break;
    case '~':
    case '$':
    case '^':
    case '@': {
        uint16_t shift = mod;
        if (final == '$') shift |= kbLeftShift;
        if (final == '^') shift |= kbCtrlShift;
        if (final == '@') shift |= kbCtrlShift | kbLeftShift;
        const int code = Param(v, 0);
        if (code == 27 && final == '~') {  // modifyOtherKeys: ESC [ 27 ; mod ; char ~
            EmitOtherKey(Param(v, 2), mod, out);
            break;
        }
        Special key = kSpecialCount;
        switch (code) {
        case 1: case 7: key = kHome; break;
        case 2: key = kIns; break;
        case 3: key = kDel; break;
        case 4: case 8: key = kEnd; break;
        case 5: key = kPgUp; break;
        case 6: key = kPgDn; break;
        case 11: case 12: case 13: case 14: case 15: key = static_cast<Special>(kF1 + code - 11); break;
        case 17: case 18: case 19: case 20: case 21: key = static_cast<Special>(kF6 + code - 17); break;
        case 23: key = kF11; break;
        case 24: key = kF12; break;
        default: break;
        }
        if (key != kSpecialCount) EmitSpecial(key, shift, out);
        break;
    }
    default: break;
    }
    return Step::Done;
}

TInputDecoder::Step TInputDecoder::DecodeSs3(const uint8_t* p, size_t n, bool atEnd, uint16_t extraShift,
                                             size_t limit, size_t& consumed, std::deque<TEvent>& out)
{
    const auto altO = [&] {
        out.push_back(TEvent::Key(kbAltO, kbAltShift | extraShift));
        consumed = 2;
        return Step::Done;
    };
    if (n < 3) {
        if (!atEnd) return Step::NeedMore;
        return altO();
    }
    size_t i = 2;
    for (; i < n; ++i) {
        const uint8_t c = p[i];
        if (IsFinalByte(c)) break;
        if (!((c >= '0' && c <= '9') || c == ';')) {
            if (i == 2) return altO();  // ESC O was Alt-O; c is read anew
            consumed = i;
            return Step::Done;
        }
        if (i + 1 >= limit) {
            consumed = i + 1;
            return Step::Done;
        }
    }
    if (i >= n) {
        if (!atEnd) return Step::NeedMore;
        consumed = n;
        return Step::Done;
    }
    const uint8_t final = p[i];
    const size_t paramLen = i - 2;
    const std::vector<int> v = ParseParams(p + 2, paramLen);
    // Older terminals put the modifier alone (ESC O 5 P), newer ones after a 1 (ESC O 1;5P).
    const uint16_t mod = ShiftFromModifier(v.size() == 1 ? v[0] : v[1]) | extraShift;
    consumed = i + 1;

    switch (final) {
    case 'A': EmitSpecial(kUp, mod, out); return Step::Done;
    case 'B': EmitSpecial(kDown, mod, out); return Step::Done;
    case 'C': EmitSpecial(kRight, mod, out); return Step::Done;
    case 'D': EmitSpecial(kLeft, mod, out); return Step::Done;
    case 'H': EmitSpecial(kHome, mod, out); return Step::Done;
    case 'F': EmitSpecial(kEnd, mod, out); return Step::Done;
    case 'E': EmitSpecial(kCenter, mod, out); return Step::Done;
    case 'P': EmitSpecial(kF1, mod, out); return Step::Done;
    case 'Q': EmitSpecial(kF2, mod, out); return Step::Done;
    case 'R': EmitSpecial(kF3, mod, out); return Step::Done;
    case 'S': EmitSpecial(kF4, mod, out); return Step::Done;
    // rxvt's Ctrl-arrows
    case 'a': EmitSpecial(kUp, kbCtrlShift | mod, out); return Step::Done;
    case 'b': EmitSpecial(kDown, kbCtrlShift | mod, out); return Step::Done;
    case 'c': EmitSpecial(kRight, kbCtrlShift | mod, out); return Step::Done;
    case 'd': EmitSpecial(kLeft, kbCtrlShift | mod, out); return Step::Done;
    default: break;
    }

    // The numeric keypad in application mode.
    uint16_t code = 0;
    static constexpr uint8_t kKeypadDigitScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                                     0x4C, 0x4D, 0x47, 0x48, 0x49};
    if (final >= 'p' && final <= 'y') {
        const int d = final - 'p';
        code = static_cast<uint16_t>((kKeypadDigitScan[d] << 8) | ('0' + d));
    } else {
        switch (final) {
        case 'M': code = kbEnter; break;
        case 'j': code = 0x372A; break;
        case 'k': code = kbGrayPlus; break;
        case 'l': code = 0x332C; break;
        case 'm': code = kbGrayMinus; break;
        case 'n': code = 0x532E; break;
        case 'o': code = 0x352F; break;
        case 'X': code = 0x0D3D; break;
        default: break;
        }
    }
    if (code != 0) {
        out.push_back(TEvent::Key(code, mod));
        return Step::Done;
    }
    // No terminal sends this: it was Alt-O followed by a typed character.
    if (paramLen == 0) return altO();
    return Step::Done;
}

void TInputDecoder::EmitMouse(int b, int x, int y, bool release, std::deque<TEvent>& out)
{
    // The wheel (64..67) and the extra buttons (128 and up) have no classic counterpart;
    // they are dropped rather than passed on as presses without a button.
    if (b & (64 | 128)) return;
    const int btn = b & 3;
    const uint8_t mask = btn == 0 ? mbLeftButton : btn == 1 ? mbMiddleButton : btn == 2 ? mbRightButton : 0;
    uint16_t shift = 0;
    if (b & 4) shift |= kbLeftShift;
    if (b & 8) shift |= kbAltShift;
    if (b & 16) shift |= kbCtrlShift;

    uint16_t what = 0;
    if (release) {
        what = evMouseUp;
        buttons_ = mask == 0 ? 0 : static_cast<uint8_t>(buttons_ & ~mask);
    } else if (b & 32) {
        what = evMouseMove;
        // The report names the button held; one held that we missed the press of is taken
        // on, and a motion without a button means none is held any more.
        buttons_ = mask == 0 ? 0 : static_cast<uint8_t>(buttons_ | mask);
    } else {
        if (mask == 0) return;
        what = evMouseDown;
        buttons_ = static_cast<uint8_t>(buttons_ | mask);
    }
    const auto cell = [](int v) { return v < 1 ? 0 : v > 10000 ? 9999 : v - 1; };
    out.push_back(TEvent::Mouse(what, TPoint{cell(x), cell(y)}, buttons_, false, shift));
}
