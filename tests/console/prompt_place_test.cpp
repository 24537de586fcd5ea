#include "console/prompt_place.h"

#include <gtest/gtest.h>

namespace {

TEST(PromptPlace, BelowTheLastRowOrOnTheBottomRowErased) {
    struct Case {
        int last_row;
        int window_rows;
        int row;
        bool erase_row;
    };
    const Case cases[] = {
        {0, 25, 1, false},    // nothing shown: the top row
        {3, 25, 4, false},    // the exit banner and two lines
        {24, 25, 25, false},  // the row above the bottom one
        {25, 25, 25, true},   // the status strip: its row, erased
        {25, 50, 26, false},  // a taller window keeps the screen whole
        {3, 3, 3, true},      // the size notice filling a small window
        {25, 24, 25, true},   // a window that shrank: the terminal clamps the row
        {0, 0, 1, true},      // a terminal that tells no size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "last row " << c.last_row << " of " << c.window_rows);
        const PromptPlace place = PromptPlaceAfter(c.last_row, c.window_rows);
        EXPECT_EQ(place.row, c.row);
        EXPECT_EQ(place.erase_row, c.erase_row);
    }
}

}  // namespace
