#include "framework/platform/input_decoder.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "framework/core/commands.h"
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
constexpr Special kNoSpecial = kSpecialCount;

struct SpecialCodes {
    uint16_t plain, shift, ctrl, alt;
};

constexpr SpecialCodes kSpecial[kSpecialCount] = {
    {kbUp, kbUp, kbCtrlUp, kbAltUp},
    {kbDown, kbDown, kbCtrlDown, kbAltDown},
    {kbRight, kbRight, kbCtrlRight, kbAltRight},
    {kbLeft, kbLeft, kbCtrlLeft, kbAltLeft},
    {kbHome, kbHome, kbCtrlHome, kbAltHome},
    {kbEnd, kbEnd, kbCtrlEnd, kbAltEnd},
    {kbPgUp, kbPgUp, kbCtrlPgUp, kbAltPgUp},
    {kbPgDn, kbPgDn, kbCtrlPgDn, kbAltPgDn},
    {kbIns, kbShiftIns, kbCtrlIns, kbAltIns},
    {kbDel, kbShiftDel, kbCtrlDel, kbAltDel},
    {kbCenter, kbCenter, kbCtrlCenter, kbCenter},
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

// The code of a printable ASCII character's key, and a key of the numeric keypad: the
// scan code of the cursor key it shares its place with, and its character.
constexpr uint16_t CharKey(char c) { return static_cast<uint16_t>((kAsciiScan[static_cast<uint8_t>(c)] << 8) | c); }
constexpr uint16_t KeypadKey(uint16_t cursorKey, char c) { return static_cast<uint16_t>((cursorKey & 0xFF00) | c); }
constexpr uint16_t kbGrayMul = 0x372A;  // the keypad's *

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

// A character code page 850 cannot hold is never dropped silently: a typographic one
// arrives in its plain form, any other as the refusal the status line shows.
void PlainFormOrRefusal(char32_t code, bool pasted, std::deque<TEvent>& out)
{
    const std::string_view plain = PlainTypographicForm(code);
    for (const char c : plain) {
        const uint8_t b = static_cast<uint8_t>(c);
        out.push_back(pasted ? PastedCharEvent(b) : KeyEventForChar(b));
    }
    if (!plain.empty()) return;
    TEvent refused = TEvent::Message(evBroadcast, cmCharRefused);
    refused.InfoLong = static_cast<int32_t>(code);
    out.push_back(refused);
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
            if (b < 0x80) {  // not in code page 850, or only as a control-range glyph
                if ((shift & (kbCtrlShift | kbAltShift)) == 0) PlainFormOrRefusal(static_cast<char32_t>(cp), false, out);
                return;
            }
            code = static_cast<uint16_t>(b);
        } else {
            return;
        }
    }
    out.push_back(TEvent::Key(code, shift));
}

// ---- Escape sequences after ESC [ (CSI) and ESC O (SS3)

constexpr uint8_t kCsi = 1, kSs3 = 2, kBoth = kCsi | kSs3;
constexpr uint16_t S = kbLeftShift, C = kbCtrlShift;

// What the final letter of a sequence names (A..D the arrows, P..S F1..F4 ...), for the
// sequences in Intros: a special key, whose code follows the modifiers, or a fixed code.
// Shift is added to the sequence's modifiers; Bare entries hold only without parameters.
struct FinalLetter {
    uint8_t Final;
    uint8_t Intros;
    Special Key;
    uint16_t Code = 0;
    uint16_t Shift = 0;
    bool Bare = false;
};

