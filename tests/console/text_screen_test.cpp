/*
 * Checks cursor movement, control characters, windows, scrolling and colours on a TextScreen held
 * in memory. Rows and cells are read back by their place on the whole screen, while the cursor is
 * reported relative to the current window, so expected numbers of the two kinds differ once a
 * window is set.
 */
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/screen_text.h"

namespace {

struct WriteCase {
    const char* name;
    std::function<void(TextScreen&)> act;
    int row;
    std::string expected_row;  // trailing blanks trimmed
    int cursor_column;         // window-relative, after the act
    int cursor_row;
};

TEST(TextScreen, WritesFollowTheConsoleRules) {
    const WriteCase cases[] = {
        {"plain text", [](TextScreen& s) { s.Write("abc"); }, 1, "abc", 4, 1},
        {"CR returns to the left edge", [](TextScreen& s) { s.Write("abc\rX"); }, 1, "Xbc", 2, 1},
        {"LF goes down keeping the column", [](TextScreen& s) { s.Write("ab\ncd"); }, 2, "  cd", 5,
         2},
        {"BS moves left, never past the edge", [](TextScreen& s) { s.Write("\bab\b\b\bX"); }, 1,
         "Xb", 2, 1},
        {"BEL writes nothing", [](TextScreen& s) { s.Write("a\ab"); }, 1, "ab", 3, 1},
        {"wrap at the window's right edge",
         [](TextScreen& s) {
             // The window is four columns wide, so "abcd" fills its first row and "ef" goes to
             // screen row 4 from column 5. The cursor then stands at column 3, row 2 of the
             // window.
             s.SetWindow(5, 3, 8, 6);
             s.Write("abcdef");
         },
         4, "    ef", 3, 2},
        {"a move outside the window is ignored",
         [](TextScreen& s) {
             s.SetWindow(5, 3, 8, 6);
             // Only this move is inside the 4x4 window; the next two are one column and one row
             // too far. The "x" therefore lands at screen column 6, row 4.
             s.MoveCursor(2, 2);
             s.MoveCursor(5, 1);
             s.MoveCursor(1, 5);
             s.Write("x");
         },
         4, "     x", 3, 2},
        {"an invalid window changes nothing",
         [](TextScreen& s) {
             s.SetWindow(3, 3, 10, 10);
             s.MoveCursor(2, 2);
             // Each of these three windows breaks one limit: a bottom row of 26, a left edge
             // beyond the right one, and a left edge of 0. The "q" shows that both the old window
             // and the cursor survive.
             s.SetWindow(1, 1, 80, 26);
             s.SetWindow(5, 1, 4, 2);
             s.SetWindow(0, 1, 4, 2);
             s.Write("q");
         },
         4, "   q", 3, 2},
        {"writing column 80 of row 25 scrolls the whole screen",
         [](TextScreen& s) {
             s.Write("top");
             s.MoveCursor(80, 25);
             // Filling the last cell wraps at once, so the "z" has already moved up to row 24 when
             // it is looked for.
             s.Write("z");
         },
         24, std::string(79, ' ').append("z"), 1, 25},
    };
    for (const WriteCase& c : cases) {
        TextScreen screen;
        c.act(screen);
        EXPECT_EQ(RowUtf8(screen, c.row), c.expected_row) << c.name << ScreenDump(screen);
        EXPECT_EQ(screen.CursorColumn(), c.cursor_column) << c.name;
        EXPECT_EQ(screen.CursorRow(), c.cursor_row) << c.name;
    }
}

TEST(TextScreen, LineFeedOnLastRowScrollsOnlyTheWindowWithNewRowInCurrentColours) {
    TextScreen screen;
    screen.Write("outside above");
    screen.MoveCursor(1, 6);
    screen.Write("outside below");
    screen.SetWindow(1, 2, 10, 4);
    // Fills all three rows of the window without scrolling, so that the line feed below is what
    // pushes "one" out.
    screen.Write("one\r\ntwo\r\nthree");
    // The colours change only after the text is written, so a cell showing them can only come from
    // the scroll.
    screen.SetBackground(11);
    screen.SetForeground(14);
    screen.Write("\r\n");
    EXPECT_EQ(RowUtf8(screen, 1), "outside above");
    EXPECT_EQ(RowUtf8(screen, 2), "two");
    EXPECT_EQ(RowUtf8(screen, 3), "three");
    EXPECT_EQ(RowUtf8(screen, 4), "");
    EXPECT_EQ(RowUtf8(screen, 6), "outside below");
    EXPECT_EQ(screen.At(1, 4).Background(), 3) << "background 11 shows as cyan";
    EXPECT_EQ(screen.At(11, 4).Background(), 0) << "the scroll stays inside the window";
    EXPECT_EQ(screen.At(1, 3).Foreground(), 7);
}

TEST(TextScreen, ClearWindowBlanksInCurrentColoursAndHomesTheCursor) {
    TextScreen screen;
    screen.Write("keep");
    screen.SetWindow(3, 2, 5, 3);
    screen.Write("abcdef");
    screen.SetBackground(4);
    screen.ClearWindow();
    EXPECT_EQ(RowUtf8(screen, 1), "keep");
    EXPECT_EQ(RowUtf8(screen, 2), "");
    EXPECT_EQ(screen.At(3, 2).Background(), 4);
    // Column 6 is the first one to the right of the window.
    EXPECT_EQ(screen.At(6, 2).Background(), 0);
    EXPECT_EQ(screen.CursorColumn(), 1);
    EXPECT_EQ(screen.CursorRow(), 1);
}

TEST(TextScreen, ResetRestoresStartUpState) {
    TextScreen screen;
    screen.SetWindow(2, 2, 3, 3);
    screen.SetForeground(12);
    // Two characters fill the window's row and wrap, so the cursor has moved as well as the
    // window, the colour and the text.
    screen.Write("xx");
    screen.Reset();
    EXPECT_EQ(screen, TextScreen());
}

}  // namespace
