#include "vt/screen_writer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "console/cursor_lines.h"
#include "console/used_cells.h"

namespace {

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

// Keeps the candidate made of the two parts where it is shorter; it is put
// together only then, as most candidates lose.
void KeepShorter(std::string& best, std::string_view first, std::string_view rest = {}) {
    if (first.size() + rest.size() < best.size()) {
        best.assign(first);
        best.append(rest);
    }
}

}  // namespace

std::string ScreenWriter::Render(const TextScreen& screen) {
    std::string out;
    const bool cleared = !front_known_;
    if (cleared) {
        ClearTerminal(out);
    }
    const bool visible = !screen.Shape().hidden;
    // Hidden first and shown last, so the cursor never flits over the update.
    if (!visible && cursor_visible_ != false) {
        out += "\x1b[?25l";
        cursor_visible_ = false;
    }
    std::array<int, kRows> changed{};
    std::size_t count = ChangedRows(changed, screen);
    // A cleared terminal has no rows to move.
    if (!cleared && MoveRows(out, screen, std::span(changed.data(), count))) {
        count = ChangedRows(changed, screen);
    }
    DrawRows(out, std::span(changed.data(), count), screen);
    // Every cell now looks as the screen's: keeping the screen's own cells (a
    // blank's foreground, the character of a blank) lets the next render
    // tell a row unchanged at a glance.
    std::memcpy(front_.data(), &screen.At(1, 1), sizeof front_);
    if (visible && capabilities_.cursor_styles) {
        SendCursorStyle(out, screen.Shape());
    }
    if (visible && cursor_visible_ != true) {
        out += "\x1b[?25h";
        cursor_visible_ = true;
    }
    return out;
}

// The rows the front shows otherwise than the screen, from the top.
std::size_t ScreenWriter::ChangedRows(std::array<int, kRows>& rows,
                                      const TextScreen& screen) const {
    std::size_t count = 0;
    for (int row = 1; row <= kRows; ++row) {
        if (!RowsMatch(row, row, screen)) {
            rows[count++] = row;
        }
    }
    return count;
}

int ScreenWriter::LastUsedRow() const {
    return LastRowWhere([&](int column, int row) {
        const Cell& cell = Front(column, row);
        return (cell.attribute & kUnknownLook) == 0 && ShowsAnything(cell);
    });
}

// Where the terminal erases in the current background, one erase in black
// paints the screen's blank cells; elsewhere every cell is drawn.
void ScreenWriter::ClearTerminal(std::string& out) {
    AppendPenReset(out, pen_, capabilities_.colours);
    out += "\x1b[2J";  // leaves the cursor where it was: the first move places it
    const Cell erased = capabilities_.erases_in_background ? Cell{} : Cell{' ', kUnknownLook};
    front_.fill(erased);
    cursor_column_ = 0;
    cursor_row_ = 0;
    cursor_visible_.reset();
    cursor_style_ = -1;
    front_known_ = true;
}

// Blinking as the VGA's cursor blinks: an underline (3) or a block (1). A
// hidden cursor keeps the style it had; the next shown one asks for its own.
void ScreenWriter::SendCursorStyle(std::string& out, const CursorShape& shape) {
    const int style = CursorStyleOf(shape) == CursorStyle::kBlock ? 1 : 3;
    if (style != cursor_style_) {
        out += "\x1b[" + std::to_string(style) + " q";
        cursor_style_ = style;
    }
}

// Rows whose content stands a few rows higher or lower than on the terminal
// (a list that grew or shrank above a fixed text) are moved there with a
// delete and an insert of lines, where that spares more than it costs; the
// rows it leaves blank are drawn as any other. Each row's cost and look are
// worked out once per show and kept up to date as moves are applied.
// Returns whether a move was made.
bool ScreenWriter::MoveRows(std::string& out, const TextScreen& screen,
                            std::span<const int> changed) {
    if (!capabilities_.insert_delete_lines || !capabilities_.erases_in_background ||
        !RowMoveCouldPay(changed.size())) {
        return false;
    }
    RowCosts cost{};
    int total = 0;
    for (const int row : changed) {
        cost[static_cast<std::size_t>(row)] = DrawCost(row, row, screen);
        total += cost[static_cast<std::size_t>(row)];
    }
    if (total <= kRowMoveCost) {
        return false;
    }
    looks_.Number(front_.data(), &screen.At(1, 1));
    RowCosts blank_cost{};
    for (int row = 1; row <= kRows; ++row) {
        blank_cost[static_cast<std::size_t>(row)] = BlankDrawCost(row, screen);
    }
    bool moved = false;
    for (int moves = 0; moves < kMaxRowMoves; ++moves) {
        const std::optional<RowMove> move = BestRowMove(cost, blank_cost);
        if (!move) {
            break;
        }
        ApplyRowMove(out, *move);
        moved = true;
        // Only the rows between the block's old and new places change.
        const int top = move->first + std::min(move->shift, 0);
        const int bottom = move->last + std::max(move->shift, 0);
        for (int row = top; row <= bottom; ++row) {
            cost[static_cast<std::size_t>(row)] =
                looks_.Same(row, row) ? 0 : DrawCost(row, row, screen);
        }
    }
    return moved;
}