constexpr FinalLetter kFinalLetters[] = {
    {'A', kBoth, kUp}, {'B', kBoth, kDown}, {'C', kBoth, kRight}, {'D', kBoth, kLeft},
    {'H', kBoth, kHome}, {'F', kBoth, kEnd}, {'E', kBoth, kCenter},
    {'P', kBoth, kF1}, {'Q', kBoth, kF2}, {'R', kBoth, kF3}, {'S', kBoth, kF4},
    {'G', kCsi, kCenter},  // the Linux console's keypad 5
    {'Z', kCsi, kNoSpecial, kbShiftTab, S},
    // rxvt: Shift with an arrow as ESC [ a .. d, Ctrl with an arrow as ESC O a .. d.
    {'a', kCsi, kUp, 0, S, true}, {'b', kCsi, kDown, 0, S, true},
    {'c', kCsi, kRight, 0, S, true}, {'d', kCsi, kLeft, 0, S, true},
    {'a', kSs3, kUp, 0, C}, {'b', kSs3, kDown, 0, C}, {'c', kSs3, kRight, 0, C}, {'d', kSs3, kLeft, 0, C},
    // The numeric keypad in application mode.
    {'p', kSs3, kNoSpecial, KeypadKey(kbIns, '0')}, {'q', kSs3, kNoSpecial, KeypadKey(kbEnd, '1')},
    {'r', kSs3, kNoSpecial, KeypadKey(kbDown, '2')}, {'s', kSs3, kNoSpecial, KeypadKey(kbPgDn, '3')},
    {'t', kSs3, kNoSpecial, KeypadKey(kbLeft, '4')}, {'u', kSs3, kNoSpecial, KeypadKey(kbCenter, '5')},
    {'v', kSs3, kNoSpecial, KeypadKey(kbRight, '6')}, {'w', kSs3, kNoSpecial, KeypadKey(kbHome, '7')},
    {'x', kSs3, kNoSpecial, KeypadKey(kbUp, '8')}, {'y', kSs3, kNoSpecial, KeypadKey(kbPgUp, '9')},
    {'M', kSs3, kNoSpecial, kbEnter}, {'j', kSs3, kNoSpecial, kbGrayMul},
    {'k', kSs3, kNoSpecial, kbGrayPlus}, {'l', kSs3, kNoSpecial, CharKey(',')},
    {'m', kSs3, kNoSpecial, kbGrayMinus}, {'n', kSs3, kNoSpecial, KeypadKey(kbDel, '.')},
    {'o', kSs3, kNoSpecial, CharKey('/')}, {'X', kSs3, kNoSpecial, CharKey('=')},
};

// The keys of ESC [ number ~ (and of rxvt's $ ^ @ forms). Shift is added to the
// modifiers.
struct NumberedKey {
    int Number;
    Special Key;
    uint16_t Shift = 0;
};

constexpr NumberedKey kNumberedKeys[] = {
    {1, kHome}, {2, kIns}, {3, kDel}, {4, kEnd}, {5, kPgUp}, {6, kPgDn}, {7, kHome}, {8, kEnd},
    {11, kF1}, {12, kF2}, {13, kF3}, {14, kF4}, {15, kF5},
    {17, kF6}, {18, kF7}, {19, kF8}, {20, kF9}, {21, kF10}, {23, kF11}, {24, kF12},
    // The VT220's F13..F20, which the Linux console and rxvt send for Shift-F3..Shift-F10.
    {25, kF3, S}, {26, kF4, S}, {28, kF5, S}, {29, kF6, S}, {31, kF7, S}, {32, kF8, S}, {33, kF9, S},
    {34, kF10, S},
};

// rxvt marks modifiers by the final byte of the numbered keys instead of a parameter.
uint16_t NumberedFinalShift(uint8_t final)
{
    switch (final) {
    case '$': return S;
    case '^': return C;
    case '@': return C | S;
    default: return 0;
    }
}

bool IsFinalByte(uint8_t c) { return c >= 0x40 && c <= 0x7E; }

// The marks around a bracketed paste: ESC [ 200 ~ and ESC [ 201 ~.
constexpr int kPasteStartNumber = 200;
constexpr std::string_view kPasteEndMark = "\x1b[201~";

