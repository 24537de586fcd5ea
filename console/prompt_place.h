#pragma once
// Where the shell's prompt starts once the program has handed the screen
// back: at the start of the row below the last one the screen uses, so the
// prompt overwrites nothing. When that last row is the window's bottom row,
// the prompt takes that row itself, erased first: a line feed there would
// scroll the top row, which holds the banner or the report, out of sight,
// while the bottom row holds at most the status strip. Every device that
// leaves its last screen standing asks here, a signal handler too: it
// neither allocates nor blocks.

#include <algorithm>

struct PromptPlace {
    int row;         // from 1
    bool erase_row;  // the row holds the screen's last line
};

// last_row: the last row in use, from 1 (0 when the screen shows nothing);
// window_rows: the rows of the terminal or console window.
constexpr PromptPlace PromptPlaceAfter(int last_row, int window_rows) {
    if (last_row >= window_rows) {
        return {std::max(last_row, 1), true};
    }
    return {last_row + 1, false};
}
