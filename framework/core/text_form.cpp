#include "framework/core/text_form.h"

#include <array>

#include "framework/core/cp850.h"

namespace {

constexpr uint8_t Cr = '\r';
constexpr uint8_t Lf = '\n';

// Sets what a UTF-8 lead byte needs: the number of continuation bytes and the range the
// first of them must lie in (which rules out overlong forms, surrogates and code points
// above U+10FFFF). False for a byte that cannot start a sequence.
bool StartSequence(uint8_t b, int& need, uint8_t& low, uint8_t& high, char32_t& cp)
{
    low = 0x80;
    high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        cp = b & 0x0F;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        cp = b & 0x07;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return false;
    }
    return true;
}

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
    for (size_t i = 0; i < chunk.size(); ++i) {
        // A run of plain ASCII bytes (no line end) counts in one step.
        if (!lastCr_ && need_ == 0 && scan_.Bytes >= 3) {
            size_t end = i;
            while (end < chunk.size()) {
                const uint8_t c = static_cast<uint8_t>(chunk[end]);
                if (c >= 0x80 || c == Cr || c == Lf) break;
                ++end;
            }
            scan_.Bytes += end - i;
            scan_.CodePoints += end - i;
            i = end;
            if (i == chunk.size()) break;
        }
        const uint8_t b = static_cast<uint8_t>(chunk[i]);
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
            if (!StartSequence(b, need_, low_, high_, unused)) scan_.Utf8Valid = false;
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

// ---- reading

TTextDecoder::TTextDecoder(TCharset readAs, const TTextForm& form)
    : readAs_(readAs), crIsLineEnd_(form.LineEnd == TLineEnd::Cr), skipBom_(readAs == TCharset::Utf8 && form.Bom)
{
}

void TTextDecoder::Byte(uint8_t b, std::string& out)
{
    if (pendingCr_) {
        pendingCr_ = false;
        out += static_cast<char>(Cr);
        if (b == Lf) {
            out += static_cast<char>(Lf);
            ++line_;
            return;
        }
        if (crIsLineEnd_) {
            out += static_cast<char>(Lf);
            ++line_;
        }
    }
    if (b == Cr) {
        pendingCr_ = true;
    } else if (b == Lf) {
        out += "\r\n";
        ++line_;
    } else {
        out += static_cast<char>(b);
    }
}

void TTextDecoder::Char(char32_t c, std::string& out)
{
    skipBom_ = false;  // a mark after the first character is a character
    const int b = UnicodeTextToCp850(c);
    if (b >= 0) {
        Byte(static_cast<uint8_t>(b), out);
        return;
    }
    // The line the character is on: a CR still waiting for its LF ends a line already.
    if (Report.Replaced++ == 0) {
        Report.FirstForeign = c;
        Report.FirstForeignLine = line_ + (pendingCr_ && crIsLineEnd_ ? 1 : 0);
    }
    Byte(kReplacementByte, out);
}

void TTextDecoder::Broken(std::string& out)
{
    need_ = 0;
    Char(0xFFFD, out);
}

void TTextDecoder::Feed(std::string_view chunk, std::string& out)
{
    out.reserve(out.size() + chunk.size() + chunk.size() / 8);
    const bool anyByte = readAs_ == TCharset::Cp850;
    for (size_t i = 0; i < chunk.size(); ++i) {
        // The common case in one piece: a run of bytes that stand for themselves (no line
        // end, nothing beyond ASCII to decode) while nothing is pending.
        if (!pendingCr_ && need_ == 0) {
            size_t end = i;
            while (end < chunk.size()) {
                const uint8_t c = static_cast<uint8_t>(chunk[end]);
                if (c == Cr || c == Lf || (c >= 0x80 && !anyByte)) break;
                ++end;
            }
            if (end > i) {
                out.append(chunk.data() + i, end - i);
                skipBom_ = false;
                i = end;
                if (i == chunk.size()) break;
            }
        }
        const uint8_t b = static_cast<uint8_t>(chunk[i]);
        if (readAs_ != TCharset::Utf8) {
            if (b < 0x80 || readAs_ == TCharset::Cp850)
                Byte(b, out);
            else
                Char(Latin9ToUnicode(b), out);
            continue;
        }
        if (need_ > 0) {
            if (b < low_ || b > high_) {
                Broken(out);
                --i;  // the byte that broke the sequence is read anew
                continue;
            }
            low_ = 0x80;
            high_ = 0xBF;
            cp_ = cp_ << 6 | (b & 0x3F);
            if (--need_ == 0) {
                if (skipBom_ && cp_ == 0xFEFF) skipBom_ = false;
                else Char(cp_, out);
            }
            continue;
        }
        if (b < 0x80) {
            skipBom_ = false;
            Byte(b, out);
        } else if (!StartSequence(b, need_, low_, high_, cp_)) {
            Broken(out);
        }
    }
}

void TTextDecoder::Finish(std::string& out)
{
    if (need_ > 0) Broken(out);
    if (pendingCr_) {
        pendingCr_ = false;
        out += static_cast<char>(Cr);
        if (crIsLineEnd_) out += static_cast<char>(Lf);
    }
}

// ---- writing

TTextEncoder::TTextEncoder(const TTextForm& form) : form_(form) {}

void TTextEncoder::Feed(std::string_view chunk, std::string& out)
{
    const bool utf8 = form_.Charset == TCharset::Utf8;
    if (!started_) {
        started_ = true;
        if (utf8 && form_.Bom) out += "\xEF\xBB\xBF";
    }
    out.reserve(out.size() + chunk.size() + (utf8 ? chunk.size() / 4 : 0));
    const auto& table = Utf8Table();
    const bool keepCrLf = form_.LineEnd == TLineEnd::CrLf;
    for (size_t i = 0; i < chunk.size(); ++i) {
        // A run of bytes written as they are, in one piece.
        if (!pendingCr_) {
            size_t end = i;
            while (end < chunk.size()) {
                const uint8_t c = static_cast<uint8_t>(chunk[end]);
                if ((c == Cr && !keepCrLf) || (c >= 0x80 && utf8)) break;
                ++end;
            }
            if (end > i) {
                out.append(chunk.data() + i, end - i);
                i = end;
                if (i == chunk.size()) break;
            }
        }
        const char ch = chunk[i];
        const uint8_t b = static_cast<uint8_t>(ch);
        if (pendingCr_) {
            pendingCr_ = false;
            if (b == Lf) {
                out += static_cast<char>(form_.LineEnd == TLineEnd::Lf ? Lf : Cr);
                continue;
            }
            out += static_cast<char>(Cr);
        }
        if (b == Cr && !keepCrLf) {
            pendingCr_ = true;
        } else if (b < 0x80 || !utf8) {
            out += ch;
        } else {
            out.append(table[b].Bytes, table[b].Length);
        }
    }
}

void TTextEncoder::Finish(std::string& out)
{
    if (!started_) Feed({}, out);
    if (pendingCr_) out += static_cast<char>(Cr);
    pendingCr_ = false;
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
