#include "windows/windows_console_device.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

#include "console/cursor_lines.h"
#include "console/endings.h"
#include "console/key_codes.h"
#include "console/prompt_place.h"
#include "console/size_notice.h"
#include "console/used_cells.h"
#include "vt/glyph_bytes.h"
#include "windows/console_input.h"
#include "windows/key_mapping.h"
#include "windows/wide_text.h"

namespace {

static_assert(key_state::kRightAlt == RIGHT_ALT_PRESSED &&
              key_state::kLeftAlt == LEFT_ALT_PRESSED &&
              key_state::kRightCtrl == RIGHT_CTRL_PRESSED &&
              key_state::kLeftCtrl == LEFT_CTRL_PRESSED && key_state::kShift == SHIFT_PRESSED &&
              key_state::kEnhanced == ENHANCED_KEY);

using namespace std::chrono_literals;

// How late a wake-up by the waitable timer may come.
constexpr auto kSlack = 5ms;
constexpr LONGLONG kHundredNanosecondsPerMs = 10'000;
// Not in every SDK's headers yet.
constexpr DWORD kHighResolutionTimer = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

// The control handler runs on a thread of its own: it only marks what came
// and wakes whoever waits.
std::atomic<bool> break_pressed{false};
std::atomic<bool> window_closed{false};
HANDLE break_event = nullptr;

BOOL WINAPI OnControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            break_pressed = true;
            SetEvent(break_event);
            return TRUE;
        case CTRL_CLOSE_EVENT:
            // The window goes: the run ends as at a hangup. Windows ends the
            // process as soon as this handler returns, so it waits for the
            // run's own ending (the system gives it a few seconds).
            window_closed = true;
            SetEvent(break_event);
            Sleep(INFINITE);
            return TRUE;
        default:
            return FALSE;  // logging off, shutting down: the system's way
    }
}

// Wine's console accepts VT processing, but keeps the sequences' own
// characters in its cell buffer and shows them when it redraws from there:
// under wine the cells are written directly.
bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The console's cursor height is a percentage of the cell.
CONSOLE_CURSOR_INFO CursorInfo(const CursorShape& shape) {
    const int percent = CursorLitLines(shape) * 100 / kCursorCellLines;
    return CONSOLE_CURSOR_INFO{static_cast<DWORD>(std::clamp(percent, 1, 100)), !shape.hidden};
}

}  // namespace

WindowsConsoleDevice::WindowsConsoleDevice(OutputPath path)
    : WindowedDevice(kSlack),
      input_(GetStdHandle(STD_INPUT_HANDLE)),
      output_(GetStdHandle(STD_OUTPUT_HANDLE)),
      writer_(Utf8Glyphs(), TerminalCapabilities{16, true}),
      cells_(output_) {
    const auto state = ConsoleState::Of(input_, output_);
    if (!state) {
        throw NotAConsole{};
    }
    saved_ = *state;
    restored_ = false;
    break_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
    SetConsoleCtrlHandler(OnControl, TRUE);
    // Ctrl-C reaches the handler, not the input; no line editing, no echo,
    // no mouse selection (which would stop the output), size changes as
    // events.
    SetConsoleMode(input_, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
    // Writing column 80 of row 25 must never scroll the window: the mode's
    // wrap flag is the console's autowrap, with VT sequences too.
    const DWORD output_mode =
        (saved_.output_mode & ~static_cast<DWORD>(ENABLE_WRAP_AT_EOL_OUTPUT)) |
        ENABLE_PROCESSED_OUTPUT;
    vt_ = (path == OutputPath::kVt || !UnderWine()) &&
          SetConsoleMode(output_, output_mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    if (!vt_) {
        SetConsoleMode(output_, output_mode);
    }
    input_reader_ = &ConsoleInput::Start(input_);
    CheckSize();
}

WindowsConsoleDevice::Time WindowsConsoleDevice::Now() {
    return std::chrono::steady_clock::now().time_since_epoch();
}

void WindowsConsoleDevice::Poll() {
    Service(0);
    CheckSize();
}

void WindowsConsoleDevice::Block(std::optional<Time> deadline) {
    if (!deadline) {
        Service(INFINITE);
        return;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Now());
    if (left.count() <= 0) {
        return;
    }
    if (tone_hertz_ != 0) {
        const unsigned hertz = std::exchange(tone_hertz_, 0u);
        if (!Beep(hertz, static_cast<DWORD>(left.count()))) {
            Bell();
        }
        return;
    }
    Service(static_cast<DWORD>(left.count()));
}

void WindowsConsoleDevice::ToneOn(unsigned hertz) {
    tone_hertz_ = hertz;
}

void WindowsConsoleDevice::Bell() {
    Flush();
    WriteText(u"\a");
}

void WindowsConsoleDevice::Restore() {
    if (restored_) {
        return;
    }
    restored_ = true;
    Flush();
    if (vt_) {
        WriteText(u"\x1b[0m\x1b[?25h");
    }
    const int last_row =
        TooSmall() ? static_cast<int>(SizeNoticeLines(window_columns_, window_rows_).size())
                   : LastUsedRow(LastScreen());
    if (HasScreen()) {
        const COORD origin = WindowOrigin();
        const PromptPlace prompt = PromptPlaceAfter(last_row, window_rows_);
        const COORD at{origin.X, static_cast<SHORT>(origin.Y + prompt.row - 1)};
        if (prompt.erase_row) {
            DWORD done = 0;
            const auto width = static_cast<DWORD>(window_columns_);
            FillConsoleOutputCharacterW(output_, L' ', width, at, &done);
            FillConsoleOutputAttribute(output_, saved_.attribute, width, at, &done);
        }
        SetConsoleCursorPosition(output_, at);
    }
    saved_.Apply(input_, output_);
    // The handler that a closed window called still runs, waiting for this
    // ending, and the console may hold its handler list's lock meanwhile;
    // its input is gone too. An open one gets its input back whole: no read
    // of ours may wait on it as the process ends.
    if (!window_closed) {
        if (input_reader_ != nullptr) {
            input_reader_->Stop();
        }
        SetConsoleCtrlHandler(OnControl, FALSE);
    }
    if (timer_ != nullptr) {
        CloseHandle(timer_);
    }
}

// A timed wait ends by the high-resolution timer where Windows has one
// (10, version 1803, and later): a wait's own timeout keeps to the system's
// 15.6 ms tick, which a typewriter step of 80 ms would feel.
void WindowsConsoleDevice::Service(DWORD timeout_ms) {
    if (hung_up_) {
        return;  // the console is gone; the run is ending
    }
    const HANDLE handles[] = {break_event, input_reader_->Ready(), timer_};
    LARGE_INTEGER due{};
    due.QuadPart = -static_cast<LONGLONG>(timeout_ms) * kHundredNanosecondsPerMs;
    const bool timed = timer_ != nullptr && timeout_ms != 0 && timeout_ms != INFINITE &&
                       SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
    const DWORD woken =
        WaitForMultipleObjects(timed ? 3 : 2, handles, FALSE, timed ? INFINITE : timeout_ms);
    if (timed) {
        CancelWaitableTimer(timer_);
    }
    if (woken == WAIT_FAILED || window_closed) {
        HangUp();
    }
    if (break_pressed.exchange(false)) {
        Keys().Push(Key{keys::kCtrlBreak, 0});
    }
    if (woken == WAIT_OBJECT_0 + 1) {
        TakeEvents();
    }
}

// Once, as a device throws only its first ending: the console input failed
// or the window was closed.
void WindowsConsoleDevice::HangUp() {
    hung_up_ = true;
    throw TerminatedBySignal{kHangupSignal};
}

void WindowsConsoleDevice::TakeEvents() {
    bool resized = false;
    for (const INPUT_RECORD& record : input_reader_->Take()) {
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            resized = true;
        }
        if (record.EventType != KEY_EVENT) {
            continue;
        }
        const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
        const auto key = MapKeyEvent(ConsoleKeyEvent{
            event.bKeyDown != FALSE, event.wVirtualKeyCode, event.wVirtualScanCode,
            static_cast<char16_t>(event.uChar.UnicodeChar), event.dwControlKeyState});
        if (!key) {
            continue;
        }
        for (WORD repeat = std::max<WORD>(event.wRepeatCount, 1); repeat > 0; --repeat) {
            Typed(*key, TooSmall());
        }
    }
    if (resized) {
        CheckSize();
    }
    if (input_reader_->Failed()) {
        HangUp();
    }
}

void WindowsConsoleDevice::CheckSize() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output_, &info)) {
        return;
    }
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (size_known_ && columns == window_columns_ && rows == window_rows_) {
        return;
    }
    size_known_ = true;
    window_columns_ = columns;
    window_rows_ = rows;
    writer_.Invalidate();
    cells_.Invalidate();
    Resized(columns, rows);
}

