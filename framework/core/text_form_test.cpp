/*
 * Tests the text forms end to end: a file's bytes are scanned (ScanForm), their form recognised
 * against a form for new texts, decoded into code page 850 with CR LF, and encoded back, with the
 * result compared to the original bytes. The chunked helpers feed the same bytes in pieces as
 * small as one byte, so the state the scanner, decoder and encoder carry between chunks is checked
 * against the whole-string calls. A seeded set of mixed texts compares the whole-string paths with
 * the byte-at-a-time path, and also decodes each text in place behind DecodeGrowth spare bytes.
 */
#include "framework/core/text_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/cp850.h"

namespace {

// Neither form for new texts is CharsetOpen, and they are exactly what NewTextFormFromSettings
// gives for its two pairs of settings.
const TTextForm kNewUtf8Lf{TCharset::Utf8, false, TLineEnd::Lf, false};
const TTextForm kNewCp850CrLf{TCharset::Cp850, false, TLineEnd::CrLf, false};

// Builds the form in field order; open defaults to false, so only the expectations for files of
// ASCII bytes alone pass true.
TTextForm Form(TCharset charset, bool bom, TLineEnd lineEnd, bool open = false)
{
    return {charset, bom, lineEnd, open};
}

// The text in memory, decoded in chunks of every size from 1 byte, must be the same; so
// must the file bytes encoded back from it in chunks.
std::string DecodeInChunks(std::string_view bytes, TCharset readAs, const TTextForm& form, size_t chunk,
                           TDecodeReport* report = nullptr)
{
    TFormScanner scanner;
    TTextDecoder decoder(readAs, form);
    std::string out;
    // The last substr may be shorter: 5 bytes in chunks of 2 are fed as 2, 2 and 1 bytes.
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        scanner.Feed(bytes.substr(at, chunk));
        decoder.Feed(bytes.substr(at, chunk), out);
    }
    // Finish is needed to emit what the last chunk left open; for "a\r\r" read with CR line ends,
    // the final CR is only known not to start a CR LF here.
    decoder.Finish(out);
    // Copied only after Finish, the last call that can still change the report.
    if (report != nullptr) *report = decoder.Report;
    return out;
}

std::string EncodeInChunks(std::string_view text, const TTextForm& form, size_t chunk)
{
    TTextEncoder encoder(form);
    std::string out;
    // The encoder keeps a CR from the end of one chunk, so a CR LF split across two chunks still
    // becomes one line end of the form.
    for (size_t at = 0; at < text.size(); at += chunk) encoder.Feed(text.substr(at, chunk), out);
    encoder.Finish(out);
    return out;
}

// Expected is the form RecogniseForm must give with kNewUtf8Lf as the form for new texts.
struct FormCase {
    const char* Name;
    std::string Bytes;
    TTextForm Expected;
    std::string Memory;  // the text in memory after loading
    bool Mixed = false;
};

