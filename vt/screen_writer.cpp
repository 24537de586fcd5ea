#include "vt/screen_writer.h"

#include "console/cp866.h"

namespace {

// A front cell whose look is unknown: the terminal erased it in its own
// default colours. No TextScreen cell has this attribute bit.
constexpr std::uint8_t kUnknownLook = 0x80;

bool IsBlank(const Cell& cell) {
    return cp866::kGlyphs[cell.character] == U' ';
}

std::string Sequence(int count, char final) {
    std::string out = "\x1b[";
    if (count != 1) {
        out += std::to_string(count);
    }
    out += final;
    return out;
}

std::string CursorPosition(int column, int row) {
    std::string out = "\x1b[";
    if (row != 1 || column != 1) {
        out += std::to_string(row);
    }
    if (column != 1) {
        out += ';';
        out += std::to_string(column);
    }
    out += 'H';
    return out;
}

// ESC M (reverse index) goes up one row; it would scroll only on the top
// row, which a move up never starts from.
std::string VerticalMove(int rows) {
    if (rows == 0) {
        return {};
    }
    if (rows == -1) {
        return "\x1bM";
    }
    return rows < 0 ? Sequence(-rows, 'A') : Sequence(rows, 'B');
}

void KeepShorter(std::string& best, std::string candidate) {
    if (candidate.size() < best.size()) {
        best = std::move(candidate);
    }
}

}  // namespace

std::string ScreenWriter::Render(const TextScreen& screen) {
    std::string out;
    if (!front_known_) {
        ClearTerminal(out);
    }
    const bool visible = !screen.Shape().hidden;
    // Hidden first and shown last, so the cursor never flits over the update.
    if (!visible && cursor_visible_ != false) {
        out += "\x1b[?25l";
        cursor_visible_ = false;
    }
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& wanted = screen.At(column, row);
            if (LooksSame(Front(column, row), wanted)) {
                continue;
            }
            MoveTo(out, column, row, screen);
            DrawCell(out, wanted, column);
        }
    }
    MoveTo(out, screen.ScreenColumn(), screen.ScreenRow(), screen);
    if (visible && cursor_visible_ != true) {
        out += "\x1b[?25h";
        cursor_visible_ = true;
    }
    return out;
}

int ScreenWriter::LastUsedRow() const {
    for (int row = kRows; row >= 1; --row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = Front(column, row);
            if ((cell.attribute & kUnknownLook) == 0 &&
                (!IsBlank(cell) || cell.Background() != 0)) {
                return row;
            }
        }
    }
    return 0;
}

// Where the terminal erases in the current background, one erase in black
// paints the screen's blank cells; elsewhere every cell is drawn.
void ScreenWriter::ClearTerminal(std::string& out) {
    AppendPenReset(out, pen_);
    out += "\x1b[H\x1b[2J";
    const Cell erased = capabilities_.erases_in_background ? Cell{} : Cell{' ', kUnknownLook};
    front_.fill(erased);
    cursor_column_ = 1;
    cursor_row_ = 1;
    cursor_visible_.reset();
    front_known_ = true;
}

void ScreenWriter::DrawCell(std::string& out, const Cell& cell, int column) {
    AppendPenChange(out, pen_, IsBlank(cell) ? -1 : cell.Foreground(), cell.Background(),
                    capabilities_.colours);
    out += glyphs_[cell.character];
    Front(column, cursor_row_) = cell;
    // With autowrap off the cursor stays on the last column, but terminals
    // differ in whether a later move counts from there: take it as unknown.
    cursor_column_ = column < kColumns ? column + 1 : 0;
}

void ScreenWriter::MoveTo(std::string& out, int column, int row, const TextScreen& screen) {
    if (column == cursor_column_ && row == cursor_row_) {
        return;
    }
    std::string best = CursorPosition(column, row);
    if (cursor_row_ != 0) {
        KeepShorter(best, VerticalMove(row - cursor_row_) + HorizontalMove(column, row, screen));
    }
    // CR LF lands on column 1 of the next row whether or not the terminal
    // adds a CR to a LF itself; the terminal has at least 25 rows, so this
    // line feed never scrolls.
    if (cursor_row_ != 0 && row == cursor_row_ + 1) {
        KeepShorter(best, std::string("\r\n").append(RightMove(1, column, row, screen)));
    }
    out += best;
    cursor_column_ = column;
    cursor_row_ = row;
}

// The moves along a row from the cursor's column (if known) to the given one.
std::string ScreenWriter::HorizontalMove(int column, int row, const TextScreen& screen) const {
    std::string best = Sequence(column, 'G');
    KeepShorter(best, std::string("\r").append(RightMove(1, column, row, screen)));
    if (cursor_column_ == 0) {
        return best;
    }
    if (column < cursor_column_) {
        KeepShorter(best, std::string(static_cast<std::size_t>(cursor_column_ - column), '\b'));
        KeepShorter(best, Sequence(cursor_column_ - column, 'D'));
    } else {
        KeepShorter(best, RightMove(cursor_column_, column, row, screen));
    }
    return best;
}

// Right from one column to another: a relative move, or writing the cells
// in between again when they need no change of rendition and cost less.
std::string ScreenWriter::RightMove(int from, int to, int row, const TextScreen& screen) const {
    if (from == to) {
        return {};
    }
    std::string move = Sequence(to - from, 'C');
    std::string rewrite;
    for (int column = from; column < to && rewrite.size() < move.size(); ++column) {
        const Cell& cell = screen.At(column, row);
        if (!LooksSame(Front(column, row), cell) || !PenDraws(cell)) {
            return move;
        }
        rewrite += glyphs_[cell.character];
    }
    return rewrite.size() < move.size() ? rewrite : move;
}

bool ScreenWriter::LooksSame(const Cell& shown, const Cell& wanted) const {
    if ((shown.attribute & kUnknownLook) != 0) {
        return false;
    }
    return shown == wanted ||
           (IsBlank(shown) && IsBlank(wanted) && shown.Background() == wanted.Background());
}

// Whether writing the cell with the current rendition shows it as it is.
bool ScreenWriter::PenDraws(const Cell& cell) const {
    return pen_.background == cell.Background() &&
           (IsBlank(cell) || pen_.foreground == cell.Foreground());
}