// A scanned sequence: what lies between ESC [ or ESC O and the final byte, and that byte.
struct Sequence {
    uint8_t Intro = kCsi;
    uint8_t Private = 0;        // '<', '=', '>' or '?' among the parameters, else 0
    bool Intermediate = false;  // bytes 0x20..0x2F before the final byte
    bool PlainNumbers = true;   // after a leading private mark only digits and ';'
    bool Bare = true;           // no parameter bytes at all
    std::vector<int> Params;    // missing numbers are 0; sub-parameters after ':' ignored
    uint8_t Final = 0;

    int Param(size_t i) const { return i < Params.size() ? Params[i] : 0; }
    // The modifier parameter as a shift state: the second parameter (ESC [ 1 ; 5 D), or
    // after ESC O also a lone one (ESC O 5 P, older terminals).
    uint16_t Modifiers() const
    {
        return ShiftFromModifier(Intro == kSs3 && Params.size() == 1 ? Params[0] : Param(1));
    }
};

enum class Scan { Complete, NeedMore, Broken, TooLong };

// Scans the sequence at p (p[0] ESC, p[1] '[' or 'O') up to its final byte. Complete: end
// is the final byte's index and seq is filled. Broken: p[end] cannot belong to a sequence
// (a control byte; after ESC O anything but digits and ';'), so the bytes before it are
// dropped and it is read anew. TooLong: the first end bytes reached limit unfinished.
// NeedMore: the bytes ran out first.
Scan ScanSequence(const uint8_t* p, size_t n, size_t limit, Sequence& seq, size_t& end)
{
    seq.Intro = p[1] == '[' ? kCsi : kSs3;
    size_t i = 2;
    for (; i < n; ++i) {
        const uint8_t c = p[i];
        if (IsFinalByte(c)) break;
        if (seq.Intro == kCsi && c == '$' && i > 2) break;  // rxvt's Shift form of ESC [ 2 ~
        const bool belongs = seq.Intro == kCsi ? (c >= 0x20 && c <= 0x3F) : ((c >= '0' && c <= '9') || c == ';');
        if (!belongs) {
            end = i;
            return Scan::Broken;
        }
        if (i + 1 >= limit) {
            end = i + 1;
            return Scan::TooLong;
        }
    }
    if (i >= n) return Scan::NeedMore;
    end = i;
    seq.Final = p[i];
    seq.Bare = i == 2;
    seq.Params.assign(1, 0);
    bool sub = false;
    for (size_t k = 2; k < i; ++k) {
        const uint8_t c = p[k];
        if (c == ';') {
            seq.Params.push_back(0);
            sub = false;
        } else if (c >= '0' && c <= '9') {
            int& v = seq.Params.back();
            if (!sub && v < 100000) v = v * 10 + (c - '0');  // capped: nothing overflows
        } else {
            if (c == ':') sub = true;
            else if (c < 0x30) seq.Intermediate = true;
            else if (seq.Private == 0) seq.Private = c;
            if (k > 2 || c == ':' || c < 0x30) seq.PlainNumbers = false;
        }
    }
    return Scan::Complete;
}

// Emits the key a complete sequence stands for; false when its final letter names nothing.
// Private sequences (but the mouse's) and intermediates are answers to queries we never
// make: dropped.
bool EmitKeySequence(const Sequence& seq, uint16_t extraShift, std::deque<TEvent>& out)
{
    if (seq.Private != 0 || seq.Intermediate) return true;

    const uint16_t mod = seq.Modifiers() | extraShift;
    if (seq.Intro == kCsi && seq.Final == 'u') {  // a key with modifiers: ESC [ code ; mod u
        EmitOtherKey(seq.Param(0), mod, out);
        return true;
    }
    if (seq.Intro == kCsi && (seq.Final == '~' || NumberedFinalShift(seq.Final) != 0)) {
        const int number = seq.Param(0);
        if (number == 27 && seq.Final == '~') {  // modifyOtherKeys: ESC [ 27 ; mod ; char ~
            EmitOtherKey(seq.Param(2), mod, out);
            return true;
        }
        for (const NumberedKey& k : kNumberedKeys)
            if (k.Number == number) EmitSpecial(k.Key, mod | k.Shift | NumberedFinalShift(seq.Final), out);
        return true;
    }
    for (const FinalLetter& f : kFinalLetters) {
        if (f.Final != seq.Final || (f.Intros & seq.Intro) == 0 || (f.Bare && !seq.Bare)) continue;
        const uint16_t shift = mod | f.Shift;
        if (f.Key != kNoSpecial)
            EmitSpecial(f.Key, shift, out);
        else
            out.push_back(TEvent::Key(f.Code, shift));
        return true;
    }
    return seq.Intro == kCsi;  // an unknown final letter after ESC [ is dropped
}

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
    if (ch < 0x80) return TEvent::Key(CharKey(static_cast<char>(ch)));
    return TEvent::Key(ch);
}

