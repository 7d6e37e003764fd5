// The counting rules of the file information, on bytes in memory and on real files.
#include "tools/file_counter.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/testing/temp_directory.h"
#include "tools/file_info.h"

namespace {

// One row of the table: the bytes to count and the lines, pages and words each counter must find
// in them; what is the text SCOPED_TRACE prints when the row fails.
struct CountCase {
    const char* what;
    std::string text;
    uint64_t lines;
    uint64_t pages;
    uint64_t words;
};

// n copies of line, each ended by CR LF; Lines(2) gives x CR LF x CR LF, two lines of one word
// each.
std::string Lines(int n, const std::string& line = "x")
{
    std::string s;
    for (int i = 0; i < n; ++i) s += line + "\r\n";
    return s;
}

TEST(FileCounter, LinesPagesAndWordsFollowTheRules)
{
    const std::string longLine(300, 'a');
    // Traces of some rows: 67 lines are one more than a page holds, so a second page starts. In
    // the first form-feed row the form feed stands on a line of its own, which makes three lines,
    // and ends the page. The 300-letter line counts two words because a word is cut at the chunk
    // limit tested below. A lone letter with no line end counts no word, while the same letter
    // followed by a CR counts one.
    const CountCase cases[] = {
        {"empty", "", 0, 0, 0},
        {"one line without an end", "Hallo", 1, 1, 1},
        {"one line with an end", "Hallo\r\n", 1, 1, 1},
        {"two words and a line end", "Hallo Welt\r\n", 1, 1, 2},
        {"umlaut and sharp s split a word", "Gr\x81\xE1" "e\r\n", 1, 1, 2},
        {"a single letter is a chunk of one", "a", 1, 1, 0},
        {"a letter and its line end", "a\r", 1, 1, 1},
        {"hyphen and apostrophe separate", "Bindestrich-Wort it's\r\n", 1, 1, 4},
        {"digits are word characters", "Seite 12 von 3a\r\n", 1, 1, 4},
        {"a bare CR ends a line", "eins\rzwei\rdrei", 3, 1, 3},
        {"a bare LF is an ordinary character", "eins\nzwei\r\n", 1, 1, 2},
        {"empty lines count", "\r\n\r\n\r\n", 3, 1, 0},
        {"a line longer than 255 characters is one line", longLine + "\r\n", 1, 1, 2},
        {"66 lines make one page", Lines(66), 66, 1, 66},
        {"67 lines make two", Lines(67), 67, 2, 67},
        {"a form feed ends its page", "a\r\n\x0C\r\nb\r\n", 3, 2, 2},
        {"a form feed in the last line adds no page", "a\r\nb\x0C\r\n", 2, 1, 2},
        {"a form feed beyond 255 characters is not seen", longLine + "\x0C\r\nb\r\n", 2, 1, 3},
    };
    // A fresh source for each counter, so every count starts at the first byte of the text.
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.what);
        TByteSource lines(c.text);
        EXPECT_EQ(CountLines(lines), c.lines);
        TByteSource pages(c.text);
        EXPECT_EQ(CountPages(pages), c.pages);
        TByteSource words(c.text);
        EXPECT_EQ(CountWords(words), c.words);
    }
}

// 250 blanks and the eight letters of Wortende put the word on bytes 251 to 258, across byte 253,
// so it counts twice; 248 blanks and Worte put it on bytes 249 to 253, ending on the limit, so it
// counts once.
TEST(FileCounter, AWordCutByTheChunkLimitCountsTwice)
{
    // 250 blanks, then a word that runs over the 253rd byte.
    const std::string across = std::string(250, ' ') + "Wortende\r\n";
    TByteSource source(across);
    EXPECT_EQ(CountWords(source), 2u);
    // A word that ends exactly at the limit counts once.
    const std::string atLimit = std::string(248, ' ') + "Worte\r\n";
    TByteSource exact(atLimit);
    EXPECT_EQ(CountWords(exact), 1u);
}

