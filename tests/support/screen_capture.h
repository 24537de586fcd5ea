#pragma once
// What a tmux pane shows, cell by cell and in DOS terms: the glyph and the
// DOS colours (foreground 0-15, background 0-7) read back from the SGR
// codes of capture-pane, so that it can be held against the program's own
// TextScreen.

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "console/text_screen.h"
#include "support/tmux_session.h"

struct ShownCell {
    char32_t glyph = U' ';
    int foreground = 7;
    int background = 0;
    // Drawn in the terminal's own default colours (SGR 39 and 49), which
    // read as light grey on black.
    bool default_colours = true;
};

class ShownScreen {
public:
    // Parses `capture-pane -p -e -N`: rows of UTF-8 with SGR codes, whose
    // rendition carries on from one row to the next. Bright is SGR 90-97 or
    // bold with 30-37 (a terminal of eight colours); a 24-bit colour is the
    // DOS colour of that VGA value, and -1 when it is none; only the top-left
    // 80x25 cells are kept, and cells the capture leaves out are blank.
    static ShownScreen Parse(std::string_view capture);
    // The pane's cells now, with its cursor; with history rows, the rows
    // scrolled off the top come first (and the cursor is not moved down).
    static ShownScreen Of(const TmuxSession& session, int history_rows = 0);

    const ShownCell& At(int column, int row) const {
        return cells_[static_cast<std::size_t>((row - 1) * TextScreen::kColumns + column - 1)];
    }
    // One row as UTF-8, trailing blanks removed.
    std::string RowUtf8(int row) const;
    // All 25 rows, numbered, for failure messages.
    std::string Dump() const;

    int cursor_column = 0;  // from 1; 0 when not asked
    int cursor_row = 0;
    bool cursor_visible = false;

private:
    ShownCell& Cell(int column, int row) {
        return cells_[static_cast<std::size_t>((row - 1) * TextScreen::kColumns + column - 1)];
    }
    std::array<ShownCell, TextScreen::kColumns * TextScreen::kRows> cells_{};
};

// Empty when the pane shows rows 1 to last_row of the program's own screen;
// else the cells that differ and both screens. Characters are compared in
// every cell and so is the background; the foreground only where a glyph
// shows it, since a blank's foreground cannot be seen. With `cursor` the
// cursor's place and visibility are compared too.
std::string Differences(const TextScreen& own, const ShownScreen& shown,
                        int last_row = TextScreen::kRows, bool cursor = true);

// Polls the pane until it shows the program's own screen (the typewriter
// and the keys typed ahead take their time); the last differences when it
// never does.
// Without `cursor`, the cursor is left out of the comparison (a console
// that parks its hidden cursor somewhere of its own).
std::string WaitForScreen(const TmuxSession& session, const TextScreen& own,
                          std::chrono::milliseconds timeout = std::chrono::seconds(30),
                          bool cursor = true);
