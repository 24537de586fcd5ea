/*
 * Turns the screen into console cells, compares them with front_, the copy of the last write, and
 * sends one rectangle covering the differences. That copy counts only while front_known_ holds, so
 * a failed write or Invalidate() makes the next Draw send the whole grid. The cursor is placed
 * afterwards, even when no cell changed.
 */
#include "windows/cell_writer.h"

#include <algorithm>

#include "console/cp866.h"

namespace {

// A DOS attribute byte is the Windows console's: blue 1, green 2, red 4,
// bright 8, the background in the high nibble.
CHAR_INFO CellInfo(const Cell& cell) {
    CHAR_INFO info{};
    info.Char.UnicodeChar = static_cast<WCHAR>(cp866::kGlyphs[cell.character]);
    // Foreground 7 on background 1 gives 0x17.
    info.Attributes = static_cast<WORD>(cell.Foreground() | (cell.Background() << 4));
    return info;
}

bool SameInfo(const CHAR_INFO& a, const CHAR_INFO& b) {
    return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

}  // namespace

bool CellWriter::Draw(const TextScreen& screen, COORD origin) {
    constexpr int kColumns = TextScreen::kColumns;
    std::array<CHAR_INFO, kCells> wanted{};
    // The bounds start inverted, so right stays -1 when nothing differs. Changes at column 3, row
    // 2 and column 10, row 5 give 3..10 by 2..5, unchanged cells between them included.
    int left = kColumns, right = -1, top = TextScreen::kRows, bottom = -1;
    for (int row = 0; row < TextScreen::kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const std::size_t at = static_cast<std::size_t>(row * kColumns + column);
            wanted[at] = CellInfo(screen.At(column + 1, row + 1));
            if (!front_known_ || !SameInfo(front_[at], wanted[at])) {
                left = std::min(left, column);
                right = std::max(right, column);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        }
    }
    bool written = true;
    if (right >= 0) {
        SMALL_RECT region{static_cast<SHORT>(origin.X + left), static_cast<SHORT>(origin.Y + top),
                          static_cast<SHORT>(origin.X + right),
                          static_cast<SHORT>(origin.Y + bottom)};
        written = WriteConsoleOutputW(
            output_, wanted.data(), COORD{static_cast<SHORT>(kColumns), TextScreen::kRows},
            COORD{static_cast<SHORT>(left), static_cast<SHORT>(top)}, &region);
        front_ = wanted;
        front_known_ = written;
    }
    // The screen counts its cursor from 1, so column 1 lands on origin.X itself.
    const COORD cursor{static_cast<SHORT>(origin.X + screen.ScreenColumn() - 1),
                       static_cast<SHORT>(origin.Y + screen.ScreenRow() - 1)};
    return SetConsoleCursorPosition(output_, cursor) && written;
}
