#include "vt/row_looks.h"

#include <cstring>

#include "console/cp866.h"

namespace {

// The bytes whose glyph is a blank, told by arithmetic rather than by the
// glyph table, so that a whole row's look can be worked out several cells
// at a time.
constexpr bool BlankCharacter(std::uint8_t character) {
    return character == 0x00 || character == ' ';
}

constexpr bool AgreesWithTheGlyphs() {
    for (int character = 0; character < 256; ++character) {
        const bool blank = cp866::kGlyphs[static_cast<std::size_t>(character)] == U' ';
        if (blank != BlankCharacter(static_cast<std::uint8_t>(character))) {
            return false;
        }
    }
    return true;
}
static_assert(AgreesWithTheGlyphs(), "a blank is a byte whose glyph is a space");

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
// their looks are equal. The characters and the attributes are taken apart
// for the work, so that the compiler can do it on many cells at once.
RowLooks::Look RowLooks::LookOf(const Cell* cells) {
    std::array<std::uint8_t, kColumns> characters;
    std::array<std::uint8_t, kColumns> attributes;
    for (std::size_t column = 0; column < kColumns; ++column) {
        characters[column] = cells[column].character;
        attributes[column] = cells[column].attribute;
    }
    constexpr std::uint8_t kBackground = 0x70;
    for (std::size_t column = 0; column < kColumns; ++column) {
        const bool blank =
            (attributes[column] & kUnknownLook) == 0 && BlankCharacter(characters[column]);
        characters[column] = blank ? ' ' : characters[column];
        attributes[column] = blank ? static_cast<std::uint8_t>(attributes[column] & kBackground)
                                   : attributes[column];
    }
    Look look;
    for (std::size_t column = 0; column < kColumns; ++column) {
        look[column] = Cell{characters[column], attributes[column]};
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