// The changed rows and the move to the screen's cursor. A change of a few
// rows (a marker moving up, or from the list's end to its top) is drawn
// from the bottom up instead where that is shorter, the cursor's way back
// included.
void ScreenWriter::DrawRows(std::string& out, std::span<int> rows, const TextScreen& screen) {
    if (rows.size() < 2 || rows.size() > kFewRows) {
        DrawRowsInOrder(out, rows, screen);
        return;
    }
    const WriterState before{front_, pen_, cursor_column_, cursor_row_};
    std::string top_down;
    DrawRowsInOrder(top_down, rows, screen);
    const WriterState after_top_down{front_, pen_, cursor_column_, cursor_row_};
    Restore(before);
    std::reverse(rows.begin(), rows.end());
    std::string bottom_up;
    DrawRowsInOrder(bottom_up, rows, screen);
    if (top_down.size() <= bottom_up.size()) {
        Restore(after_top_down);
        out += top_down;
    } else {
        out += bottom_up;
    }
}

void ScreenWriter::DrawRowsInOrder(std::string& out, std::span<const int> rows,
                                   const TextScreen& screen) {
    for (std::size_t at = 0; at < rows.size(); ++at) {
        rows_after_ = rows.subspan(at + 1);
        RenderRow(out, rows[at], screen);
    }
    rows_after_ = {};
    MoveTo(out, screen.ScreenColumn(), screen.ScreenRow(), screen);
}

void ScreenWriter::Restore(const WriterState& state) {
    front_ = state.front;
    pen_ = state.pen;
    cursor_column_ = state.cursor_column;
    cursor_row_ = state.cursor_row;
}

// A move spares at most the cost of drawing the rows it brings into place
// and the rows it leaves blank, each at most its cost of drawing it where it
// is: nothing where no row differs, and no more than the changed rows' cost
// of drawing them, which must pass the move's own. With one row differing,
// the rows a move touches show the same content before and after it, so the
// move spares at most the one row's cost over a blank row; with an erase of
// the line's end that is at most the erase's few bytes.
bool ScreenWriter::RowMoveCouldPay(std::size_t changed) const {
    return changed >= 2 || (changed == 1 && !capabilities_.erase_line);
}

// The move of one block of rows that spares the most bytes, if any spares
// more than the sequences cost. A block is a run of rows that the screen
// shows exactly as the terminal shows them `shift` rows away.
std::optional<ScreenWriter::RowMove> ScreenWriter::BestRowMove(const RowCosts& cost,
                                                               const RowCosts& blank_cost) const {
    std::optional<RowMove> best;
    int best_saving = kRowMoveCost;
    for (int shift = 1 - kRows; shift <= kRows - 1; ++shift) {
        if (shift == 0) {
            continue;
        }
        const int count = shift < 0 ? -shift : shift;
        const int last_top = std::min(kRows, kRows + shift);
        for (int top = std::max(1, 1 + shift); top <= last_top;) {
            if (!looks_.Same(top - shift, top)) {
                ++top;
                continue;
            }
            int bottom = top;
            while (bottom + 1 <= last_top && looks_.Same(bottom + 1 - shift, bottom + 1)) {
                ++bottom;
            }
            int saving = 0;
            bool glyphs = false;
            for (int row = top; row <= bottom; ++row) {
                saving += cost[static_cast<std::size_t>(row)];
                glyphs = glyphs || blank_cost[static_cast<std::size_t>(row)] > 0;
            }
            // The rows the move leaves blank: above the block when it moves
            // down, below it when it moves up.
            const int blank_top = shift > 0 ? top - count : bottom + 1;
            for (int row = blank_top; row < blank_top + count; ++row) {
                saving +=
                    cost[static_cast<std::size_t>(row)] - blank_cost[static_cast<std::size_t>(row)];
            }
            // Only content moves: blank rows are erased more cheaply.
            if (glyphs && saving > best_saving) {
                best_saving = saving;
                best = RowMove{top - shift, bottom - shift, shift};
            }
            top = bottom + 1;
        }
    }
    return best;
}

