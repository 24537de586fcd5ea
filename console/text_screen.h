#pragma once
// The 80x25 colour text screen as data: every screen operation, exactly,
// with no I/O and no notion of time.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;  // foreground in the low nibble, background 0-7 above it

    std::uint8_t Foreground() const { return attribute & 0x0F; }
    std::uint8_t Background() const { return (attribute >> 4) & 0x07; }
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct WindowRect {
    int x1 = 1, y1 = 1, x2 = 80, y2 = 25;  // screen columns and rows, from 1
    int Width() const { return x2 - x1 + 1; }
    int Height() const { return y2 - y1 + 1; }
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

struct CursorShape {
    int start_line = 6;
    int end_line = 7;
    bool hidden = false;
    friend bool operator==(const CursorShape&, const CursorShape&) = default;
};

class TextScreen {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;
    static constexpr std::uint8_t kStartForeground = 7;

    TextScreen() { Reset(); }

    // 80x25 colour text: cleared, whole-screen window, start-up colours.
    void Reset();
    // Ignored unless 1 <= x1 <= x2 <= 80 and 1 <= y1 <= y2 <= 25.
    void SetWindow(int x1, int y1, int x2, int y2);
    void ClearWindow();
    // Window-relative; a position outside the window is ignored.
    void MoveCursor(int x, int y);
    void SetForeground(int colour) { foreground_ = static_cast<std::uint8_t>(colour & 0x0F); }
    void SetBackground(int colour) { background_ = static_cast<std::uint8_t>(colour & 0x07); }
    void SetCursorShape(CursorShape shape) { cursor_shape_ = shape; }

    // Writes CP866 text at the cursor in the current colours. CR, LF and BS
    // move the cursor; BEL writes nothing. Returns the number of BELs met.
    int Write(std::string_view text);

    int CursorColumn() const { return cursor_x_; }
    int CursorRow() const { return cursor_y_; }
    int Foreground() const { return foreground_; }
    int Background() const { return background_; }
    const WindowRect& Window() const { return window_; }
    const CursorShape& Shape() const { return cursor_shape_; }
    // Screen column and row (from 1) of the cursor.
    int ScreenColumn() const { return window_.x1 + cursor_x_ - 1; }
    int ScreenRow() const { return window_.y1 + cursor_y_ - 1; }

    const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }
    // One screen row's characters, for tests and messages.
    std::string RowText(int row) const;

    friend bool operator==(const TextScreen&, const TextScreen&) = default;

private:
    static int Index(int column, int row) { return (row - 1) * kColumns + (column - 1); }
    Cell Blank() const;
    void LineFeed();
    void ScrollWindowUp();
    void PutCharacter(std::uint8_t c);

    std::array<Cell, kColumns * kRows> cells_{};
    WindowRect window_{};
    int cursor_x_ = 1, cursor_y_ = 1;
    std::uint8_t foreground_ = kStartForeground;
    std::uint8_t background_ = 0;
    CursorShape cursor_shape_{};
};
