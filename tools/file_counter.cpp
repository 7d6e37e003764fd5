#include "tools/file_counter.h"

#include "framework/system/posix_file.h"

namespace {

constexpr int kCr = 13;
constexpr int kLf = 10;
constexpr int kFormFeed = 12;
constexpr size_t kReadBlock = 65536;

bool IsLetterOrDigit(int c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Takes the line end that follows a carriage return: the line feed after it, if any.
void SkipLineFeed(TByteSource& source)
{
    if (source.Peek() == kLf) source.Next();
}

}  // namespace

bool TByteSource::Refill()
{
    if (fd_ < 0) return false;
    buffer_.resize(kReadBlock);
    const ssize_t n = ReadSome(fd_, buffer_.data(), buffer_.size());
    if (n <= 0) {
        fd_ = -1;  // the end, or an error: nothing more comes
        if (decoder_ == nullptr) return false;
        decoded_.clear();
        decoder_->Finish(decoded_);  // a CR left waiting at the end
        decoder_.reset();
        data_ = decoded_;
        pos_ = 0;
        return !data_.empty();
    }
    data_ = std::string_view(buffer_.data(), static_cast<size_t>(n));
    if (decoder_ != nullptr) {
        decoded_.clear();
        decoder_->Feed(data_, decoded_);
        data_ = decoded_;
        // A chunk may give nothing yet (a cut UTF-8 sequence, a lone CR): read on.
        if (data_.empty()) return Refill();
    }
    pos_ = 0;
    return true;
}

uint64_t CountLines(TByteSource& source)
{
    uint64_t lines = 0;
    while (source.Peek() >= 0) {
        ++lines;
        int c;
        while ((c = source.Next()) >= 0 && c != kCr) {
        }
        if (c == kCr) SkipLineFeed(source);
    }
    return lines;
}

uint64_t CountPages(TByteSource& source)
{
    uint64_t pages = 0;
    uint64_t linesOnPage = 0;
    while (source.Peek() >= 0) {
        bool formFeed = false;
        size_t length = 0;
        int c;
        while ((c = source.Next()) >= 0 && c != kCr) {
            // Only the first 255 characters of a line are read; the rest is skipped.
            if (length++ < kPageLineLength && c == kFormFeed) formFeed = true;
        }
        if (c == kCr) SkipLineFeed(source);
        if (formFeed || ++linesOnPage == kLinesPerPage) {
            ++pages;
            linesOnPage = 0;
        }
    }
    return linesOnPage > 0 ? pages + 1 : pages;
}

uint64_t CountWords(TByteSource& source)
{
    uint64_t words = 0;
    for (;;) {
        size_t length = 0;
        uint64_t chunkWords = 0;
        bool inWord = false;
        int c;
        while (length < kWordChunkLength && (c = source.Next()) >= 0) {
            ++length;
            const bool letter = IsLetterOrDigit(c);
            if (inWord && !letter) ++chunkWords;
            inWord = letter;
            if (c == kCr) break;
        }
        if (length == 0) break;
        // The end of the chunk ends a word too; a chunk of one byte counts none.
        if (inWord) ++chunkWords;
        if (length > 1) words += chunkWords;
    }
    return words;
}

std::string GroupThousands(uint64_t n)
{
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}
