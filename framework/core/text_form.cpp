#include "framework/core/text_form.h"

#include <array>
#include <bit>
#include <cstring>

#include "framework/core/cp850.h"

namespace {

constexpr uint8_t Cr = '\r';
constexpr uint8_t Lf = '\n';

// Eight bytes at a time: the long runs of plain ASCII in a text are scanned and converted
// a word at a time, which a byte loop cannot match on texts of many megabytes.
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = kOnes * 0x80;
constexpr uint64_t kLow7 = kOnes * 0x7F;
constexpr uint64_t kCrs = kOnes * Cr;
constexpr uint64_t kLfs = kOnes * Lf;

// The eight bytes at p, the first of them in the lowest byte of the word.
inline uint64_t Load8(const char* p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// The high bit of each byte of v that is zero (exact: no borrow runs between bytes).
inline uint64_t ZeroBytes(uint64_t v) { return ~(((v & kLow7) + kLow7) | v) & kHighBits; }

// The place of the first marked byte of a non-zero mask of ZeroBytes or kHighBits bits.
inline size_t FirstMarked(uint64_t mask) { return static_cast<size_t>(std::countr_zero(mask)) / 8; }

// The number of marked bytes (without a popcount instruction, which not every machine
// the program is built for has).
inline uint64_t CountMarked(uint64_t mask) { return ((mask >> 7) * kOnes) >> 56; }

// Stores the first k bytes of a word of Load8 (k < 8), from the register, so that the
// bytes after them stay untouched even where to lies inside the word's own input.
inline void StoreFirst(char* to, uint64_t w, size_t k)
{
    for (size_t j = 0; j < k; ++j) to[j] = static_cast<char>(w >> (8 * j));
}

// The code page 850 byte of each character below U+0800 (the two-byte UTF-8 forms), or
// -1 where it has none.
const std::array<int16_t, 0x800>& TwoByteTable()
{
    static const std::array<int16_t, 0x800> table = [] {
        std::array<int16_t, 0x800> t{};
        for (char32_t c = 0; c < 0x800; ++c) t[c] = static_cast<int16_t>(UnicodeTextToCp850(c));
        return t;
    }();
    return table;
}

// The bits of the bytes before the first marked one.
inline uint64_t BeforeFirstMarked(uint64_t mask) { return (mask & (~mask + 1)) - 1; }

// ISO 8859-15: ISO 8859-1 with eight places changed.
char32_t Latin9ToUnicode(uint8_t b)
{
    switch (b) {
    case 0xA4: return 0x20AC;
    case 0xA6: return 0x0160;
    case 0xA8: return 0x0161;
    case 0xB4: return 0x017D;
    case 0xB8: return 0x017E;
    case 0xBC: return 0x0152;
    case 0xBD: return 0x0153;
    case 0xBE: return 0x0178;
    default: return b;
    }
}

struct TUtf8Bytes {
    uint8_t Length;
    char Bytes[3];
};

// The UTF-8 form of every code page 850 byte (none needs more than three bytes).
const std::array<TUtf8Bytes, 256>& Utf8Table()
{
    static const std::array<TUtf8Bytes, 256> table = [] {
        std::array<TUtf8Bytes, 256> t{};
        for (int b = 0; b < 256; ++b) {
            std::string s;
            AppendUtf8(s, Cp850ToUnicode(static_cast<uint8_t>(b)));
            t[b].Length = static_cast<uint8_t>(s.size());
            for (size_t i = 0; i < s.size() && i < 3; ++i) t[b].Bytes[i] = s[i];
        }
        return t;
    }();
    return table;
}

}  // namespace

// ---- recognition

void TFormScanner::Feed(std::string_view chunk)
{
    const char* const p = chunk.data();
    const size_t n = chunk.size();
    for (size_t i = 0; i < n; ++i) {
        // Runs of plain ASCII with bare LFs, eight bytes at a time, while nothing is open.
        if (!lastCr_ && need_ == 0 && scan_.Bytes >= 3) {
            while (n - i >= 8) {
                const uint64_t w = Load8(p + i);
                const uint64_t high = w & kHighBits;
                const uint64_t crs = ZeroBytes(w ^ kCrs);
                const uint64_t stop = high | crs;
                const uint64_t lfs = ZeroBytes(w ^ kLfs);
                if (stop == 0) {
                    scan_.BareLf += CountMarked(lfs);
                    scan_.Bytes += 8;
                    scan_.CodePoints += 8;
                    i += 8;
                    continue;
                }
                if (crs == 0) {
                    // A word of ASCII and well-formed two-byte characters, each whole in the
                    // word (the umlauts of a German text), in one step as well.
                    const uint64_t bit6 = (w << 1) & kHighBits;
                    const uint64_t bit5 = (w << 2) & kHighBits;
                    const uint64_t follow = high & ~bit6;        // 10xxxxxx
                    const uint64_t lead2 = high & bit6 & ~bit5;  // 110xxxxx
                    const uint64_t overlong = lead2 & ZeroBytes((w & (kOnes * 0xFE)) ^ (kOnes * 0xC0));
                    if ((high & bit6 & bit5) == 0 && overlong == 0 && follow == lead2 << 8 && (lead2 >> 63) == 0) {
                        scan_.Ascii = false;
                        scan_.BareLf += CountMarked(lfs);
                        scan_.Bytes += 8;
                        scan_.CodePoints += 8 - CountMarked(follow);
                        i += 8;
                        continue;
                    }
                }
                const size_t k = FirstMarked(stop);
                scan_.BareLf += CountMarked(lfs & BeforeFirstMarked(stop));
                scan_.Bytes += k;
                scan_.CodePoints += k;
                i += k;
                // A well-formed two-byte character (the umlauts) does not leave the loop.
                const uint8_t s = static_cast<uint8_t>(p[i]);
                if (s >= 0xC2 && s <= 0xDF && i + 1 < n) {
                    const uint8_t t = static_cast<uint8_t>(p[i + 1]);
                    if (t >= 0x80 && t <= 0xBF) {
                        scan_.Ascii = false;
                        scan_.Bytes += 2;
                        ++scan_.CodePoints;
                        i += 2;
                        continue;
                    }
                }
                break;
            }
            if (i == n) break;
        }
        const uint8_t b = static_cast<uint8_t>(p[i]);
        if (scan_.Bytes < 3) head_[scan_.Bytes] = b;
        ++scan_.Bytes;
        if (b == Lf) {
            if (lastCr_) ++scan_.CrLf; else ++scan_.BareLf;
        } else if (lastCr_) {
            ++scan_.BareCr;
        }
        lastCr_ = b == Cr;
        if (b < 0x80) {
            if (need_ > 0) scan_.Utf8Valid = false;
            need_ = 0;
            ++scan_.CodePoints;
            continue;
        }
        scan_.Ascii = false;
        if (!scan_.Utf8Valid) continue;
        if (need_ > 0) {
            if (b < low_ || b > high_) {
                scan_.Utf8Valid = false;
                continue;
            }
            low_ = 0x80;
            high_ = 0xBF;
            --need_;
        } else {
            char32_t unused = 0;
            if (!Utf8SequenceStart(b, need_, low_, high_, unused)) scan_.Utf8Valid = false;
            ++scan_.CodePoints;
        }
    }
}

TFormScan TFormScanner::Finish()
{
    if (lastCr_) ++scan_.BareCr;
    lastCr_ = false;
    if (need_ > 0) scan_.Utf8Valid = false;
    scan_.Bom = scan_.Bytes >= 3 && head_[0] == 0xEF && head_[1] == 0xBB && head_[2] == 0xBF;
    return scan_;
}

TFormScan ScanForm(std::string_view bytes)
{
    TFormScanner scanner;
    scanner.Feed(bytes);
    return scanner.Finish();
}

TTextForm RecogniseForm(const TFormScan& scan, const TTextForm& forNew)
{
    TTextForm form;
    if (scan.Ascii) {
        form.Charset = TCharset::Cp850;
        form.CharsetOpen = true;
    } else if (scan.Utf8Valid) {
        form.Charset = TCharset::Utf8;
        form.Bom = scan.Bom;
    } else {
        form.Charset = TCharset::Cp850;
    }
    if (scan.CrLf == 0 && scan.BareLf == 0)
        form.LineEnd = scan.BareCr > 0 ? TLineEnd::Cr : forNew.LineEnd;
    else if (scan.CrLf != scan.BareLf)
        form.LineEnd = scan.CrLf > scan.BareLf ? TLineEnd::CrLf : TLineEnd::Lf;
    else
        form.LineEnd = forNew.LineEnd == TLineEnd::Lf ? TLineEnd::Lf : TLineEnd::CrLf;
    return form;
}

bool MixedLineEnds(const TFormScan& scan) { return scan.CrLf > 0 && scan.BareLf > 0; }

uint64_t DecodedLength(const TFormScan& scan, TCharset readAs, const TTextForm& form)
{
    uint64_t length = scan.Bytes;
    if (readAs == TCharset::Utf8) length = scan.CodePoints - (form.Bom && scan.Bom ? 1 : 0);
    length += scan.BareLf;
    if (form.LineEnd == TLineEnd::Cr) length += scan.BareCr;
    return length;
}

uint64_t DecodeGrowth(const TFormScan& scan, const TTextForm& form)
{
    return scan.BareLf + (form.LineEnd == TLineEnd::Cr ? scan.BareCr : 0);
}

// ---- reading

TTextDecoder::TTextDecoder(TCharset readAs, const TTextForm& form)
    : readAs_(readAs), crIsLineEnd_(form.LineEnd == TLineEnd::Cr), skipBom_(readAs == TCharset::Utf8 && form.Bom)
{
}

void TTextDecoder::Byte(uint8_t b, char*& o)
{
    if (pendingCr_) {
        pendingCr_ = false;
        *o++ = static_cast<char>(Cr);
        if (b == Lf) {
            *o++ = static_cast<char>(Lf);
            ++line_;
            return;
        }
        if (crIsLineEnd_) {
            *o++ = static_cast<char>(Lf);
            ++line_;
        }
    }
    if (b == Cr) {
        pendingCr_ = true;
    } else if (b == Lf) {
        *o++ = static_cast<char>(Cr);
        *o++ = static_cast<char>(Lf);
        ++line_;
    } else {
        *o++ = static_cast<char>(b);
    }
}

void TTextDecoder::Char(char32_t c, char*& o)
{
    skipBom_ = false;  // a mark after the first character is a character
    const int b = UnicodeTextToCp850(c);
    if (b >= 0) {
        Byte(static_cast<uint8_t>(b), o);
        return;
    }
    // The line the character is on: a CR still waiting for its LF ends a line already.
    if (Report.Replaced++ == 0) {
        Report.FirstForeign = c;
        Report.FirstForeignLine = line_ + (pendingCr_ && crIsLineEnd_ ? 1 : 0);
    }
    Byte(kReplacementByte, o);
}

void TTextDecoder::Broken(char*& o)
{
    need_ = 0;
    Char(0xFFFD, o);
}

char* TTextDecoder::Feed(std::string_view chunk, char* o)
{
    const char* const p = chunk.data();
    const size_t n = chunk.size();
    const bool anyByte = readAs_ == TCharset::Cp850;
    const bool utf8 = readAs_ == TCharset::Utf8;
    const uint64_t highStop = anyByte ? 0 : kHighBits;
    const auto& twoByte = TwoByteTable();
    for (size_t i = 0; i < n; ++i) {
        // The common case eight bytes at a time while nothing is pending: bytes that stand
        // for themselves, bare LFs (CR LF in memory) and, in UTF-8, two-byte characters.
        // Only the bytes that belong to the output are stored, so that decoding in place
        // never overwrites input not yet read.
        if (!pendingCr_ && need_ == 0) {
            while (n - i >= 8) {
                uint64_t raw;
                std::memcpy(&raw, p + i, 8);
                const uint64_t w = Load8(p + i);
                const uint64_t stop = (w & highStop) | ZeroBytes(w ^ kCrs) | ZeroBytes(w ^ kLfs);
                if (stop == 0) {
                    std::memcpy(o, &raw, 8);
                    o += 8;
                    i += 8;
                    skipBom_ = false;
                    continue;
                }
                // Eight bytes are stored at once where they cannot reach the input (the
                // room allows it), else only the k that belong to the output.
                const size_t k = FirstMarked(stop);
                if (reinterpret_cast<uintptr_t>(o) + 8 <= reinterpret_cast<uintptr_t>(p + i)) std::memcpy(o, &raw, 8);
                else StoreFirst(o, w, k);
                o += k;
                i += k;
                if (k > 0) skipBom_ = false;
                const uint8_t s = static_cast<uint8_t>(p[i]);
                if (s == Lf) {
                    *o++ = static_cast<char>(Cr);
                    *o++ = static_cast<char>(Lf);
                    ++line_;
                    skipBom_ = false;
                    ++i;
                    continue;
                }
                if (utf8 && s >= 0xC2 && s <= 0xDF && i + 1 < n) {
                    const uint8_t t = static_cast<uint8_t>(p[i + 1]);
                    if (t >= 0x80 && t <= 0xBF) {
                        const int m = twoByte[static_cast<size_t>((s & 0x1F) << 6 | (t & 0x3F))];
                        if (m >= 0) {
                            *o++ = static_cast<char>(m);
                            skipBom_ = false;
                            i += 2;
                            continue;
                        }
                    }
                }
                break;
            }
            if (i == n) break;
        }
        const uint8_t b = static_cast<uint8_t>(p[i]);
        if (!utf8) {
            if (b < 0x80 || anyByte)
                Byte(b, o);
            else
                Char(Latin9ToUnicode(b), o);
            continue;
        }
        if (need_ > 0) {
            if (b < low_ || b > high_) {
                Broken(o);
                --i;  // the byte that broke the sequence is read anew
                continue;
            }
            low_ = 0x80;
            high_ = 0xBF;
            cp_ = cp_ << 6 | (b & 0x3F);
            if (--need_ == 0) {
                if (skipBom_ && cp_ == 0xFEFF) skipBom_ = false;
                else Char(cp_, o);
            }
            continue;
        }
        if (b < 0x80) {
            skipBom_ = false;
            Byte(b, o);
        } else if (!Utf8SequenceStart(b, need_, low_, high_, cp_)) {
            Broken(o);
        }
    }
    return o;
}

char* TTextDecoder::Finish(char* o)
{
    if (need_ > 0) Broken(o);
    if (pendingCr_) {
        pendingCr_ = false;
        *o++ = static_cast<char>(Cr);
        if (crIsLineEnd_) *o++ = static_cast<char>(Lf);
    }
    return o;
}

void TTextDecoder::Feed(std::string_view chunk, std::string& out)
{
    const size_t old = out.size();
    out.resize(old + MaxDecodedSize(chunk.size()));
    out.resize(static_cast<size_t>(Feed(chunk, out.data() + old) - out.data()));
}

void TTextDecoder::Finish(std::string& out)
{
    const size_t old = out.size();
    out.resize(old + kMaxFinishSize);
    out.resize(static_cast<size_t>(Finish(out.data() + old) - out.data()));
}

// ---- writing

TTextEncoder::TTextEncoder(const TTextForm& form) : form_(form) {}

char* TTextEncoder::Feed(std::string_view chunk, char* o)
{
    const bool utf8 = form_.Charset == TCharset::Utf8;
    if (!started_) {
        started_ = true;
        if (utf8 && form_.Bom) {
            std::memcpy(o, "\xEF\xBB\xBF", 3);
            o += 3;
        }
    }
    const char* const p = chunk.data();
    const size_t n = chunk.size();
    const bool keepCrLf = form_.LineEnd == TLineEnd::CrLf;
    if (keepCrLf && !utf8) {
        // Code page 850 with CR LF: the bytes as they are.
        if (n > 0) std::memcpy(o, p, n);
        return o + n;
    }
    const auto& table = Utf8Table();
    const char lineEnd = static_cast<char>(form_.LineEnd == TLineEnd::Lf ? Lf : Cr);
    const uint64_t highStop = utf8 ? kHighBits : 0;
    for (size_t i = 0; i < n; ++i) {
        // Eight bytes at a time while no CR is pending: bytes written as they are, line
        // ends and characters beyond ASCII without leaving the loop.
        if (!pendingCr_) {
            while (n - i >= 8) {
                uint64_t raw;
                std::memcpy(&raw, p + i, 8);
                const uint64_t w = Load8(p + i);
                const uint64_t stop = (w & highStop) | (keepCrLf ? 0 : ZeroBytes(w ^ kCrs));
                if (stop == 0) {
                    std::memcpy(o, &raw, 8);
                    o += 8;
                    i += 8;
                    continue;
                }
                // All eight are stored (the room allows it), the first k kept.
                const size_t k = FirstMarked(stop);
                std::memcpy(o, &raw, 8);
                o += k;
                i += k;
                const uint8_t b = static_cast<uint8_t>(p[i]);
                if (b >= 0x80 && utf8) {
                    std::memcpy(o, table[b].Bytes, 3);
                    o += table[b].Length;
                    ++i;
                    continue;
                }
                if (b == Cr && i + 1 < n && p[i + 1] == static_cast<char>(Lf)) {
                    *o++ = lineEnd;
                    i += 2;
                    continue;
                }
                break;
            }
            if (i == n) break;
        }
        const char ch = p[i];
        const uint8_t b = static_cast<uint8_t>(ch);
        if (pendingCr_) {
            pendingCr_ = false;
            if (b == Lf) {
                *o++ = lineEnd;
                continue;
            }
            *o++ = static_cast<char>(Cr);
        }
        if (b == Cr && !keepCrLf) {
            pendingCr_ = true;
        } else if (b < 0x80 || !utf8) {
            *o++ = ch;
        } else {
            std::memcpy(o, table[b].Bytes, 3);
            o += table[b].Length;
        }
    }
    return o;
}

char* TTextEncoder::Finish(char* o)
{
    if (!started_) o = Feed({}, o);
    if (pendingCr_) *o++ = static_cast<char>(Cr);
    pendingCr_ = false;
    return o;
}

void TTextEncoder::Feed(std::string_view chunk, std::string& out)
{
    const size_t old = out.size();
    out.resize(old + MaxEncodedSize(chunk.size()));
    out.resize(static_cast<size_t>(Feed(chunk, out.data() + old) - out.data()));
}

void TTextEncoder::Finish(std::string& out)
{
    const size_t old = out.size();
    out.resize(old + kMaxFinishSize);
    out.resize(static_cast<size_t>(Finish(out.data() + old) - out.data()));
}

std::string DecodeText(std::string_view bytes, TCharset readAs, const TTextForm& form, TDecodeReport* report)
{
    std::string out;
    TTextDecoder decoder(readAs, form);
    decoder.Feed(bytes, out);
    decoder.Finish(out);
    if (report != nullptr) *report = decoder.Report;
    return out;
}

std::string EncodeText(std::string_view text, const TTextForm& form)
{
    std::string out;
    TTextEncoder encoder(form);
    encoder.Feed(text, out);
    encoder.Finish(out);
    return out;
}

TTextForm ResolveOpenCharset(const TTextForm& form, bool textHasNonAscii, const TTextForm& forNew)
{
    if (!form.CharsetOpen || !textHasNonAscii) return form;
    TTextForm resolved = form;
    resolved.CharsetOpen = false;
    resolved.Charset = forNew.Charset == TCharset::Utf8 ? TCharset::Utf8 : TCharset::Cp850;
    resolved.Bom = resolved.Charset == TCharset::Utf8 && forNew.Bom;
    return resolved;
}

namespace {
bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}
}  // namespace

TTextForm NewTextFormFromSettings(std::string_view charset, std::string_view lineEnd)
{
    TTextForm form{TCharset::Utf8, false, TLineEnd::Lf, false};
    if (SameLetters(charset, "CP850")) form.Charset = TCharset::Cp850;
    if (SameLetters(lineEnd, "CRLF")) form.LineEnd = TLineEnd::CrLf;
    return form;
}

std::string CharsetName(const TTextForm& form)
{
    if (form.Charset == TCharset::Utf8) return form.Bom ? "UTF-8 mit BOM" : "UTF-8";
    if (form.Charset == TCharset::Latin9) return "ISO 8859-15";
    return "CP850";
}

const char* LineEndName(TLineEnd lineEnd)
{
    switch (lineEnd) {
    case TLineEnd::Lf: return "LF";
    case TLineEnd::Cr: return "CR";
    default: return "CR LF";
    }
}
