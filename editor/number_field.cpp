/*
 * Parses a number typed into a fixed-size dialog field. It trims blanks and reads an optional sign
 * or, when hex is allowed, a '$'. It then adds up the digits, rejecting any other character and
 * any value above INT32_MAX.
 */
#include "editor/number_field.h"

#include <cstdint>
#include <cstring>

std::optional<long> ParseNumberField(const char* field, std::size_t maxLength, bool allowHex)
{
    std::size_t first = 0;
    std::size_t last = strnlen(field, maxLength);
    while (first < last && field[first] == ' ') ++first;
    while (last > first && field[last - 1] == ' ') --last;
    if (first == last) return std::nullopt;

    int base = 10;
    bool negative = false;
    // After '$' no sign may follow, so "$-5" fails at the '-'.
    if (allowHex && field[first] == '$') {
        base = 16;
        ++first;
    } else if (field[first] == '+' || field[first] == '-') {
        negative = field[first] == '-';
        ++first;
    }
    if (first == last) return std::nullopt;  // a sign or "$" alone

    int64_t value = 0;
    for (std::size_t i = first; i < last; ++i) {
        const char c = field[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        // The check runs after every digit, so the 64-bit value never exceeds INT32_MAX * 16 + 15;
        // "-2147483648" is rejected as well, since 2147483648 is checked before the sign is
        // applied.
        if (value > INT32_MAX) return std::nullopt;
    }
    return static_cast<long>(negative ? -value : value);
}
