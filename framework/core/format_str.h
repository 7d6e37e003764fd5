#pragma once
// FormatStr: the framework's printf, building the texts of message boxes, parameter
// texts and information lines.
//
// A conversion is "%" [-] [digits] letter:
//   %s  a string (a number shows in decimal, a character as itself)
//   %d  a number in decimal (a character shows its code)
//   %c  a character (a number shows as the byte of its low eight bits)
//   %x  a number in hexadecimal with upper-case digits; negative numbers that fit 32 bits
//       show their 32-bit two's complement, as the classic 32-bit integers did
//   %%  a percent sign
// digits give the least width, the text being right-aligned in blanks; "-" aligns it left;
// a leading "0" fills numbers with zeros after their sign (strings and characters are
// always filled with blanks). Widths above kMaxFormatWidth count as kMaxFormatWidth.
// "%n#" takes no argument and produces nothing: the next conversion uses argument n
// (counted from 0) and the following ones go on from there, so "%0#" re-uses the first.
//
// FormatStr never fails: a missing argument formats as "" (%s, %c) or 0 (%d, %x), a
// string given to %d or %x as 0, and an unknown conversion or a "%" at the end is copied
// as it stands. Strings are bytes (code page 850) and are not looked into.
#include <cstddef>
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr int kMaxFormatWidth = 255;

// One argument of FormatStr: a number, a string or a character.
class TFormatArg {
public:
    enum class TKind { Number, String, Char };

    TFormatArg(char c) : kind_(TKind::Char), number_(static_cast<unsigned char>(c)) {}
    template <std::integral I>
        requires(!std::same_as<I, char> && !std::same_as<I, bool>)
    TFormatArg(I value) : kind_(TKind::Number), number_(static_cast<long long>(value)) {}
    TFormatArg(std::string text) : kind_(TKind::String), text_(std::move(text)) {}
    TFormatArg(std::string_view text) : kind_(TKind::String), text_(text) {}
    TFormatArg(const char* text) : kind_(TKind::String), text_(text != nullptr ? text : "") {}

    TKind Kind() const { return kind_; }
    // The number, or the character's code; 0 for a string.
    long long Number() const { return number_; }
    const std::string& Text() const { return text_; }

private:
    TKind kind_;
    long long number_ = 0;
    std::string text_;
};

std::string FormatStr(std::string_view format, std::initializer_list<TFormatArg> args);
std::string FormatStr(std::string_view format, const std::vector<TFormatArg>& args);