// Up: the rows above the block go with a delete at the block's new top, and
// an insert below its new bottom brings the rows under it back down. Down:
// a delete under the block's new bottom, then an insert at its top. Either
// way the rows outside the block and the ones it leaves stay where they were.
void ScreenWriter::ApplyRowMove(std::string& out, const RowMove& move) {
    const int count = move.shift < 0 ? -move.shift : move.shift;
    const std::string amount = count == 1 ? "" : std::to_string(count);
    AppendPenChange(out, pen_, -1, 0, capabilities_.colours);
    const auto lines = [&](int row, char final) {
        out += CursorPosition(1, row);
        out += "\x1b[" + amount + final;
        cursor_column_ = 0;  // terminals differ in where the cursor ends
        cursor_row_ = row;
    };
    const auto shift = [&](int row, int rows) {
        ShiftFront(row, rows);
        looks_.Shift(row, rows);
    };
    if (move.shift < 0) {
        lines(move.first + move.shift, 'M');
        shift(move.first + move.shift, move.shift);
        lines(move.last + move.shift + 1, 'L');
        shift(move.last + move.shift + 1, count);
    } else {
        lines(move.last + 1, 'M');
        shift(move.last + 1, -count);
        lines(move.first, 'L');
        shift(move.first, count);
    }
}

// What the terminal does to the rows from `row` down on an insert (shift
// above 0) or a delete of lines: they move, and blank rows in black (the
// background erase of the moment) fill in behind them.
void ScreenWriter::ShiftFront(int row, int shift) {
    const Cell blank{' ', 0x07};
    std::array<Cell, kColumns* kRows> moved = front_;
    for (int to = row; to <= kRows; ++to) {
        const int from = to - shift;
        for (int column = 1; column <= kColumns; ++column) {
            moved[static_cast<std::size_t>((to - 1) * kColumns + column - 1)] =
                from >= row && from <= kRows ? Front(column, from) : blank;
        }
    }
    front_ = moved;
}

bool ScreenWriter::RowsMatch(int front_row, int row, const TextScreen& screen) const {
    // Most rows that match hold the very cells drawn from the screen.
    if (std::memcmp(&Front(1, front_row), &screen.At(1, row), kColumns * sizeof(Cell)) == 0) {
        return true;
    }
    for (int column = 1; column <= kColumns; ++column) {
        if (!LooksSame(Front(column, front_row), screen.At(column, row))) {
            return false;
        }
    }
    return true;
}

// About the bytes that drawing a screen row over a front row costs: the
// bytes of every cell that differs, or, where the row can be erased first,
// an erase and the row's own glyphs when that is less.
int ScreenWriter::DrawCost(int front_row, int row, const TextScreen& screen) const {
    int cost = 0;
    for (int column = 1; column <= kColumns; ++column) {
        const Cell& wanted = screen.At(column, row);
        if (!LooksSame(Front(column, front_row), wanted)) {
            cost += static_cast<int>(glyphs_[wanted.character].size());
        }
    }
    return capabilities_.erase_line ? std::min(cost, BlankDrawCost(row, screen) + 4) : cost;
}

// The same over a blank row in black, which a move leaves behind.
int ScreenWriter::BlankDrawCost(int row, const TextScreen& screen) const {
    int cost = 0;
    for (int column = 1; column <= kColumns; ++column) {
        const Cell& wanted = screen.At(column, row);
        if (ShowsAnything(wanted)) {
            cost += static_cast<int>(glyphs_[wanted.character].size());
        }
    }
    return cost;
}

// Where the terminal can erase, a row is drawn both ways, cell by cell and
// with erases, and the shorter goes out; drawing a row changes nothing of the
// front buffer outside it, so only the row and the pen and cursor are kept.
void ScreenWriter::RenderRow(std::string& out, int row, const TextScreen& screen) {
    if (!capabilities_.erases_in_background ||
        !(capabilities_.erase_line || capabilities_.erase_characters) || !MayErase(row, screen)) {
        DrawRow(out, row, screen, false);
        return;
    }
    const RowState before = SaveRow(row);
    std::string drawn;
    DrawRow(drawn, row, screen, false);
    const RowState after_drawing = SaveRow(row);
    RestoreRow(row, before);
    std::string erased;
    DrawRow(erased, row, screen, true);
    if (drawn.size() <= erased.size()) {
        RestoreRow(row, after_drawing);
        out += drawn;
    } else {
        out += erased;
    }
}

