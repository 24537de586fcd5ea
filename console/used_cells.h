#pragma once
// Which cells show something: every device and writer that asks where the
// screen's text ends (to leave the cursor below it, to print its rows) asks
// here, so that they agree on what a blank is.

#include "console/cp866.h"
#include "console/text_screen.h"

// A glyph other than a blank: code page 866's space and the characters that
// show as one (0 among them) are blanks.
inline bool ShowsGlyph(const Cell& cell) {
    return cp866::kGlyphs[cell.character] != U' ';
}

// A glyph, or a background other than black.
inline bool ShowsAnything(const Cell& cell) {
    return ShowsGlyph(cell) || cell.Background() != 0;
}

// The lowest row (from 1) for which used(column, row) holds in some column;
// 0 when it holds nowhere.
template <typename Used>
int LastRowWhere(Used used) {
    for (int row = TextScreen::kRows; row >= 1; --row) {
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            if (used(column, row)) {
                return row;
            }
        }
    }
    return 0;
}

// The lowest row that shows anything; 0 for a blank screen.
inline int LastUsedRow(const TextScreen& screen) {
    return LastRowWhere([&](int column, int row) { return ShowsAnything(screen.At(column, row)); });
}
