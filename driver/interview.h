#pragma once
// The interview: the professions, the age and the 50 steps of the fixed
// order, turning each answer into a token on CodeLine.

#include <array>
#include <cstdint>
#include <string_view>

#include "driver/run_state.h"

inline constexpr std::array<std::uint8_t, 50> InterviewOrder = {
    1,  2,  40, 41, 3,  50, 4,  5,  38, 36,  //
    32, 5,  6,  7,  8,  9,  10, 11, 12, 13,  //
    14, 15, 16, 17, 18, 39, 19, 20, 21, 35,  //
    42, 43, 44, 45, 22, 23, 24, 25, 34, 26,  //
    27, 47, 33, 28, 29, 30, 31, 37, 0,  0,
};

// Runs the professions, the age and the 50 steps, and returns.
void RunInterview(RunState& state);
// The description of a modifier mark; empty for a mark that has none.
std::string_view ModifierText(std::string_view mark);
