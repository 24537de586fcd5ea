/*
 * Scans each row backwards for its last visible cell, then translates the cells up to it through
 * the charset's glyph table.
 */
#include "terminal/plain_rows.h"

#include "console/used_cells.h"

std::string PlainRows(const TextScreen& screen, const TerminalCharset& charset) {
    std::string out;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        int last = TextScreen::kColumns;
        while (last >= 1 && !ShowsGlyph(screen.At(last, row))) {
            --last;
        }
        // Blank rows leave no empty line, even between rows of text.
        if (last == 0) {
            continue;
        }
        for (int column = 1; column <= last; ++column) {
            out += charset.glyphs[screen.At(column, row).character];
        }
        out += "\r\n";
    }
    return out;
}
