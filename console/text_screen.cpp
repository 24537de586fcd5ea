/*
 * Applies text and window operations to the cell array. Write handles the control characters and
 * passes the rest to PutCharacter, which stores a cell and, past the right edge, goes through
 * LineFeed; that scrolls when the cursor is on the window's last row. The cursor is
 * window-relative but cells are indexed by screen position, so it is translated before a cell is
 * stored. Clearing and scrolling touch only the window's cells.
 */
#include "console/text_screen.h"

void TextScreen::Reset() {
    window_ = WindowRect{};
    foreground_ = kStartForeground;
    background_ = 0;
    cursor_shape_ = CursorShape{};
    // Must come last: it fills the window with the colours set above and homes the cursor.
    ClearWindow();
}

void TextScreen::SetWindow(int x1, int y1, int x2, int y2) {
    if (x1 < 1 || x1 > x2 || x2 > kColumns || y1 < 1 || y1 > y2 || y2 > kRows) {
        return;
    }
    window_ = WindowRect{x1, y1, x2, y2};
    // The old position could lie outside a smaller window, so the cursor goes home; the cells stay
    // as they were.
    cursor_x_ = 1;
    cursor_y_ = 1;
}

Cell TextScreen::Blank() const {
    // Foreground 7 on background 1 gives attribute 0x17.
    return Cell{' ', static_cast<std::uint8_t>(foreground_ | (background_ << 4))};
}

void TextScreen::ClearWindow() {
    for (int row = window_.y1; row <= window_.y2; ++row) {
        for (int column = window_.x1; column <= window_.x2; ++column) {
            cells_[Index(column, row)] = Blank();
        }
    }
    cursor_x_ = 1;
    cursor_y_ = 1;
}

void TextScreen::MoveCursor(int x, int y) {
    if (x < 1 || x > window_.Width() || y < 1 || y > window_.Height()) {
        return;
    }
    cursor_x_ = x;
    cursor_y_ = y;
}

void TextScreen::ScrollWindowUp() {
    // Goes downwards so that each row is copied before it is overwritten; a one-row window copies
    // nothing and is only blanked.
    for (int row = window_.y1; row < window_.y2; ++row) {
        for (int column = window_.x1; column <= window_.x2; ++column) {
            cells_[Index(column, row)] = cells_[Index(column, row + 1)];
        }
    }
    for (int column = window_.x1; column <= window_.x2; ++column) {
        cells_[Index(column, window_.y2)] = Blank();
    }
}

void TextScreen::LineFeed() {
    if (cursor_y_ < window_.Height()) {
        ++cursor_y_;
    } else {
        ScrollWindowUp();
    }
}

// Writing the window's last column wraps at once, as the PC's console does:
// the cursor never rests beyond the right edge.
void TextScreen::PutCharacter(std::uint8_t c) {
    cells_[Index(ScreenColumn(), ScreenRow())] =
        Cell{c, static_cast<std::uint8_t>(foreground_ | (background_ << 4))};
    if (++cursor_x_ > window_.Width()) {
        cursor_x_ = 1;
        LineFeed();
    }
}

int TextScreen::Write(std::string_view text) {
    int bells = 0;
    for (const char ch : text) {
        const auto c = static_cast<std::uint8_t>(ch);
        switch (c) {
            case '\r':
                cursor_x_ = 1;
                break;
            case '\n':
                LineFeed();
                break;
            case '\b':
                // Backspace erases nothing and stops at the window's left edge.
                if (cursor_x_ > 1) {
                    --cursor_x_;
                }
                break;
            case '\a':
                ++bells;
                break;
            default:
                PutCharacter(c);
        }
    }
    return bells;
}

std::string TextScreen::RowText(int row) const {
    std::string text;
    for (int column = 1; column <= kColumns; ++column) {
        text += static_cast<char>(At(column, row).character);
    }
    return text;
}
