#pragma once
// The part of a character cell a DOS cursor shape lights, counted in the
// eight scan lines of the cell its start and end lines number. Devices that
// can show a cursor's height take it from here; those that offer only a few
// cursor styles take the nearest one.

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

// A shape lighting at most the lower half of the cell is an underline (the
// BIOS's default of lines 6 and 7), more is a block.
enum class CursorStyle { kHidden, kUnderline, kBlock };

constexpr CursorStyle CursorStyleOf(const CursorShape& shape) {
    if (shape.hidden) {
        return CursorStyle::kHidden;
    }
    return CursorLitLines(shape) <= kCursorCellLines / 2 ? CursorStyle::kUnderline
                                                         : CursorStyle::kBlock;
}
static_assert(CursorStyleOf({6, 7, false}) == CursorStyle::kUnderline &&
              CursorStyleOf({16, 14, false}) == CursorStyle::kBlock &&
              CursorStyleOf({4, 7, false}) == CursorStyle::kUnderline &&
              CursorStyleOf({32, 0, true}) == CursorStyle::kHidden);
