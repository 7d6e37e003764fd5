#pragma once
// The form of a text file and the conversion between it and the text in memory.
//
// In memory a text is always code page 850 bytes with CR LF line ends. On the disk it has
// a form: a character set (code page 850, or UTF-8 with or without a byte order mark) and
// a line end (CR LF, LF or CR). A file is recognised when it is loaded (TFormScanner over
// its bytes, then RecogniseForm), converted into memory (TTextDecoder) and converted back
// when it is saved or printed (TTextEncoder). All three work on chunks of any size, with
// their state (a UTF-8 sequence, a CR) carried from one chunk to the next, so that neither
// the load nor the save ever holds the file's bytes a second time.
//
// The round trip is exact: bytes decoded with the form RecogniseForm gave and encoded again
// with that form are the same bytes, for every file that is not mixed (MixedLineEnds) and
// has no foreign character (TDecodeReport::Replaced == 0); a change in memory changes only
// its own bytes in the file.
#include <cstdint>
#include <string>
#include <string_view>

enum class TCharset : uint8_t {
    Cp850,  // the bytes as they are
    Utf8,
    Latin9,  // ISO 8859-15: only read (an old file loaded again on request), never written
};

enum class TLineEnd : uint8_t { CrLf, Lf, Cr };

struct TTextForm {
    TCharset Charset = TCharset::Cp850;  // Cp850 or Utf8
    bool Bom = false;                    // a UTF-8 byte order mark at the start (Utf8 only)
    TLineEnd LineEnd = TLineEnd::CrLf;
    // A file of ASCII bytes alone: written as it is (Cp850) until the first character
    // beyond ASCII is saved into it, which decides its character set (ResolveOpenCharset).
    bool CharsetOpen = false;
    bool operator==(const TTextForm&) const = default;
};

// The byte a character code page 850 cannot hold stands for in memory (0xFE, the small
// black square); such a text is only read.
constexpr uint8_t kReplacementByte = 0xFE;

// What the bytes of a file hold, counted by TFormScanner.
struct TFormScan {
    uint64_t Bytes = 0;
    bool Ascii = true;       // no byte at or above 0x80
    bool Utf8Valid = true;   // well-formed UTF-8 (no overlong form, surrogate, or cut sequence)
    bool Bom = false;        // starts with EF BB BF
    uint64_t CodePoints = 0; // the characters when Utf8Valid (the byte order mark included)
    uint64_t CrLf = 0;       // CR LF pairs
    uint64_t BareLf = 0;     // LF without a CR before it
    uint64_t BareCr = 0;     // CR without an LF after it
};

class TFormScanner {
public:
    void Feed(std::string_view chunk);
    // The counts; the scanner is not used afterwards.
    TFormScan Finish();

private:
    TFormScan scan_;
    bool lastCr_ = false;
    int need_ = 0;            // continuation bytes the current UTF-8 sequence still needs
    uint8_t low_ = 0x80;      // the range the next continuation byte must lie in
    uint8_t high_ = 0xBF;
    uint8_t head_[3] = {};    // the first bytes, for the byte order mark
};

// The counts of a whole string of bytes.
TFormScan ScanForm(std::string_view bytes);

// The form of a file with these counts: UTF-8 when its bytes are valid UTF-8 with at least
// one character beyond ASCII, code page 850 for any other byte above ASCII, and for ASCII
// alone code page 850 with CharsetOpen. The line end of most of its line ends (CR LF or
// LF; a tie takes forNew's); CR when CR is its only line end; forNew's when it has none.
TTextForm RecogniseForm(const TFormScan& scan, const TTextForm& forNew);

// Whether the file has both CR LF and bare LF line ends (it is saved in one form).
bool MixedLineEnds(const TFormScan& scan);

// The bytes the text takes in memory when these file bytes are read as readAs with
// form's line end (and byte order mark): each character one byte, each line end CR LF.
uint64_t DecodedLength(const TFormScan& scan, TCharset readAs, const TTextForm& form);

struct TDecodeReport {
    uint64_t Replaced = 0;          // characters code page 850 cannot hold (or broken bytes)
    char32_t FirstForeign = 0;      // the first of them (U+FFFD for a broken byte)
    uint64_t FirstForeignLine = 0;  // its line, counted from 1
};

