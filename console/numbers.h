#pragma once
// The one rule for turning typed text into numbers, and numbers into text.

#include <cstdint>
#include <string>
#include <string_view>

struct NumberResult {
    std::int32_t value = 0;  // 0 when the conversion failed
    int error_position = 0;  // 1-based index of the first character not taken, 0 on success
};

// Leading blanks skipped; an optional + or -; decimal digits, or "$" and hex
// digits; the value must fit a signed 32-bit integer.
NumberResult ToNumber(std::string_view text);

// Decimal, with "-" for a negative number, no fill.
std::string ToText(long value);
