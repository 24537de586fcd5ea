#pragma once
// The Windows console: VT sequences from the delta writer where the console
// accepts them (Windows 10 and later), whole cells through
// WriteConsoleOutputW elsewhere; key events by their scan codes; Ctrl-C and
// Ctrl-Break through a console control handler, where a closed window ends
// the run as a hangup, as a console input that fails does. It draws over the console's
// window at its top-left, so the last screen stays when the program ends,
// and hands the console back as it found it on every way out.

#include <windows.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_screen.h"
#include "console/windowed_device.h"
#include "vt/screen_writer.h"
#include "windows/cell_writer.h"
#include "windows/console_input.h"
#include "windows/console_state.h"

// Standard input or output is not a console: main reports it in one line
// on standard error and ends with exit code 1.
struct NotAConsole : std::runtime_error {
    NotAConsole() : std::runtime_error("standard input and output must be a console") {}
};

// How the screen reaches the console: as VT sequences from the delta
// writer, or cell by cell. kChosen takes VT where the console accepts it,
// except under wine, whose console keeps a sequence's own characters in its
// cells and shows them when it redraws from there; kVt takes VT wherever
// the console accepts it, so that the tests run that path under wine too.
enum class OutputPath { kChosen, kVt };

class WindowsConsoleDevice final : public WindowedDevice {
public:
    // Takes the console of standard input and output; throws NotAConsole
    // before changing anything.
    explicit WindowsConsoleDevice(OutputPath path = OutputPath::kChosen);
    WindowsConsoleDevice(const WindowsConsoleDevice&) = delete;
    WindowsConsoleDevice& operator=(const WindowsConsoleDevice&) = delete;
    ~WindowsConsoleDevice() override { Restore(); }

    // Ctrl-C and Ctrl-Break come as the key 3, which the Console makes a
    // break. The tone sounds through Beep during the waits until ToneOff (Beep is
    // how Windows plays a tone for a time); where Beep fails, the bell.
    void ToneOn(unsigned hertz) override;
    void ToneOff() override { tone_hertz_ = 0; }
    void Bell() override;

    // Hands the console back: modes, cursor and attribute as found, the
    // cursor on the line below the last screen. Idempotent.
    void Restore();

private:
    // The steady clock.
    Time Now() override;
    // The break, the input's events and the window's size.
    void Poll() override;
    // Until a break, an input event or the deadline; a tone asked for
    // sounds through the wait instead.
    void Block(std::optional<Time> deadline) override;
    void Draw(const TextScreen& screen) override;
    void ShowNotice(const std::vector<std::string>& lines, int columns, int rows) override;

    // Reads what the console has for us, waiting at most `timeout_ms` for it.
    void Service(DWORD timeout_ms);
    void TakeEvents();
    [[noreturn]] void HangUp();
    void CheckSize();
    void ApplyCursorShape(const CursorShape& shape);
    void WriteText(std::u16string_view text);
    COORD WindowOrigin() const;

    HANDLE input_;
    HANDLE output_;
    HANDLE timer_ = nullptr;  // high resolution; none on Windows before 10
    ConsoleInput* input_reader_ = nullptr;
    ConsoleState saved_;
    bool vt_ = false;
    ScreenWriter writer_;
    CellWriter cells_;
    bool size_known_ = false;
    int window_columns_ = TextScreen::kColumns;
    int window_rows_ = TextScreen::kRows;
    std::optional<CursorShape> cursor_shape_;
    unsigned tone_hertz_ = 0;
    bool hung_up_ = false;
    bool restored_ = true;
};