void ScreenWriter::DrawRow(std::string& out, int row, const TextScreen& screen, bool erase) {
    for (int column = 1; column <= kColumns;) {
        const Cell& wanted = screen.At(column, row);
        if (LooksSame(Front(column, row), wanted)) {
            ++column;
            continue;
        }
        if (erase) {
            if (const int after = Erase(out, column, row, screen); after > column) {
                column = after;
                continue;
            }
        }
        MoveTo(out, column, row, screen);
        DrawCell(out, wanted, column, screen);
        ++column;
    }
}

// Blanks in one background from a changed cell on: erased to the row's end
// (EL) when they reach it, else up to the last changed one (ECH), where the
// sequence is shorter than the blanks it spares. The cursor stays. Returns
// the column after the erased cells, or the given one when nothing was erased.
int ScreenWriter::Erase(std::string& out, int column, int row, const TextScreen& screen) {
    const Cell& first = screen.At(column, row);
    if (ShowsGlyph(first)) {
        return column;
    }
    const auto same_blank = [&](int at) {
        const Cell& cell = screen.At(at, row);
        return !ShowsGlyph(cell) && cell.Background() == first.Background();
    };
    int end = column;
    while (end < kColumns && same_blank(end + 1)) {
        ++end;
    }
    // tmux counts cells erased past a row's last written character as
    // unused and reads them back (capture-pane) in its default colours: a
    // coloured erase is made only ahead of a glyph on the row.
    if (first.Background() != 0 && !GlyphAfter(end, row, screen)) {
        return column;
    }
    int last = end;
    while (LooksSame(Front(last, row), screen.At(last, row))) {
        --last;  // stops at `column`, which differs
    }
    const int changed = last - column + 1;
    std::string sequence;
    int count = changed;
    if (end == kColumns && capabilities_.erase_line) {
        sequence = "\x1b[K";
        count = kColumns - column + 1;
    } else if (capabilities_.erase_characters) {
        sequence = Sequence(changed, 'X');
    }
    if (sequence.empty() || sequence.size() >= static_cast<std::size_t>(changed)) {
        return column;
    }
    MoveTo(out, column, row, screen);
    BlankPen(out, first.Background(), column + count - 1, row, screen);
    out += sequence;
    const Cell erased{' ', static_cast<std::uint8_t>(first.Background() << 4 | 7)};
    for (int at = column; at < column + count; ++at) {
        Front(at, row) = erased;
    }
    return column + count;
}

// Whether drawing the row with erases could differ from drawing it cell by
// cell: an erase is shorter than the blanks it spares only where at least
// four blanks in one background stand from a changed one on.
bool ScreenWriter::MayErase(int row, const TextScreen& screen) const {
    constexpr int kShortestErase = 4;
    int blanks = 0;  // blanks in one background from the first changed one of their run
    for (int column = 1; column <= kColumns; ++column) {
        const Cell& wanted = screen.At(column, row);
        if (ShowsGlyph(wanted)) {
            blanks = 0;
            continue;
        }
        const bool run_goes_on = column > 1 && !ShowsGlyph(screen.At(column - 1, row)) &&
                                 screen.At(column - 1, row).Background() == wanted.Background();
        if (run_goes_on && blanks > 0) {
            ++blanks;
        } else {
            blanks = LooksSame(Front(column, row), wanted) ? 0 : 1;
        }
        if (blanks >= kShortestErase) {
            return true;
        }
    }
    return false;
}

bool ScreenWriter::GlyphAfter(int column, int row, const TextScreen& screen) {
    for (int at = column + 1; at <= kColumns; ++at) {
        if (ShowsGlyph(screen.At(at, row))) {
            return true;
        }
    }
    return false;
}

ScreenWriter::RowState ScreenWriter::SaveRow(int row) const {
    RowState state{pen_, cursor_column_, cursor_row_, {}};
    for (int column = 1; column <= kColumns; ++column) {
        state.cells[static_cast<std::size_t>(column - 1)] = Front(column, row);
    }
    return state;
}

void ScreenWriter::RestoreRow(int row, const RowState& state) {
    pen_ = state.pen;
    cursor_column_ = state.cursor_column;
    cursor_row_ = state.cursor_row;
    for (int column = 1; column <= kColumns; ++column) {
        Front(column, row) = state.cells[static_cast<std::size_t>(column - 1)];
    }
}