TEvent PastedCharEvent(uint8_t ch) { return TEvent::Key(ch); }


void TInputDecoder::Feed(const uint8_t* data, size_t n, std::deque<TEvent>& out)
{
    pending_.append(reinterpret_cast<const char*>(data), n);
    Run(false, out);
}

void TInputDecoder::Timeout(std::deque<TEvent>& out)
{
    Run(true, out);
    if (inPaste_) {
        inPaste_ = false;
        out.push_back(TEvent::Message(evCommand, cmPasteEnd));
    }
}

void TInputDecoder::Reset()
{
    pending_.clear();
    buttons_ = 0;
    inPaste_ = false;
}

void TInputDecoder::Run(bool atEnd, std::deque<TEvent>& out)
{
    const uint8_t* data = reinterpret_cast<const uint8_t*>(pending_.data());
    const size_t size = pending_.size();
    size_t pos = 0;
    while (pos < size) {
        size_t consumed = 0;
        const Step step = inPaste_ ? DecodePasted(data + pos, size - pos, atEnd, consumed, out)
                                   : DecodeOne(data + pos, size - pos, atEnd, consumed, out);
        if (step == Step::NeedMore) break;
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
    if (ch >= 0x80)
        out.push_back(TEvent::Key(static_cast<uint16_t>(ch)));
    else if (code != 0)
        PlainFormOrRefusal(code, false, out);
    return Step::Done;
}

TInputDecoder::Step TInputDecoder::DecodePasted(const uint8_t* p, size_t n, bool atEnd, size_t& consumed,
                                                std::deque<TEvent>& out)
{
    const uint8_t b = p[0];
    if (b == 0x1B) {
        const std::string_view have(reinterpret_cast<const char*>(p), std::min(n, kPasteEndMark.size()));
        if (have == kPasteEndMark) {
            inPaste_ = false;
            out.push_back(TEvent::Message(evCommand, cmPasteEnd));
            consumed = kPasteEndMark.size();
            return Step::Done;
        }
        if (!atEnd && kPasteEndMark.substr(0, have.size()) == have) return Step::NeedMore;
    }
    if (b < 0x80) {
        if (b != 0) out.push_back(PastedCharEvent(b));
        consumed = 1;
        return Step::Done;
    }
    char32_t code = 0;
    if (DecodeUtf8(p, n, atEnd, consumed, code) == Step::NeedMore) return Step::NeedMore;
    const int ch = code == 0 ? -1 : UnicodeToCp850(code);
    if (ch >= 0x80)
        out.push_back(PastedCharEvent(static_cast<uint8_t>(ch)));
    else if (code != 0)
        PlainFormOrRefusal(code, true, out);
    return Step::Done;
}

TInputDecoder::Step TInputDecoder::DecodeUtf8(const uint8_t* p, size_t n, bool atEnd, size_t& consumed,
                                              char32_t& code)
{
    int continuation = 0;
    uint8_t lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (!Utf8SequenceStart(p[0], continuation, lo, hi, code)) {
        code = 0;
        consumed = 1;
        return Step::Done;
    }
    const size_t len = static_cast<size_t>(continuation) + 1;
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
    if (c == '[' || c == 'O') return DecodeSequence(p, n, atEnd, 0, kMaxSequence, consumed, out);
    if (c == 0x1B) {
        // Some terminals send Alt with a special key as ESC + the key's sequence.
        if (n < 3 && !atEnd) return Step::NeedMore;
        if (n >= 3 && (p[2] == '[' || p[2] == 'O')) {
            size_t inner = 0;
            const Step s = DecodeSequence(p + 1, n - 1, atEnd, kbAltShift, kMaxSequence - 1, inner, out);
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
        // The Linux console's Shift-Tab; Alt-Tab, which some terminals send so, belongs
        // to the window system and means nothing here.
        out.push_back(TEvent::Key(kbShiftTab, kbLeftShift));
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

TInputDecoder::Step TInputDecoder::DecodeSequence(const uint8_t* p, size_t n, bool atEnd, uint16_t extraShift,
                                                  size_t limit, size_t& consumed, std::deque<TEvent>& out)
{
    const bool csi = p[1] == '[';
    // What ESC [ and ESC O were when no sequence follows: Alt-[ and Alt-O.
    const auto altIntro = [&] {
        out.push_back(TEvent::Key(csi ? AltCodeFor('[') : kbAltO, kbAltShift | extraShift));
        consumed = 2;
        return Step::Done;
    };
    if (n < 3) {
        if (!atEnd) return Step::NeedMore;
        return altIntro();
    }
    if (csi && p[2] == 'M') {  // the old mouse report: three bytes of button and 1-based position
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
    if (csi && p[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A .. ESC [ [ E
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

    Sequence seq;
    size_t end = 0;
    switch (ScanSequence(p, n, limit, seq, end)) {
    case Scan::NeedMore:
        if (!atEnd) return Step::NeedMore;
        consumed = n;
        return Step::Done;
    case Scan::Broken:
        if (end == 2) return altIntro();
        consumed = end;
        return Step::Done;
    case Scan::TooLong:
        consumed = end;
        return Step::Done;
    case Scan::Complete:
        break;
    }
    consumed = end + 1;
    if (csi && seq.Final == '~' && seq.Private == 0 && !seq.Intermediate && seq.Params.size() == 1 &&
        seq.Param(0) == kPasteStartNumber) {
        inPaste_ = true;
        out.push_back(TEvent::Message(evCommand, cmPasteStart));
        return Step::Done;
    }
    if (seq.Private == '<') {  // SGR mouse: ESC [ < b ; x ; y M/m
        if ((seq.Final == 'M' || seq.Final == 'm') && seq.PlainNumbers && seq.Params.size() == 3)
            EmitMouse(seq.Params[0], seq.Params[1], seq.Params[2], seq.Final == 'm', out);
        return Step::Done;
    }
    // No terminal sends ESC O with an unknown letter: it was Alt-O and a typed character.
    if (!EmitKeySequence(seq, extraShift, out) && !csi && seq.Bare) return altIntro();
    return Step::Done;
}

void TInputDecoder::EmitMouse(int b, int x, int y, bool release, std::deque<TEvent>& out)
{
    const int btn = b & 3;
    uint16_t shift = 0;
    if (b & 4) shift |= kbLeftShift;
    if (b & 8) shift |= kbAltShift;
    if (b & 16) shift |= kbCtrlShift;
    const auto cell = [](int v) { return v < 1 ? 0 : v > 10000 ? 9999 : v - 1; };
    // The extra buttons (128 and up) and the wheel's sideways notches (66, 67) have no
    // counterpart here; they are dropped rather than passed on as presses without a button.
    if (b & 128) return;
    if (b & 64) {
        if (!release && (b & 32) == 0 && btn < 2)
            out.push_back(TEvent::MouseWheel(TPoint{cell(x), cell(y)}, btn == 0 ? mwUp : mwDown, shift));
        return;
    }
    const uint8_t mask = btn == 0 ? mbLeftButton : btn == 1 ? mbMiddleButton : btn == 2 ? mbRightButton : 0;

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
    out.push_back(TEvent::Mouse(what, TPoint{cell(x), cell(y)}, buttons_, false, shift));
}
