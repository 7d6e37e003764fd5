#pragma once
// The counting rules of the file information: a file's lines, pages and words, each read
// in a pass of its own from a byte source (a file, or bytes in memory for tests). A file is
// counted as the editor holds it: converted from its form (framework/core/text_form.h) to
// code page 850 with CR LF, so that an LF file's lines end at its LFs and a UTF-8
// character counts as one character.
//
// Lines end with a carriage return (13); a line feed right after it belongs to the line
// end, elsewhere a line feed is an ordinary character (as in the editor). A last line
// without a line end counts too; an empty source has no lines.
//
// Pages: a page ends after a line holding a form feed (12) within its first 255
// characters, and after every 66 lines since the last page end; lines after the last page
// end make one more page. No lines, no pages.
//
// Words: the bytes are cut into chunks, each ending after a carriage return, at the end of
// the source, or when it holds 253 bytes. In a chunk, a word ends at every ASCII letter or
// digit that is not followed by another within the chunk. A chunk of a single byte counts
// no word. So umlauts, ß, hyphens and apostrophes separate words, and a word cut by the
// 253-byte limit counts in both chunks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

#include "framework/core/text_form.h"

// The bytes of one pass, read front to back.
class TByteSource {
public:
    // Bytes in memory (kept by the caller).
    explicit TByteSource(std::string_view bytes) : data_(bytes) {}
    // An open file descriptor, read from its current position (not closed here).
    explicit TByteSource(int fd) : fd_(fd) {}
    // The same, its bytes converted from form to the text in memory as they are read.
    TByteSource(int fd, const TTextForm& form) : fd_(fd), decoder_(std::make_unique<TTextDecoder>(form.Charset, form)) {}

    // The next byte, or -1 at the end (or after a read error).
    int Next()
    {
        if (pos_ == data_.size() && !Refill()) return -1;
        return static_cast<unsigned char>(data_[pos_++]);
    }
    // The next byte without taking it, or -1.
    int Peek()
    {
        if (pos_ == data_.size() && !Refill()) return -1;
        return static_cast<unsigned char>(data_[pos_]);
    }

private:
    bool Refill();

    std::string_view data_;
    size_t pos_ = 0;
    int fd_ = -1;
    std::vector<char> buffer_;
    std::unique_ptr<TTextDecoder> decoder_;
    std::string decoded_;
};

// The longest part of a line the page pass looks at.
constexpr size_t kPageLineLength = 255;
// Lines on a page without a form feed.
constexpr uint64_t kLinesPerPage = 66;
// The longest chunk of the word pass.
constexpr size_t kWordChunkLength = 253;

uint64_t CountLines(TByteSource& source);
uint64_t CountPages(TByteSource& source);
uint64_t CountWords(TByteSource& source);

// The number in decimal with a "." before every group of three digits from the right:
// 1234567 gives "1.234.567", 999 gives "999".
std::string GroupThousands(uint64_t n);