void ScreenWriter::DrawCell(std::string& out, const Cell& cell, int column,
                            const TextScreen& screen) {
    if (!ShowsGlyph(cell)) {
        BlankPen(out, cell.Background(), column, cursor_row_, screen);
    } else {
        AppendPenChange(out, pen_, cell.Foreground(), cell.Background(), capabilities_.colours);
    }
    out += glyphs_[cell.character];
    Front(column, cursor_row_) = cell;
    // With autowrap off the cursor stays on the last column, but terminals
    // differ in whether a later move counts from there: take it as unknown.
    cursor_column_ = column < kColumns ? column + 1 : 0;
}

// A blank takes any foreground: where its background needs an SGR anyway,
// the same SGR sets the foreground of the next glyph the update draws.
void ScreenWriter::BlankPen(std::string& out, int background, int column, int row,
                            const TextScreen& screen) {
    const int foreground =
        background != pen_.background ? NextGlyphForeground(column, row, screen) : -1;
    AppendPenChange(out, pen_, foreground, background, capabilities_.colours);
}

// The foreground of the first glyph after the given cell that the update
// still has to draw, on its row or the rows drawn after it; -1 when none.
int ScreenWriter::NextGlyphForeground(int column, int row, const TextScreen& screen) const {
    const auto on_row = [&](int on, int from) {
        for (int at = from; at <= kColumns; ++at) {
            const Cell& wanted = screen.At(at, on);
            if (ShowsGlyph(wanted) && !LooksSame(Front(at, on), wanted)) {
                return static_cast<int>(wanted.Foreground());
            }
        }
        return -1;
    };
    if (const int foreground = on_row(row, column + 1); foreground >= 0) {
        return foreground;
    }
    for (const int later : rows_after_) {
        if (const int foreground = on_row(later, 1); foreground >= 0) {
            return foreground;
        }
    }
    return -1;
}

void ScreenWriter::MoveTo(std::string& out, int column, int row, const TextScreen& screen) {
    if (column == cursor_column_ && row == cursor_row_) {
        return;
    }
    std::string best = CursorPosition(column, row);
    if (cursor_row_ != 0) {
        KeepShorter(best, VerticalMove(row - cursor_row_), HorizontalMove(column, row, screen));
    }
    // CR LF lands on column 1 of the next row whether or not the terminal
    // adds a CR to a LF itself; the terminal has at least 25 rows, so this
    // line feed never scrolls.
    if (cursor_row_ != 0 && row == cursor_row_ + 1) {
        if (const auto right = RightMove(1, column, row, screen)) {
            KeepShorter(best, "\r\n", *right);
        }
    }
    out += best;
    cursor_column_ = column;
    cursor_row_ = row;
}

// The moves along a row from the cursor's column (if known) to the given one.
std::string ScreenWriter::HorizontalMove(int column, int row, const TextScreen& screen) const {
    std::string best = Sequence(column, 'G');
    if (const auto right = RightMove(1, column, row, screen)) {
        KeepShorter(best, "\r", *right);
    }
    if (cursor_column_ == 0) {
        return best;
    }
    if (column < cursor_column_) {
        if (const auto back = static_cast<std::size_t>(cursor_column_ - column);
            back < best.size()) {
            best.assign(back, '\b');
        }
        KeepShorter(best, Sequence(cursor_column_ - column, 'D'));
    } else if (const auto right = RightMove(cursor_column_, column, row, screen)) {
        KeepShorter(best, *right);
    }
    return best;
}

// Right from one column to another: a relative move (where the terminal has
// it), or writing the cells in between again when they need no change of
// rendition and cost less; none when neither can be done.
std::optional<std::string> ScreenWriter::RightMove(int from, int to, int row,
                                                   const TextScreen& screen) const {
    if (from == to) {
        return std::string{};
    }
    std::optional<std::string> move;
    if (capabilities_.cursor_forward) {
        move = Sequence(to - from, 'C');
    }
    std::string rewrite;
    for (int column = from; column < to; ++column) {
        const Cell& cell = screen.At(column, row);
        if ((move && rewrite.size() >= move->size()) || !LooksSame(Front(column, row), cell) ||
            !PenDraws(cell)) {
            return move;
        }
        rewrite += glyphs_[cell.character];
    }
    return move && move->size() <= rewrite.size() ? move : rewrite;
}

bool ScreenWriter::LooksSame(const Cell& shown, const Cell& wanted) const {
    if ((shown.attribute & kUnknownLook) != 0) {
        return false;
    }
    return shown == wanted ||
           (!ShowsGlyph(shown) && !ShowsGlyph(wanted) && shown.Background() == wanted.Background());
}

// Whether writing the cell with the current rendition shows it as it is.
bool ScreenWriter::PenDraws(const Cell& cell) const {
    return pen_.background == cell.Background() &&
           (!ShowsGlyph(cell) || pen_.foreground == cell.Foreground());
}
