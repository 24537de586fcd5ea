#pragma once
// The small screen routines every part of the dialogue uses: the exit
// routine, the status frame, the typewriter, the Enter/ESC pause, the code
// display, option lines, the error tone and the hardware cursor.

#include <string_view>

#include "console/console.h"

// The maker's mark: 16 characters, in the status strip, the title strip and
// the result file's closing line.
inline constexpr std::string_view kMakerMark = "Pundarvell team ";
static_assert(kMakerMark.size() == 16);

// Leave's clear: 1 clears the screen first (ESC at a pause or in the first
// list), 2 writes the banner over what stands (the end of a run).
enum class LeaveClear { kClearScreen = 1, kKeepScreen = 2 };
// Resets window and colours, clears the screen when clear is kClearScreen,
// writes the exit banner on the top row and ends the program with exit
// code 0.
[[noreturn]] void Leave(Console& console, LeaveClear clear);
// Each character flashes light cyan, then settles in cyan: 160 ms apiece.
void TypeOut(Console& console, std::string_view text, int row);
// Types the Enter/ESC prompt; returns on Enter, leaves on ESC.
void WaitEnter(Console& console);
// Status strip (row 25) and key-help line (row 24); leaves the working
// window (rows 1 to 24) current.
void StatusBar(Console& console, std::string_view name);
// The text, " (", the code, ") " and a line end at the cursor.
void ShowOption(Console& console, std::string_view text, std::string_view code);
// The label on row 18 and the text on code row `row` (screen row 18 + row).
void ShowCode(Console& console, std::string_view text, int row);
// 100 Hz for one second, blocking.
void Beep(Console& console);
void HideCursor(Console& console);
void RestoreCursor(Console& console);
