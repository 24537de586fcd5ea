/*
 * Parses text in one pass (blanks, sign, "$", digits), stopping at the first character that cannot
 * be taken, and formats numbers back as decimal. A trailing blank is such a character, so "12 "
 * fails at position 3.
 */
#include "console/numbers.h"

#include <cstdint>

namespace {

int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (hex && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (hex && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

NumberResult Failure(std::size_t index) {
    // An index at the text's end is valid too: empty text gives 1, a lone "-" gives 2.
    return NumberResult{0, static_cast<int>(index) + 1};
}

}  // namespace

NumberResult ToNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) {
        ++i;
    }
    if (i >= text.size()) {
        return Failure(i);
    }
    // Hex literals may use all 32 bits ($FFFFFFFF is -1), decimal ones must
    // fit the signed range.
    const std::int64_t limit = hex ? 0xFFFFFFFFLL : (negative ? 0x80000000LL : 0x7FFFFFFFLL);
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], hex);
        if (digit < 0) {
            return Failure(i);
        }
        magnitude = magnitude * (hex ? 16 : 10) + digit;
        // Checking after each digit keeps the 64-bit magnitude from overflowing; "2147483648"
        // fails at position 10, its last digit.
        if (magnitude > limit) {
            return Failure(i);
        }
    }
    // Going through 32 unsigned bits wraps large hex values: $FFFFFFFF becomes -1, and -$FFFFFFFF
    // becomes 1.
    const auto bits = static_cast<std::uint32_t>(negative ? -magnitude : magnitude);
    return NumberResult{static_cast<std::int32_t>(bits), 0};
}

std::string ToText(long value) {
    return std::to_string(value);
}
