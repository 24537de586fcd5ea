#pragma once
// The three questions answered by typing: years with computers, age, sex.

#include <cstdint>

#include "console/console.h"

enum class TypedKind : std::uint8_t { kYears = 1, kAge = 2, kSex = 3 };

// Asks in the window of rows 1 to 17 until the answer is acceptable.
// kYears and kAge return the number (its low 16 bits, signed); kSex returns
// 1, 2 or 3 for x, y and z.
std::int16_t AskTyped(Console& console, TypedKind kind);
