#pragma once
// The real terminal: our own delta ANSI writer and key decoder over termios.
// It draws over the normal screen at the top-left (no alternate screen), so
// the last screen stays visible after the end, and hands the terminal back
// exactly as it found it on every way out.

#include <termios.h>

#include <optional>
#include <stdexcept>
#include <string_view>

#include "console/device.h"
#include "console/key_buffer.h"
#include "console/text_screen.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_charset.h"
#include "terminal/terminal_signals.h"
#include "vt/screen_writer.h"

// Standard input or output is not a terminal: main reports it in one line
// on standard error and ends with exit code 1.
struct NotATerminal : std::runtime_error {
    NotATerminal() : std::runtime_error("standard input and output must be a terminal") {}
};

class TerminalDevice final : public Device {
public:
    // Takes the terminal of standard input and output: raw mode, autowrap
    // off, signals watched. Throws NotATerminal before touching anything.
    TerminalDevice();
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;
    ~TerminalDevice() override;

    void Show(const TextScreen& screen) override;
    // A Ctrl-C comes back as the key 3; the Console makes it a break.
    Key ReadKey() override;
    // Keeps to the time by the monotonic clock; keys typed meanwhile are
    // kept (up to the key buffer's bound), except that a Ctrl-C throws
    // BreakRequested at once.
    void WaitMs(unsigned milliseconds) override;
    // The tone is the terminal's bell, once.
    void ToneOn(unsigned hertz) override;
    void ToneOff() override {}
    void Bell() override;
    Date Today() override;

    // Hands the terminal back: attributes reset, autowrap on, cursor shown
    // below what the last screen shows, termios as before. When the run
    // ends while the size notice stands, the last screen's rows that show
    // text follow as plain lines, so that its last words can be read.
    // Idempotent; it never waits long on a terminal that stopped reading
    // once an ending signal came.
    void Restore();

private:
    using Clock = long long;  // nanoseconds of CLOCK_MONOTONIC

    // How the bytes of one Send went.
    enum class Sent { kAll, kFailed, kEnding, kStopped };

    static Clock Now();
    void TakeTerminal();
    void HandBack();
    void Pause(int stop_signal);
    void Retake();
    void Service();
    // The first ending thrown ends the run; any later one is dropped, so
    // that the ending's last words can still be shown.
    template <class Ending>
    void EndOnce(Ending ending);
    void EndBySignal(int signal_number);
    void Await(std::optional<Clock> deadline);
    // When the bytes read last have been followed by enough silence.
    Clock SilenceEnd() const;
    // Whether the last row in use is the terminal's bottom row.
    bool AtBottom() const;
    void ReadInput();
    // Moves what the decoder made of the input into the key buffer. While
    // the size notice stands the screen cannot be seen, so keys typed then
    // are dropped, all but Ctrl-C; also a lone ESC that its silence makes
    // a key only after the window has been enlarged.
    void TakeKeys();
    void CheckSize();
    void ShowNotice(int columns, int rows);
    void Draw(const TextScreen& screen);
    void DrawPending();
    void Send(std::string_view bytes);
    Sent WriteOut(std::string_view bytes);
    Sent AwaitRoom();
    void SetShownRows(int rows);

    termios saved_{};
    TerminalCharset charset_;
    ScreenWriter writer_;
    KeyDecoder decoder_;
    KeyBuffer keys_;
    // The terminal opened anew for writing, non-blocking, so that waiting
    // for a slow terminal can give way to a signal; the descriptor the
    // shell shares keeps its own flags.
    int out_ = -1;
    std::optional<SignalWatch> signals_;
    TextScreen last_screen_;
    bool has_screen_ = false;
    bool draw_pending_ = false;  // last_screen_ is not drawn yet
    bool autowrap_off_ = false;  // the terminal has been sent ESC [ ? 7 l
    bool too_small_ = false;
    bool typed_behind_notice_ = false;  // the input read last came while too small
    int terminal_rows_ = TextScreen::kRows;
    int shown_rows_ = -1;  // -1 until something is drawn
    Clock last_input_ = 0;
    Clock wait_deadline_ = 0;
    // Once an ending signal came, writes wait for a stalled terminal only
    // until then.
    std::optional<Clock> give_up_at_;
    bool ending_thrown_ = false;
    bool terminal_gone_ = false;  // hung up or unwritable
    bool restored_ = true;
};