void WindowsConsoleDevice::ShowNotice(const std::vector<std::string>& lines, int columns,
                                      int rows) {
    const COORD origin = WindowOrigin();
    SetConsoleTextAttribute(output_, saved_.attribute);
    for (SHORT row = 0; row < rows; ++row) {
        const COORD at{origin.X, static_cast<SHORT>(origin.Y + row)};
        DWORD done = 0;
        FillConsoleOutputCharacterW(output_, L' ', static_cast<DWORD>(columns), at, &done);
        FillConsoleOutputAttribute(output_, saved_.attribute, static_cast<DWORD>(columns), at,
                                   &done);
        if (row < static_cast<SHORT>(lines.size())) {
            const std::u16string text = WideFromCp866(lines[static_cast<std::size_t>(row)]);
            WriteConsoleOutputCharacterW(output_, reinterpret_cast<const wchar_t*>(text.data()),
                                         static_cast<DWORD>(text.size()), at, &done);
        }
    }
    CONSOLE_CURSOR_INFO visible = saved_.cursor;
    visible.bVisible = TRUE;
    SetConsoleCursorInfo(output_, &visible);
    cursor_shape_.reset();
    SetConsoleCursorPosition(output_, COORD{origin.X, static_cast<SHORT>(origin.Y + lines.size())});
}

void WindowsConsoleDevice::Draw(const TextScreen& screen) {
    ApplyCursorShape(screen.Shape());
    if (vt_) {
        WriteText(WideFromUtf8(writer_.Render(screen)));
    } else {
        cells_.Draw(screen, WindowOrigin());
    }
}

void WindowsConsoleDevice::ApplyCursorShape(const CursorShape& shape) {
    if (cursor_shape_ == shape) {
        return;
    }
    cursor_shape_ = shape;
    const CONSOLE_CURSOR_INFO info = CursorInfo(shape);
    SetConsoleCursorInfo(output_, &info);
}

// Writes go to a console that may have gone (the window closed): what they
// would show is lost, and the run ends through the input.
void WindowsConsoleDevice::WriteText(std::u16string_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        if (!WriteConsoleW(output_, text.data(), static_cast<DWORD>(text.size()), &written,
                           nullptr) ||
            written == 0) {
            return;
        }
        text.remove_prefix(written);
    }
}

COORD WindowsConsoleDevice::WindowOrigin() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output_, &info)) {
        return COORD{0, 0};
    }
    return COORD{info.srWindow.Left, info.srWindow.Top};
}