// File bytes to memory bytes. readAs is the character set the bytes are read in (a UTF-8
// byte order mark is skipped when form.Bom); every line end becomes CR LF: a bare LF
// always, a bare CR only with form.LineEnd == Cr. A character code page 850 cannot hold
// becomes kReplacementByte and is counted in Report.
class TTextDecoder {
public:
    TTextDecoder(TCharset readAs, const TTextForm& form);
    // Appends the memory bytes of chunk to out.
    void Feed(std::string_view chunk, std::string& out);
    // Appends what the last chunk left open (a CR, a cut UTF-8 sequence).
    void Finish(std::string& out);
    // The same, writing from to on, which has room for MaxDecodedSize(chunk.size()) (for
    // Finish kMaxFinishSize) bytes; returns the end of the bytes written.
    //
    // In place: the bytes written for the first k bytes of the input are never more than
    // k and the line ends among them that grow (bare LFs, and bare CRs when form's line end
    // is CR). So the input may lie in the same array behind to by at least the growth of
    // the whole input (DecodeGrowth): the output never reaches an input byte not yet read.
    char* Feed(std::string_view chunk, char* to);
    char* Finish(char* to);
    static constexpr size_t MaxDecodedSize(size_t n) { return 2 * n + 4; }
    static constexpr size_t kMaxFinishSize = 4;
    TDecodeReport Report;

private:
    void Char(char32_t c, char*& out);
    void Byte(uint8_t b, char*& out);
    void Broken(char*& out);
    TCharset readAs_;
    bool crIsLineEnd_;
    bool skipBom_;
    bool pendingCr_ = false;
    uint64_t line_ = 1;
    char32_t cp_ = 0;
    int need_ = 0;
    uint8_t low_ = 0x80;
    uint8_t high_ = 0xBF;
};

// The most bytes decoding these file bytes with form's line end adds to them: the line
// ends that grow to CR LF.
uint64_t DecodeGrowth(const TFormScan& scan, const TTextForm& form);

// Memory bytes to file bytes in form: CR LF becomes form's line end, each byte the
// character set's form of it (code page 850 bytes as they are), with the byte order mark
// first when form.Bom. A lone CR or LF stays as it is.
class TTextEncoder {
public:
    explicit TTextEncoder(const TTextForm& form);
    void Feed(std::string_view chunk, std::string& out);
    void Finish(std::string& out);
    // The same, writing from to on, which has room for MaxEncodedSize(chunk.size()) (for
    // Finish kMaxFinishSize) bytes; returns the end of the bytes written.
    char* Feed(std::string_view chunk, char* to);
    char* Finish(char* to);
    static constexpr size_t MaxEncodedSize(size_t n) { return 3 * n + 4; }
    static constexpr size_t kMaxFinishSize = 4;

private:
    TTextForm form_;
    bool started_ = false;
    bool pendingCr_ = false;
};

// Whole strings, for small texts and tests.
std::string DecodeText(std::string_view bytes, TCharset readAs, const TTextForm& form,
                       TDecodeReport* report = nullptr);
std::string EncodeText(std::string_view text, const TTextForm& form);

// A form whose character set is still open takes forNew's character set (and byte order
// mark) once the text holds a byte beyond ASCII; any other form is returned as it is.
TTextForm ResolveOpenCharset(const TTextForm& form, bool textHasNonAscii, const TTextForm& forNew);

// The form for new texts from the values of two settings, a character set ("UTF-8" or
// "CP850") and a line end ("LF" or "CRLF"), letters in any case; a value that is neither (or empty)
// takes the default, UTF-8 and LF.
TTextForm NewTextFormFromSettings(std::string_view charset, std::string_view lineEnd);
constexpr std::string_view kDefaultCharsetSetting = "UTF-8";
constexpr std::string_view kDefaultLineEndSetting = "LF";

// German names of the parts of a form, as the dialogs and messages show them:
// "UTF-8", "UTF-8 mit BOM", "CP850"; "CR LF", "LF", "CR".
std::string CharsetName(const TTextForm& form);
const char* LineEndName(TLineEnd lineEnd);
