#pragma once
// The delta writer: keeps what the terminal shows (the front buffer) and
// turns a TextScreen into the fewest ANSI bytes that make the terminal show
// it, so that even the typewriter effect stays smooth on a slow line. Pure
// text in, bytes out: the POSIX terminal and the Windows console (where it
// accepts VT sequences) both send what it renders.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "console/text_screen.h"
#include "vt/glyph_bytes.h"
#include "vt/row_looks.h"
#include "vt/vt_capabilities.h"
#include "vt/vt_colours.h"

class ScreenWriter {
public:
    ScreenWriter(GlyphBytes glyphs, TerminalCapabilities capabilities)
        : glyphs_(std::move(glyphs)), capabilities_(capabilities) {}

    // The bytes that make the terminal, showing what the earlier renders
    // sent, show this screen and its cursor: only the cells that differ,
    // reached by the shortest cursor moves, with SGR deltas against the
    // last rendition sent. Empty when nothing changed. Content is the
    // given glyph bytes, so no cell can send a control character.
    std::string Render(const TextScreen& screen);

    // The terminal's content is unknown (at start, after a resize): the
    // next render clears the terminal and draws the whole screen.
    void Invalidate() { front_known_ = false; }

    // The lowest screen row the front buffer shows anything on (a glyph or
    // a background other than black); 0 when it is blank.
    int LastUsedRow() const;

private:
    static constexpr int kColumns = TextScreen::kColumns;
    static constexpr int kRows = TextScreen::kRows;

    Cell& Front(int column, int row) { return front_[(row - 1) * kColumns + (column - 1)]; }
    const Cell& Front(int column, int row) const {
        return front_[(row - 1) * kColumns + (column - 1)];
    }
    // What drawing a row changes: the pen, the cursor and the row's cells.
    struct RowState {
        Pen pen;
        int cursor_column;
        int cursor_row;
        std::array<Cell, kColumns> cells;
    };

    // Everything a drawing of rows changes.
    struct WriterState {
        std::array<Cell, kColumns * kRows> front;
        Pen pen;
        int cursor_column;
        int cursor_row;
    };
    // Changes of up to this many rows are tried in both orders.
    static constexpr std::size_t kFewRows = 4;

    // Rows first..last of the front buffer shown `shift` rows lower (above
    // 0) or higher.
    struct RowMove {
        int first;
        int last;
        int shift;
    };
    // A move costs two cursor positions, two sequences and perhaps an SGR.
    static constexpr int kRowMoveCost = 24;
    static constexpr int kMaxRowMoves = 4;

    void ClearTerminal(std::string& out);
    void SendCursorStyle(std::string& out, const CursorShape& shape);
    void DrawRows(std::string& out, std::span<int> rows, const TextScreen& screen);
    void DrawRowsInOrder(std::string& out, std::span<const int> rows, const TextScreen& screen);
    void Restore(const WriterState& state);
    // Per row from 1, what drawing the screen's row costs: over the front
    // row there (0 where it looks the same), and over a blank row.
    using RowCosts = std::array<int, kRows + 1>;
    std::size_t ChangedRows(std::array<int, kRows>& rows, const TextScreen& screen) const;
    bool MoveRows(std::string& out, const TextScreen& screen, std::span<const int> changed);
    bool RowMoveCouldPay(std::size_t changed) const;
    std::optional<RowMove> BestRowMove(const RowCosts& cost, const RowCosts& blank_cost) const;
    void ApplyRowMove(std::string& out, const RowMove& move);
    void ShiftFront(int row, int shift);
    bool RowsMatch(int front_row, int row, const TextScreen& screen) const;
    int DrawCost(int front_row, int row, const TextScreen& screen) const;
    int BlankDrawCost(int row, const TextScreen& screen) const;
    void RenderRow(std::string& out, int row, const TextScreen& screen);
    void DrawRow(std::string& out, int row, const TextScreen& screen, bool erase);
    int Erase(std::string& out, int column, int row, const TextScreen& screen);
    bool MayErase(int row, const TextScreen& screen) const;
    static bool GlyphAfter(int column, int row, const TextScreen& screen);
    RowState SaveRow(int row) const;
    void RestoreRow(int row, const RowState& state);
    void DrawCell(std::string& out, const Cell& cell, int column, const TextScreen& screen);
    void BlankPen(std::string& out, int background, int column, int row, const TextScreen& screen);
    int NextGlyphForeground(int column, int row, const TextScreen& screen) const;
    void MoveTo(std::string& out, int column, int row, const TextScreen& screen);
    std::string HorizontalMove(int column, int row, const TextScreen& screen) const;
    std::optional<std::string> RightMove(int from, int to, int row, const TextScreen& screen) const;
    bool LooksSame(const Cell& shown, const Cell& wanted) const;
    bool PenDraws(const Cell& cell) const;

    GlyphBytes glyphs_;
    TerminalCapabilities capabilities_;
    bool front_known_ = false;
    std::array<Cell, kColumns * kRows> front_{};
    Pen pen_;
    int cursor_column_ = 0;  // 0 while unknown
    int cursor_row_ = 0;     // 0 while unknown
    std::optional<bool> cursor_visible_;
    int cursor_style_ = -1;            // the DECSCUSR style last sent, -1 while unknown
    std::span<const int> rows_after_;  // the rows a drawing still has to draw
    RowLooks looks_;                   // the row-move search's, numbered anew per show
};
