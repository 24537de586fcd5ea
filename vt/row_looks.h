#pragma once
// Which rows look the same on the terminal, of the front buffer and of the
// screen to show: the question the writer's row-move search asks of every
// pair of rows a move could bring together, several times per show. Each
// row's look is worked out and numbered once, equal looks by equal numbers,
// and the front's numbers follow the rows as moves shift them, so that each
// question is one comparison.

#include <array>
#include <cstdint>

#include "console/text_screen.h"

// A front cell whose look is unknown: the terminal erased it in its own
// default colours. No TextScreen cell has this attribute bit.
inline constexpr std::uint8_t kUnknownLook = 0x80;

class RowLooks {
public:
    static constexpr int kColumns = TextScreen::kColumns;
    static constexpr int kRows = TextScreen::kRows;

    // Numbers the rows' looks anew: both of kRows rows of kColumns cells,
    // row after row.
    void Number(const Cell* front, const Cell* screen);

    bool Same(int front_row, int row) const {
        return front_[static_cast<std::size_t>(front_row)] ==
               screen_[static_cast<std::size_t>(row)];
    }

    // The front rows from `row` down shown `shift` rows lower (above 0) or
    // higher by an insert or a delete of lines, blank rows in black filling
    // in behind them.
    void Shift(int row, int shift);

private:
    using Look = std::array<Cell, kColumns>;
    static Look LookOf(const Cell* cells);
    static std::uint64_t HashOf(const Look& look);
    std::uint8_t NumberOf(const Look& look);

    // Per row from 1: the number of its look.
    std::array<std::uint8_t, kRows + 1> front_{};
    std::array<std::uint8_t, kRows + 1> screen_{};
    // The distinct looks met so far, by number, each with its hash. Kept
    // from show to show only to spare setting them up each time.
    std::array<Look, 2 * kRows + 1> looks_{};
    std::array<std::uint64_t, 2 * kRows + 1> hashes_{};
    std::size_t count_ = 0;
    int blank_ = -1;  // the number of a blank row in black, once asked for
};
