// Reading a pane's capture back into DOS cells, and the comparison with the
// program's own screen that the real-terminal tests rest on.

#include <gtest/gtest.h>

#include "console/cp866.h"
#include "support/screen_capture.h"

namespace {

// A capture, the one cell of it to look at, and what that cell must hold, with the colours in DOS
// numbers.
struct ParseCase {
    const char* name;
    std::string capture;
    int column;
    int row;
    char32_t glyph;
    int foreground;
    int background;
};

TEST(ShownScreenParse, ReadsDosColoursFromEitherKindOfTerminal) {
    // Each row exercises one rule of the parser. In the palette row, index 14 is ANSI 6 and
    // bright, so DOS 3 + 8 = 11, and background index 4 is DOS 1. In the Cyrillic row the "!"
    // stands in column 3 although three bytes come before its colour code.
    const ParseCase cases[] = {
        {"plain", "ab", 2, 1, U'b', 7, 0},
        {"ANSI blue is DOS 1", "\x1b[34mX", 1, 1, U'X', 1, 0},
        {"ANSI red is DOS 4", "\x1b[31mX", 1, 1, U'X', 4, 0},
        {"ANSI yellow is DOS brown", "\x1b[33mX", 1, 1, U'X', 6, 0},
        {"16 colours: bright red", "\x1b[91mX", 1, 1, U'X', 12, 0},
        {"8 colours: bold red", "\x1b[1m\x1b[31mX", 1, 1, U'X', 12, 0},
        {"bold ends", "\x1b[1;31mX\x1b[22mY", 2, 1, U'Y', 4, 0},
        {"background cyan", "\x1b[46m ", 1, 1, U' ', 7, 3},
        {"rendition carries to the next row", "\x1b[36;44mA\n\nB", 1, 3, U'B', 3, 1},
        {"reset", "\x1b[1;36;44mA\x1b[0mB", 2, 1, U'B', 7, 0},
        {"Cyrillic counts one cell", "Пp\x1b[92m!", 3, 1, U'!', 10, 0},
        {"256-colour index", "\x1b[38;5;14;48;5;4mX", 1, 1, U'X', 11, 1},
        {"left out is blank", "x", 5, 4, U' ', 7, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ShownCell cell = ShownScreen::Parse(c.capture).At(c.column, c.row);
        EXPECT_EQ(cell.glyph, c.glyph);
        EXPECT_EQ(cell.foreground, c.foreground);
        EXPECT_EQ(cell.background, c.background);
    }
}

// Codes 37 and 40 give the same DOS numbers as the defaults, 7 on 0, so the flag alone tells "b"
// from its neighbours. Codes 39 and 49 bring the defaults back for "c".
TEST(ShownScreenParse, TellsTheTerminalsDefaultColoursFromSetOnes) {
    const ShownScreen shown = ShownScreen::Parse("a\x1b[37;40mb\x1b[39;49mc");
    EXPECT_TRUE(shown.At(1, 1).default_colours);
    EXPECT_FALSE(shown.At(2, 1).default_colours);
    EXPECT_TRUE(shown.At(3, 1).default_colours);
}

// A screen as the capture of a terminal that shows it faithfully.
std::string CaptureOf(const TextScreen& screen) {
    std::string capture;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            const Cell& cell = screen.At(column, row);
            // The way back from DOS to ANSI. The mapping just swaps 1 with 4 and 3 with 6, so the
            // same table serves both directions. DOS 11 has low bits 3, which is ANSI 6, and its
            // bright bit adds 60: 30 + 6 + 60 = 96.
            const int ansi[] = {0, 4, 2, 6, 1, 5, 3, 7};
            capture += "\x1b[" +
                       std::to_string(30 + ansi[cell.Foreground() & 7] +
                                      (cell.Foreground() >= 8 ? 60 : 0)) +
                       ";" + std::to_string(40 + ansi[cell.Background()]) + "m";
            cp866::AppendUtf8(capture, cp866::kGlyphs[cell.character]);
        }
        capture += "\n";
    }
    return capture;
}

// One cell written over in a copy of the screen, and whether the comparison has to notice.
struct DifferenceCase {
    const char* name;
    int column;  // of the cell written over, on row 1
    int foreground;
    int background;
    std::string_view character;
    bool differs;
};

TEST(ScreenDifferences, SeeGlyphsBackgroundsAndVisibleForegrounds) {
    TextScreen own;
    own.SetForeground(11);
    own.Write("Title (t)"_cp866);
    // The untouched screen has to match first, or a difference below could not be put down to the
    // changed cell. The cursor is left out because Parse does not fill it in.
    EXPECT_EQ(Differences(own, ShownScreen::Parse(CaptureOf(own)), TextScreen::kRows, false), "");

    // Column 8 is the "t" in brackets, column 1 the "T", and column 20 a blank past the text. The
    // second case goes from 11 to 3, so the bright bit alone must be enough to count.
    const DifferenceCase cases[] = {
        {"another glyph", 8, 11, 0, "x", true},
        {"another foreground", 1, 3, 0, "T", true},
        {"another background", 1, 11, 1, "T", true},
        {"a blank's foreground", 20, 5, 0, " ", false},
        {"a blank's background", 20, 7, 4, " ", true},
    };
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps the changes from adding up.
        TextScreen other = own;
        other.MoveCursor(c.column, 1);
        other.SetForeground(c.foreground);
        other.SetBackground(c.background);
        other.Write(c.character);
        // Back to where the nine characters of the title left the cursor.
        other.MoveCursor(10, 1);
        const std::string differences =
            Differences(own, ShownScreen::Parse(CaptureOf(other)), TextScreen::kRows, false);
        EXPECT_EQ(differences.empty(), !c.differs) << differences;
    }
}

TEST(ScreenDifferences, SeeTheCursor) {
    TextScreen own;
    own.Write("ab"_cp866);
    ShownScreen shown = ShownScreen::Parse(CaptureOf(own));
    // Two letters leave the program's cursor in column 3 of row 1. The capture carries no cursor,
    // so the matching place is set by hand.
    shown.cursor_column = 3;
    shown.cursor_row = 1;
    shown.cursor_visible = true;
    EXPECT_EQ(Differences(own, shown), "");
    shown.cursor_column = 2;
    EXPECT_NE(Differences(own, shown), "");
    // The column is put right again, so that visibility alone accounts for the last difference.
    shown.cursor_column = 3;
    shown.cursor_visible = false;
    EXPECT_NE(Differences(own, shown), "");
}

}  // namespace
