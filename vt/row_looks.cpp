#include "vt/row_looks.h"

#include <cstring>

#include "console/used_cells.h"

namespace {

bool SameCells(const Cell* one, const Cell* other) {
    return std::memcmp(one, other, RowLooks::kColumns * sizeof(Cell)) == 0;
}

}  // namespace

// Rows that hold the very same cells need no look of their own: most front
// rows hold the screen's row's, and blank rows come in runs.
void RowLooks::Number(const Cell* front, const Cell* screen) {
    count_ = 0;
    blank_ = -1;
    for (int row = 1; row <= kRows; ++row) {
        const std::size_t offset = static_cast<std::size_t>((row - 1) * kColumns);
        const Cell* front_row = front + offset;
        const Cell* screen_row = screen + offset;
        const auto at = static_cast<std::size_t>(row);
        screen_[at] = row > 1 && SameCells(screen_row, screen_row - kColumns)
                          ? screen_[at - 1]
                          : NumberOf(LookOf(screen_row));
        if (SameCells(front_row, screen_row)) {
            front_[at] = screen_[at];
        } else if (row > 1 && SameCells(front_row, front_row - kColumns)) {
            front_[at] = front_[at - 1];
        } else {
            front_[at] = NumberOf(LookOf(front_row));
        }
    }
}

void RowLooks::Shift(int row, int shift) {
    if (blank_ < 0) {
        Look blank;
        blank.fill(Cell{' ', 0x07});
        blank_ = NumberOf(LookOf(blank.data()));
    }
    const std::array<std::uint8_t, kRows + 1> before = front_;
    for (int to = row; to <= kRows; ++to) {
        const int from = to - shift;
        front_[static_cast<std::size_t>(to)] = from >= row && from <= kRows
                                                   ? before[static_cast<std::size_t>(from)]
                                                   : static_cast<std::uint8_t>(blank_);
    }
}

// A blank as a space in its background alone (neither its character nor
// its foreground shows), any other cell as it is: a cell of unknown look
// keeps the bit that no screen cell has. Rows look the same exactly when
// their looks are equal.
RowLooks::Look RowLooks::LookOf(const Cell* cells) {
    Look look;
    for (std::size_t column = 0; column < look.size(); ++column) {
        const Cell& cell = cells[column];
        const bool blank = (cell.attribute & kUnknownLook) == 0 && !ShowsGlyph(cell);
        look[column] = blank ? Cell{' ', static_cast<std::uint8_t>(cell.Background() << 4)} : cell;
    }
    return look;
}

// FNV-1a over the look's words: enough to tell most rows apart at once.
std::uint64_t RowLooks::HashOf(const Look& look) {
    static_assert(sizeof(Look) % sizeof(std::uint64_t) == 0);
    std::uint64_t hash = 14695981039346656037u;
    for (std::size_t at = 0; at < sizeof(Look); at += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, reinterpret_cast<const char*>(look.data()) + at, sizeof word);
        hash = (hash ^ word) * 1099511628211u;
    }
    return hash;
}

std::uint8_t RowLooks::NumberOf(const Look& look) {
    const std::uint64_t hash = HashOf(look);
    for (std::size_t number = 0; number < count_; ++number) {
        if (hashes_[number] == hash &&
            std::memcmp(looks_[number].data(), look.data(), sizeof look) == 0) {
            return static_cast<std::uint8_t>(number);
        }
    }
    looks_[count_] = look;
    hashes_[count_] = hash;
    return static_cast<std::uint8_t>(count_++);
}
