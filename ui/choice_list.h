#pragma once
// The checkbox list beside text the caller has already written: a cursor
// marker in column 1, tick marks in column 2, list line k on screen row k + 1.

#include <cstdint>

#include "console/console.h"
#include "console/dos_string.h"

enum class ListMode : std::uint8_t { kCategory = 1, kPlain = 2 };

// Mode kCategory: `count` value lines, a header line, seven modifier lines;
// returns the ticked value numbers and then the modifier number as digits.
// Mode kPlain: count + 8 lines alike; returns "n " per ticked line and " ".
// ESC ends the program (through Leave in mode 1, directly in mode 2).
DosString<255> ChoiceList(Console& console, std::uint8_t count, std::uint8_t limit, ListMode mode);
