/*
 * Implements FormatStr in one pass over the format. Plain bytes are copied as they are. Each "%"
 * is parsed into a TSpec holding alignment, zero fill and width, and its letter decides how the
 * current TFormatArg becomes text before Pad fits it to the width. The argument index advances
 * once per conversion and can be moved by "%n#". Reading past the argument list yields an empty or
 * zero value.
 */
#include "framework/core/format_str.h"

#include <cstdint>

namespace {

std::string Decimal(long long value)
{
    // Built from the magnitude so that the smallest value needs no negation.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return value < 0 ? "-" + digits : digits;
}

std::string Hex(long long value)
{
    unsigned long long bits = static_cast<unsigned long long>(value);
    // Negatives in the 32-bit range keep only their low 32 bits: -1 gives FFFFFFFF. Smaller
    // negatives print all sixteen 64-bit digits.
    if (value < 0 && value >= INT32_MIN) bits &= 0xFFFFFFFFULL;
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    return digits;
}

struct TSpec {
    bool left = false;
    bool zeroFill = false;
    int width = 0;
};

std::string Pad(std::string text, const TSpec& spec, bool numeric)
{
    const std::size_t width = static_cast<std::size_t>(spec.width);
    // Text is never cut: "%2d" of 12345 prints all five digits.
    if (text.size() >= width) return text;
    const std::size_t missing = width - text.size();
    if (spec.left) return text + std::string(missing, ' ');
    if (spec.zeroFill && numeric) {
        // Zeros go after a leading minus: -42 at width 5 gives "-0042".
        const std::size_t sign = (!text.empty() && text[0] == '-') ? 1 : 0;
        return text.insert(sign, missing, '0');
    }
    return std::string(missing, ' ') + text;
}

std::string Format(std::string_view format, const TFormatArg* args, std::size_t count)
{
    std::string out;
    std::size_t next = 0;  // the argument of the next conversion
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t start = i++;
        TSpec spec;
        if (i < format.size() && format[i] == '-') {
            spec.left = true;
            ++i;
        }
        // The "0" is not consumed. It is read again as the first width digit and adds nothing to
        // the value, so "%05d" has width 5.
        if (i < format.size() && format[i] == '0') spec.zeroFill = true;
        std::size_t number = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            // Growth stops once the number exceeds kMaxFormatWidth, so long digit runs cannot
            // overflow. For "9999" it stops at 999, which is then clamped to 255.
            if (number <= kMaxFormatWidth) number = number * 10 + static_cast<std::size_t>(format[i] - '0');
            ++i;
        }
        spec.width = static_cast<int>(number < kMaxFormatWidth ? number : kMaxFormatWidth);
        // A "%" cut off after its flags or digits is copied as it stands, as in "50%-1".
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        const char letter = format[i++];
        if (letter == '#') {
            // "%#" without digits sets the index to 0, and any flags given are ignored.
            next = number;
            continue;
        }
        if (letter == '%') {
            out += '%';
            continue;
        }
        if (letter != 's' && letter != 'd' && letter != 'c' && letter != 'x') {
            // The whole conversion is copied, flags and digits included: "%5q" stays "%5q".
            out.append(format.substr(start, i - start));
            continue;
        }
        const TFormatArg* arg = next < count ? &args[next] : nullptr;
        // The index advances even past the list, so later conversions stay missing too.
        ++next;
        const bool isString = arg != nullptr && arg->Kind() == TFormatArg::TKind::String;
        // Number() is 0 for a string, which is why %d and %x of a string print 0.
        const long long value = arg != nullptr ? arg->Number() : 0;
        switch (letter) {
        case 's':
            if (arg == nullptr) out += Pad("", spec, false);
            else if (isString) out += Pad(arg->Text(), spec, false);
            else if (arg->Kind() == TFormatArg::TKind::Char) out += Pad(std::string(1, static_cast<char>(value)), spec, false);
            else out += Pad(Decimal(value), spec, false);
            break;
        case 'd':
            out += Pad(Decimal(value), spec, true);
            break;
        case 'x':
            out += Pad(Hex(value), spec, true);
            break;
        case 'c':
            if (arg == nullptr) out += Pad("", spec, false);
            else if (isString) out += Pad(arg->Text().substr(0, 1), spec, false);
            else out += Pad(std::string(1, static_cast<char>(value & 0xFF)), spec, false);
            break;
        }
    }
    return out;
}

}  // namespace

std::string FormatStr(std::string_view format, std::initializer_list<TFormatArg> args)
{
    // Both overloads hand a contiguous array and its length to the same Format.
    return Format(format, args.begin(), args.size());
}

std::string FormatStr(std::string_view format, const std::vector<TFormatArg>& args)
{
    return Format(format, args.data(), args.size());
}