// Recognition, the text in memory and the round trip of each kind of file.
TEST(TextForm, RecognisesEachFormAndSavesTheSameBytes)
{
    // Files without a line end take LF from kNewUtf8Lf; "BOM alone" is UTF-8 because the mark
    // itself counts as a character beyond ASCII; the invalid UTF-8 files fall to code page 850,
    // keeping their bytes.
    const std::vector<FormCase> cases = {
        {"empty", "", Form(TCharset::Cp850, false, TLineEnd::Lf, true), ""},
        {"ASCII without line end", "abc", Form(TCharset::Cp850, false, TLineEnd::Lf, true), "abc"},
        {"ASCII CR LF", "a\r\nb\r\n", Form(TCharset::Cp850, false, TLineEnd::CrLf, true), "a\r\nb\r\n"},
        {"ASCII LF", "a\nb\n", Form(TCharset::Cp850, false, TLineEnd::Lf, true), "a\r\nb\r\n"},
        {"ASCII CR", "a\rb\r", Form(TCharset::Cp850, false, TLineEnd::Cr, true), "a\r\nb\r\n"},
        {"UTF-8 LF umlauts", "Gr\xC3\xBC\xC3\x9F" "e\nzwei\n", Form(TCharset::Utf8, false, TLineEnd::Lf),
         "Gr\x81\xE1" "e\r\nzwei\r\n"},
        {"UTF-8 with BOM CR LF", "\xEF\xBB\xBF\xC3\xA4\r\n", Form(TCharset::Utf8, true, TLineEnd::CrLf), "\x84\r\n"},
        {"BOM alone", "\xEF\xBB\xBF", Form(TCharset::Utf8, true, TLineEnd::Lf), ""},
        {"UTF-8 euro, box drawing", "\xE2\x82\xAC \xE2\x94\x80\n", Form(TCharset::Utf8, false, TLineEnd::Lf),
         "\xD5 \xC4\r\n"},
        {"CP850 umlauts CR LF", "Gr\x81\xE1" "e\r\n\x84\r\n", Form(TCharset::Cp850, false, TLineEnd::CrLf),
         "Gr\x81\xE1" "e\r\n\x84\r\n"},
        {"CP850 LF", "\x94\n", Form(TCharset::Cp850, false, TLineEnd::Lf), "\x94\r\n"},
        {"invalid UTF-8: cut sequence", "a\xC3", Form(TCharset::Cp850, false, TLineEnd::Lf), "a\xC3"},
        {"invalid UTF-8: overlong", "\xC0\xAF\n", Form(TCharset::Cp850, false, TLineEnd::Lf), "\xC0\xAF\r\n"},
        {"invalid UTF-8: surrogate", "\xED\xA0\x80", Form(TCharset::Cp850, false, TLineEnd::Lf), "\xED\xA0\x80"},
        {"LF file with a lone CR", "a\rb\nc\n", Form(TCharset::Cp850, false, TLineEnd::Lf, true),
         "a\rb\r\nc\r\n"},
        {"CR LF file with a lone CR", "a\rb\r\n", Form(TCharset::Cp850, false, TLineEnd::CrLf, true), "a\rb\r\n"},
        {"CR file, CR at the end twice", "a\r\r", Form(TCharset::Cp850, false, TLineEnd::Cr, true),
         "a\r\n\r\n"},
        {"control bytes stay themselves in UTF-8", "\t\x0F\xC3\xA4\n", Form(TCharset::Utf8, false, TLineEnd::Lf),
         "\t\x0F\x84\r\n"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TFormScan scan = ScanForm(c.Bytes);
        const TTextForm form = RecogniseForm(scan, kNewUtf8Lf);
        EXPECT_EQ(form, c.Expected);
        // The lone-CR files have a bare CR next to one kind of line end, which MixedLineEnds does
        // not count as mixed.
        EXPECT_FALSE(MixedLineEnds(scan));
        // Chunks of 1, 2 and 3 bytes split every multibyte sequence and every CR LF at some
        // boundary; 4096 holds each file whole.
        for (size_t chunk : {size_t{1}, size_t{2}, size_t{3}, size_t{4096}}) {
            SCOPED_TRACE(chunk);
            TDecodeReport report;
            const std::string memory = DecodeInChunks(c.Bytes, form.Charset, form, chunk, &report);
            EXPECT_EQ(memory, c.Memory);
            // No replaced character and no mixed line ends is the condition for an exact round
            // trip, which the encode below relies on.
            EXPECT_EQ(report.Replaced, 0u);
            EXPECT_EQ(DecodedLength(scan, form.Charset, form), memory.size());
            EXPECT_EQ(EncodeInChunks(memory, form, chunk), c.Bytes);
        }
    }
}

TEST(TextForm, NoLineEndTakesTheNewTextsLineEndAndTiesToo)
{
    EXPECT_EQ(RecogniseForm(ScanForm("abc"), kNewCp850CrLf).LineEnd, TLineEnd::CrLf);
    // One CR LF and one bare LF is a tie, so the line end of the form for new texts decides, as
    // the next line shows with the other form.
    EXPECT_EQ(RecogniseForm(ScanForm("a\r\nb\n"), kNewUtf8Lf).LineEnd, TLineEnd::Lf);
    EXPECT_EQ(RecogniseForm(ScanForm("a\r\nb\n"), kNewCp850CrLf).LineEnd, TLineEnd::CrLf);
}

// A mixed file opens in the form of most of its line ends and saves it everywhere.
TEST(TextForm, MixedLineEndsTakeTheMajorityAndSaveInOneForm)
{
    // One CR LF against three bare LFs: LF wins, and the save turns the CR LF into LF, so these
    // bytes do not come back unchanged.
    const std::string bytes = "a\r\nb\nc\nd\n";
    const TFormScan scan = ScanForm(bytes);
    EXPECT_TRUE(MixedLineEnds(scan));
    EXPECT_EQ(scan.CrLf, 1u);
    EXPECT_EQ(scan.BareLf, 3u);
    const TTextForm form = RecogniseForm(scan, kNewCp850CrLf);
    EXPECT_EQ(form.LineEnd, TLineEnd::Lf);
    const std::string memory = DecodeText(bytes, form.Charset, form);
    EXPECT_EQ(memory, "a\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(DecodedLength(scan, form.Charset, form), memory.size());
    EXPECT_EQ(EncodeText(memory, form), "a\nb\nc\nd\n");

    // Two CR LFs against one LF give CR LF although the form for new texts has LF.
    const std::string mostlyCrLf = "a\r\nb\r\nc\n";
    const TTextForm crlf = RecogniseForm(ScanForm(mostlyCrLf), kNewUtf8Lf);
    EXPECT_EQ(crlf.LineEnd, TLineEnd::CrLf);
    EXPECT_EQ(EncodeText(DecodeText(mostlyCrLf, crlf.Charset, crlf), crlf), "a\r\nb\r\nc\r\n");
}

// A change in memory changes only its own bytes in the file.
TEST(TextForm, ChangeChangesOnlyItsBytes)
{
    const TTextForm form = Form(TCharset::Utf8, false, TLineEnd::Lf);
    // The UTF-8 ß (C3 9F) becomes byte E1 in memory; the E1 inserted after "Gasse" encodes to C3
    // 9F, and no other byte of the file changes.
    std::string memory = DecodeText("Stra\xC3\x9F" "e\nGasse\n", form.Charset, form);
    memory.insert(memory.find("Gasse") + 5, "\xE1");  // a typed ß
    EXPECT_EQ(EncodeText(memory, form), "Stra\xC3\x9F" "e\nGasse\xC3\x9F\n");
}

TEST(TextForm, EuroSignIsByteD5BothWays)
{
    EXPECT_EQ(Cp850ToUnicode(0xD5), U'\u20AC');
    EXPECT_EQ(Cp850Glyph(0xD5), U'\u20AC');
    EXPECT_EQ(UnicodeToCp850(U'\u20AC'), 0xD5);
    EXPECT_EQ(UnicodeTextToCp850(U'\u20AC'), 0xD5);
    EXPECT_EQ(Cp850ToUtf8("\xD5"), "\xE2\x82\xAC");
    EXPECT_EQ(Utf8ToCp850("\xE2\x82\xAC"), "\xD5");
    // The dotless i that byte had in code page 850 is a character it can no longer hold.
    EXPECT_EQ(UnicodeTextToCp850(U'\u0131'), -1);
    const TTextForm utf8 = Form(TCharset::Utf8, false, TLineEnd::Lf);
    EXPECT_EQ(DecodeText("5 \xE2\x82\xAC", TCharset::Utf8, utf8), "5 \xD5");
    EXPECT_EQ(EncodeText("5 \xD5", utf8), "5 \xE2\x82\xAC");
}

TEST(TextForm, TextMapIsTheExactInverseOfTheTextCharacters)
{
    // Each of the 256 bytes must map back to itself through its Unicode character, so no two bytes
    // share a character.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(UnicodeTextToCp850(Cp850ToUnicode(static_cast<uint8_t>(b))), b) << b;
    // The glyph of a control byte is not its character in a file.
    EXPECT_EQ(UnicodeTextToCp850(U'\u263C'), -1);
    EXPECT_EQ(UnicodeTextToCp850(U'\u2022'), -1);
}

// Characters code page 850 cannot hold: one replacement byte each, the first one reported
// with its line.
TEST(TextForm, ForeignCharactersAreReplacedAndTheFirstReported)
{
    const std::string bytes = "eins\nzwei\ndrei \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\n\xC4\xB1";
    const TFormScan scan = ScanForm(bytes);
    const TTextForm form = RecogniseForm(scan, kNewUtf8Lf);
    ASSERT_EQ(form.Charset, TCharset::Utf8);
    for (size_t chunk : {size_t{1}, size_t{5}, size_t{100}}) {
        TDecodeReport report;
        const std::string memory = DecodeInChunks(bytes, form.Charset, form, chunk, &report);
        EXPECT_EQ(memory, "eins\r\nzwei\r\ndrei \xFE\xFE \xFE\r\n\xFE");
        EXPECT_EQ(report.Replaced, 4u);
        EXPECT_EQ(report.FirstForeign, U'\u65E5');
        EXPECT_EQ(report.FirstForeignLine, 3u);
        EXPECT_EQ(DecodedLength(scan, form.Charset, form), memory.size());
    }
    TDecodeReport crReport;
    DecodeText("a\r\xC4\xB1", TCharset::Utf8, Form(TCharset::Utf8, false, TLineEnd::Cr), &crReport);
    EXPECT_EQ(crReport.FirstForeignLine, 2u);
}

TEST(TextForm, Latin9IsReadWithItsEightChanges)
{
    TDecodeReport report;
    const TTextForm form = Form(TCharset::Utf8, false, TLineEnd::Lf);
    EXPECT_EQ(DecodeText("\xA4 \xE4\xF6\xFC\xDF\n\xBD", TCharset::Latin9, form, &report),
              "\xD5 \x84\x94\x81\xE1\r\n\xFE");
    EXPECT_EQ(report.Replaced, 1u);
    EXPECT_EQ(report.FirstForeign, U'\u0153');
    EXPECT_EQ(report.FirstForeignLine, 2u);
}

TEST(TextForm, OpenCharsetIsDecidedByTheFirstCharacterBeyondAscii)
{
    const TTextForm ascii = Form(TCharset::Cp850, false, TLineEnd::CrLf, true);
    // Without a character beyond ASCII the open form stays as it is, CharsetOpen included.
    EXPECT_EQ(ResolveOpenCharset(ascii, false, kNewUtf8Lf), ascii);
    // Once resolved, the form takes the character set of the form for new texts but keeps its own
    // CR LF line end, and is no longer open.
    EXPECT_EQ(ResolveOpenCharset(ascii, true, kNewUtf8Lf), Form(TCharset::Utf8, false, TLineEnd::CrLf));
    EXPECT_EQ(ResolveOpenCharset(ascii, true, kNewCp850CrLf), Form(TCharset::Cp850, false, TLineEnd::CrLf));
    const TTextForm cp850 = Form(TCharset::Cp850, false, TLineEnd::Lf);
    // A form that is not open is never changed.
    EXPECT_EQ(ResolveOpenCharset(cp850, true, kNewUtf8Lf), cp850);
}

TEST(TextForm, EncodesEveryByteInEachForm)
{
    std::string all;
    // Every byte but a lone LF, which an LF file can only hold as a line end.
    for (int b = 0; b < 256; ++b)
        if (b != '\n') all += static_cast<char>(b);
    // Byte 0x0D in the run is followed by 0x0E, so the file gets one lone CR beside the final line
    // end; LF is still the only line end RecogniseForm counts in its favour.
    all += "\r\n";
    const TTextForm utf8 = Form(TCharset::Utf8, true, TLineEnd::Lf);
    const std::string file = EncodeText(all, utf8);
    EXPECT_EQ(file.substr(0, 3), "\xEF\xBB\xBF");
    const TFormScan scan = ScanForm(file);
    // Although the form for new texts is code page 850 with CR LF, the bytes above 0x7F form valid
    // UTF-8 and the only line end is LF, so the written form is recognised.
    const TTextForm back = RecogniseForm(scan, kNewCp850CrLf);
    EXPECT_EQ(back, utf8);
    EXPECT_EQ(DecodeText(file, back.Charset, back), all);
    // Encoding with code page 850 and CR LF leaves every byte and the CR LF unchanged.
    EXPECT_EQ(EncodeText(all, Form(TCharset::Cp850, false, TLineEnd::CrLf)), all);
}

// The texts of many megabytes are scanned, decoded and encoded eight bytes at a time; a
// byte at a time (chunks of one byte never fill a word) is the reference those paths must
// match, whatever byte of a word a line end or a character beyond ASCII falls on.
std::vector<std::string> MixedTexts()
{
    // The first 13 pieces are well-formed UTF-8; the rest are broken sequences or code page 850
    // bytes.
    const std::vector<std::string> pieces = {
        "a", "Wort ", "Zeile mit Text", "\n", "\r\n", "\r", "\t",
        "\xC3\xA4", "\xC3\x9F",               // ä ß
        "\xE2\x82\xAC", "\xEF\xBB\xBF",       // euro sign, a mark in the middle
        "\xF0\x9F\x98\x80", "\xC2\x80",       // characters code page 850 cannot hold
        "\xC3", "\xC0\xAF", "\xC3\x28", "\x84", "\xED\xA0\x80",  // broken UTF-8, CP850 bytes
    };
    std::vector<std::string> texts;
    // A fixed seed makes the 300 texts the same on every run; the high bits of the state are taken
    // as the random value.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int t = 0; t < 300; ++t) {
        std::string text = t % 3 == 0 ? "\xEF\xBB\xBF" : "";
        // Mostly the well-formed pieces, so that many texts are valid UTF-8.
        const size_t kinds = t % 2 == 0 ? 13 : pieces.size();
        const unsigned count = next() % 40;
        for (unsigned i = 0; i < count; ++i) text += pieces[next() % kinds];
        texts.push_back(text);
    }
    return texts;
}

void ExpectSameScan(const TFormScan& a, const TFormScan& b)
{
    EXPECT_EQ(a.Bytes, b.Bytes);
    EXPECT_EQ(a.Ascii, b.Ascii);
    EXPECT_EQ(a.Utf8Valid, b.Utf8Valid);
    EXPECT_EQ(a.Bom, b.Bom);
    // CodePoints is defined only for valid UTF-8, so it is compared only then.
    if (a.Utf8Valid) {
        EXPECT_EQ(a.CodePoints, b.CodePoints);
    }
    EXPECT_EQ(a.CrLf, b.CrLf);
    EXPECT_EQ(a.BareLf, b.BareLf);
    EXPECT_EQ(a.BareCr, b.BareCr);
}

TEST(TextForm, WordAtATimeMatchesByteAtATimeAndDecodesInPlace)
{
    for (const std::string& text : MixedTexts()) {
        SCOPED_TRACE(::testing::PrintToString(text));
        TFormScanner bytewise;
        for (char c : text) bytewise.Feed(std::string_view(&c, 1));
        const TFormScan scan = ScanForm(text);
        ExpectSameScan(scan, bytewise.Finish());
        for (TCharset readAs : {TCharset::Utf8, TCharset::Cp850, TCharset::Latin9}) {
            for (TLineEnd lineEnd : {TLineEnd::Lf, TLineEnd::CrLf, TLineEnd::Cr}) {
                // The mark is set only when reading UTF-8 and the file starts with one, so
                // skipping it never drops bytes of a file without it.
                const TTextForm form = Form(readAs, readAs == TCharset::Utf8 && scan.Bom, lineEnd);
                TDecodeReport wordReport;
                TDecodeReport byteReport;
                const std::string memory = DecodeText(text, readAs, form, &wordReport);
                EXPECT_EQ(memory, DecodeInChunks(text, readAs, form, 1, &byteReport));
                EXPECT_EQ(wordReport.Replaced, byteReport.Replaced);
                EXPECT_EQ(wordReport.FirstForeign, byteReport.FirstForeign);
                EXPECT_EQ(wordReport.FirstForeignLine, byteReport.FirstForeignLine);
                // Reading invalid UTF-8 as UTF-8 is left out, since the scan's counts of
                // characters hold only for valid UTF-8.
                if (scan.Utf8Valid || readAs != TCharset::Utf8) {
                    EXPECT_EQ(DecodedLength(scan, readAs, form), memory.size());
                }

                // In place: the input at the end of an array that has DecodeGrowth bytes to
                // spare, the output from the start.
                const size_t growth = DecodeGrowth(scan, form);
                // The input sits behind growth spare bytes and the output starts at the front; for
                // "a\nb" with LF the growth is 1, the array "?a\nb", and the output "a\r\nb" fills
                // those same 4 bytes.
                std::string array(growth + text.size(), '?');
                std::copy(text.begin(), text.end(), array.begin() + static_cast<std::ptrdiff_t>(growth));
                TTextDecoder decoder(readAs, form);
                char* end = decoder.Feed(std::string_view(array).substr(growth), array.data());
                end = decoder.Finish(end);
                EXPECT_EQ(std::string_view(array.data(), static_cast<size_t>(end - array.data())), memory);

                // Latin 9 is only read, never written, so there is nothing to encode.
                if (readAs == TCharset::Latin9) continue;
                EXPECT_EQ(EncodeText(memory, form), EncodeInChunks(memory, form, 1));
            }
        }
    }
}

TEST(TextForm, NewTextFormFromTheSettings)
{
    EXPECT_EQ(NewTextFormFromSettings("UTF-8", "LF"), kNewUtf8Lf);
    // Setting values match in any letter case.
    EXPECT_EQ(NewTextFormFromSettings("cp850", "crlf"), kNewCp850CrLf);
    // Anything else takes the default.
    EXPECT_EQ(NewTextFormFromSettings("", ""), kNewUtf8Lf);
    // "CR" is not a setting value even though it is a line end, so both settings take the default.
    EXPECT_EQ(NewTextFormFromSettings("latin1", "CR"), kNewUtf8Lf);
}

}  // namespace
