#pragma once
// The console services the program's other layers call: the text screen and
// a device put together, under the operations' own names.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/device.h"
#include "console/dos_string.h"
#include "console/text_screen.h"

class Console {
public:
    static constexpr std::size_t kLineInputMax = 126;

    explicit Console(Device& device) : device_(device) {}

    void ResetScreen() { screen_.Reset(); }
    void SetWindow(int x1, int y1, int x2, int y2) { screen_.SetWindow(x1, y1, x2, y2); }
    void ClearWindow() { screen_.ClearWindow(); }
    void MoveCursor(int x, int y) { screen_.MoveCursor(x, y); }
    int CursorRow() const { return screen_.CursorRow(); }
    int CursorColumn() const { return screen_.CursorColumn(); }
    void SetForeground(int colour) { screen_.SetForeground(colour); }
    void SetBackground(int colour) { screen_.SetBackground(colour); }
    void SetCursorShape(int start_line, int end_line, bool hidden) {
        screen_.SetCursorShape({start_line, end_line, hidden});
    }

    // Screen writes, at the cursor in the current colours.
    void Write(std::string_view cp866_text);
    void Write(char c) { Write(std::string_view(&c, 1)); }
    void WriteNumber(long value);
    // The text, then the line end CR LF.
    void WriteLine(std::string_view cp866_text = {});

    // Blocks for a key; an extended key gives 0 now and its scan code at the
    // next call. Ctrl-C (Ctrl-Break) ends the run.
    std::uint8_t GetKey();
    // Line input with echo and DOS editing, at most 126 characters; Enter
    // ends it and moves the cursor to the next line.
    DosString<255> ReadLine();

    void WaitMs(unsigned milliseconds);
    void ToneOn(unsigned hertz) { device_.ToneOn(hertz); }
    void ToneOff() { device_.ToneOff(); }
    Date Today() { return device_.Today(); }

    // Makes everything written so far visible.
    void Show() { device_.Show(screen_); }

    const TextScreen& Screen() const { return screen_; }

private:
    void EraseLastEcho();

    Device& device_;
    TextScreen screen_;
    int pending_scan_ = -1;
    DosString<255> previous_line_;
};
