#pragma once
// The console without VT sequences (before Windows 10): the screen's cells
// written straight into the console's buffer with WriteConsoleOutputW, the
// smallest rectangle that holds every changed cell, once per show.

#include <windows.h>

#include <array>

#include "console/text_screen.h"

class CellWriter {
public:
    explicit CellWriter(HANDLE output) : output_(output) {}

    // Mirrors the screen at the window's top-left (origin in buffer
    // coordinates) and places the cursor; false when the console refuses.
    bool Draw(const TextScreen& screen, COORD origin);
    // The console's content is unknown: the next draw writes every cell.
    void Invalidate() { front_known_ = false; }

private:
    static constexpr int kCells = TextScreen::kColumns * TextScreen::kRows;

    HANDLE output_;
    bool front_known_ = false;
    std::array<CHAR_INFO, kCells> front_{};
};
