#pragma once
// Screens as readable text for assertions and failure messages.

#include <string>

#include "console/cp866.h"
#include "console/text_screen.h"

// One screen row as UTF-8, trailing blanks removed.
inline std::string RowUtf8(const TextScreen& screen, int row) {
    std::string text = screen.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return cp866::ToUtf8(text);
}

// The whole screen as 25 numbered lines, to print when a case fails.
inline std::string ScreenDump(const TextScreen& screen) {
    std::string dump = "\n";
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        dump += (row < 10 ? " " : "") + std::to_string(row) + "|" + RowUtf8(screen, row) + "\n";
    }
    return dump;
}

// The text of `length` cells from (column, row), as UTF-8.
inline std::string CellsUtf8(const TextScreen& screen, int column, int row, int length) {
    return cp866::ToUtf8(screen.RowText(row).substr(static_cast<std::size_t>(column - 1),
                                                    static_cast<std::size_t>(length)));
}
