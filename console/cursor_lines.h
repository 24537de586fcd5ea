#pragma once
// The part of a character cell a DOS cursor shape lights, counted in the
// eight scan lines of the cell its start and end lines number. Devices that
// can show a cursor's height take it from here.

#include "console/text_screen.h"

inline constexpr int kCursorCellLines = 8;

// Lines start to end; a start below the end, or past the cell, fills the
// cell. Says nothing of whether the cursor is hidden.
constexpr int CursorLitLines(const CursorShape& shape) {
    if (shape.start_line > shape.end_line || shape.start_line >= kCursorCellLines) {
        return kCursorCellLines;
    }
    const int end = shape.end_line < kCursorCellLines ? shape.end_line : kCursorCellLines - 1;
    return end - shape.start_line + 1;
}
static_assert(CursorLitLines({6, 7, false}) == 2 && CursorLitLines({16, 14, false}) == 8 &&
              CursorLitLines({0, 20, false}) == 8);
