#include "vt/row_looks.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Cells = std::array<Cell, TextScreen::kColumns * TextScreen::kRows>;

Cell& At(Cells& cells, int column, int row) {
    return cells[static_cast<std::size_t>((row - 1) * TextScreen::kColumns + column - 1)];
}

void Put(Cells& cells, int row, const char* text, std::uint8_t attribute) {
    for (int column = 1; *text != '\0'; ++column, ++text) {
        At(cells, column, row) = Cell{static_cast<std::uint8_t>(*text), attribute};
    }
}

// Rows look the same exactly when every cell shows the same: a blank's
// character and foreground never show, its background and every glyph do,
// and a cell the terminal erased in its own colours matches nothing.
TEST(RowLooks, RowsLookTheSameExactlyWhenEveryCellShowsTheSame) {
    // Row 3 of the front shows `text` from column 1 in `attribute`, and
    // `ninth` at column 9, past the text.
    struct Case {
        const char* name;
        const char* text;
        std::uint8_t attribute;
        Cell ninth;
        bool same;
    };
    const Case cases[] = {
        {"the very cells", "Yes", 0x1E, Cell{' ', 0x10}, true},
        {"a blank in another foreground", "Yes", 0x1E, Cell{' ', 0x1C}, true},
        {"a NUL blank for a space", "Yes", 0x1E, Cell{0, 0x10}, true},
        {"another glyph", "No", 0x1E, Cell{' ', 0x10}, false},
        {"a glyph's other foreground", "Yes", 0x1F, Cell{' ', 0x10}, false},
        {"a blank's other background", "Yes", 0x1E, Cell{' ', 0x27}, false},
        {"a cell of unknown look", "Yes", 0x1E, Cell{' ', 0x10 | kUnknownLook}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cells screen{};
        screen.fill(Cell{' ', 0x10});
        Put(screen, 3, "Yes", 0x1E);
        Cells front = screen;
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            At(front, column, 3) = Cell{' ', 0x10};
        }
        Put(front, 3, c.text, c.attribute);
        At(front, 9, 3) = c.ninth;
        RowLooks looks;
        looks.Number(front.data(), screen.data());
        EXPECT_EQ(looks.Same(3, 3), c.same);
        EXPECT_TRUE(looks.Same(2, 2));
        EXPECT_FALSE(looks.Same(2, 3));
    }
}

// The front's rows follow an insert and a delete of lines as the terminal
// moves them, blank rows in black filling in; the screen's stay.
TEST(RowLooks, FrontRowsFollowInsertsAndDeletes) {
    Cells screen{};
    Put(screen, 5, "one", 0x07);
    Put(screen, 6, "two", 0x07);
    Cells front{};
    Put(front, 3, "one", 0x07);
    Put(front, 4, "two", 0x07);
    Put(front, 25, "footer", 0x70);
    RowLooks looks;
    looks.Number(front.data(), screen.data());
    EXPECT_TRUE(looks.Same(3, 5));
    EXPECT_FALSE(looks.Same(5, 5));

    looks.Shift(2, 2);  // an insert of two lines at row 2
    EXPECT_TRUE(looks.Same(5, 5));
    EXPECT_TRUE(looks.Same(6, 6));
    EXPECT_TRUE(looks.Same(2, 1)) << "an inserted row is blank in black";
    EXPECT_TRUE(looks.Same(25, 1)) << "the footer went below the screen";

    looks.Shift(5, -3);  // a delete of three lines at row 5
    EXPECT_TRUE(looks.Same(3, 3));
    EXPECT_FALSE(looks.Same(5, 5));
    EXPECT_TRUE(looks.Same(25, 1));
}

}  // namespace