// A dot before each group of three digits, counted from the right: 1234567 becomes 1.234.567, and
// numbers below 1000 stay as they are.
TEST(FileCounter, ThousandsGetDots)
{
    EXPECT_EQ(GroupThousands(0), "0");
    EXPECT_EQ(GroupThousands(999), "999");
    EXPECT_EQ(GroupThousands(1024), "1.024");
    EXPECT_EQ(GroupThousands(100000), "100.000");
    EXPECT_EQ(GroupThousands(1234567), "1.234.567");
}

TEST(FileCounter, CountFileReadsTheFileOnDiskInLargeBlocks)
{
    TTempDirectory dir;
    // Larger than one read block, so the passes run over block ends.
    std::string text;
    // Each line holds two words, so 20000 lines give 40000 words, and at 66 lines a page (20000 +
    // 65) / 66 = 304 pages.
    for (int i = 0; i < 20000; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
    dir.File("gross.txt", text);
    const TFileCounts c = CountFile(dir / "gross.txt");
    EXPECT_EQ(c.Size, text.size());
    EXPECT_EQ(c.Lines, 20000u);
    EXPECT_EQ(c.Words, 40000u);
    EXPECT_EQ(c.Pages, (20000u + 65) / 66);
}

// Files are counted as the editor holds them: an LF file's lines end at its LFs, and a
// UTF-8 character is one character (a word of umlauts is cut at them as in code page 850).
TEST(FileCounter, CountFileFollowsTheFormOfTheFile)
{
    TTempDirectory dir;
    struct Case {
        const char* Name;
        std::string Bytes;
        const char* Form;
        uint64_t Lines;
        uint64_t Words;
    };
    std::string many;
    // Each line counts three words, its first word being cut in two at its non-ASCII characters,
    // so 30000 lines give 90000.
    for (int i = 0; i < 30000; ++i) many += "Gr\xC3\xBC\xC3\x9F" "e Welt\n";  // over one read block
    // In the first row the first and the last of the four words are each cut in two at their
    // non-ASCII characters, which makes six; in the CP850 row the non-ASCII byte parts a from b,
    // which gives three words.
    const Case cases[] = {
        {"UTF-8 LF", "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln\nzwei\n", "UTF-8, LF", 2, 6},
        {"UTF-8 BOM CR LF", "\xEF\xBB\xBF" "eins\r\nzwei", "UTF-8 mit BOM, CR LF", 2, 2},
        {"CP850 CR", "a\x84" "b\rc\r", "CP850, CR", 2, 3},
        {"ASCII without line end", "eins zwei", "ASCII, ohne Zeilenende", 1, 2},
        {"long UTF-8 LF", many, "UTF-8, LF", 30000, 90000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dir.File("f.txt", c.Bytes);
        const TFileCounts counts = CountFile(dir / "f.txt");
        EXPECT_EQ(counts.Size, c.Bytes.size());
        EXPECT_EQ(counts.Form, c.Form);
        EXPECT_EQ(counts.Lines, c.Lines);
        EXPECT_EQ(counts.Words, c.Words);
    }
}

TEST(FileCounter, WhatCannotBeReadCountsZero)
{
    TTempDirectory dir;
    dir.Directory("ordner");
    // A missing file, a directory and a device; the device is refused before any read, because
    // reading it would never end.
    for (const std::string& name : {dir / "fehlt.txt", dir / "ordner", std::string("/dev/zero")}) {
        SCOPED_TRACE(name);
        const TFileCounts c = CountFile(name);
        EXPECT_EQ(c.Size, 0u);
        EXPECT_EQ(c.Lines, 0u);
        EXPECT_EQ(c.Pages, 0u);
        EXPECT_EQ(c.Words, 0u);
        EXPECT_EQ(c.Form, "");
    }
}

}  // namespace
