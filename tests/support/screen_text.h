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

// The 25 rows as numbered lines, to print when a case fails; row_text(row)
// gives a row's text.
template <typename RowText>
std::string NumberedRows(RowText row_text) {
    std::string dump = "\n";
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        dump.append(row < 10 ? " " : "").append(std::to_string(row)).append("|");
        dump.append(row_text(row)).append("\n");
    }
    return dump;
}

// The whole screen as 25 numbered lines, to print when a case fails.
inline std::string ScreenDump(const TextScreen& screen) {
    return NumberedRows([&](int row) { return RowUtf8(screen, row); });
}

// The text of `length` cells from (column, row), as UTF-8.
inline std::string CellsUtf8(const TextScreen& screen, int column, int row, int length) {
    return cp866::ToUtf8(screen.RowText(row).substr(static_cast<std::size_t>(column - 1),
                                                    static_cast<std::size_t>(length)));
}
