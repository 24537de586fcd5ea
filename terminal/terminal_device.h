#pragma once
// The real terminal: our own delta ANSI writer and key decoder over termios.
// It draws over the normal screen at the top-left (no alternate screen), so
// the last screen stays visible after the end, and hands the terminal back
// exactly as it found it on every way out.

#include <termios.h>

#include <optional>
#include <stdexcept>
#include <string_view>

#include "console/text_screen.h"
#include "console/windowed_device.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_charset.h"
#include "terminal/terminal_signals.h"
#include "vt/screen_writer.h"

// Standard input or output is not a terminal: main reports it in one line
// on standard error and ends with exit code 1.
struct NotATerminal : std::runtime_error {
    NotATerminal() : std::runtime_error("standard input and output must be a terminal") {}
};

class TerminalDevice final : public WindowedDevice {
public:
    // Takes the terminal of standard input and output: raw mode, autowrap
    // off, the cursor in the VGA's style and a colour that shows on the
    // program's screen where the terminal takes them, signals watched. Throws NotATerminal before
    // touching anything.
    TerminalDevice();
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;
    ~TerminalDevice() override;

    // The tone is the terminal's bell, once.
    void ToneOn(unsigned hertz) override;
    void ToneOff() override {}
    void Bell() override;

    // Hands the terminal back: attributes reset, autowrap on, the cursor in
    // the terminal's own style and colour, shown below what the last screen
    // shows, termios as before. When the run
    // ends while the size notice stands, the last screen's rows that show
    // text follow as plain lines, so that its last words can be read.
    // Idempotent; it never waits long on a terminal that stopped reading
    // once an ending signal came.
    void Restore();

private:
    // How the bytes of one Send went.
    enum class Sent { kAll, kFailed, kEnding, kStopped };

    // CLOCK_MONOTONIC.
    Time Now() override;
    // The signals that came.
    void Poll() override;
    // Until input, a signal or the deadline.
    void Block(std::optional<Time> deadline) override;
    void Draw(const TextScreen& screen) override;
    void ShowNotice(const std::vector<std::string>& lines, int columns, int rows) override;
    void TakeTerminal();
    void HandBack();
    void Pause(int stop_signal);
    void Resume();
    void AwaitForeground();
    void Service();
    // The first ending thrown ends the run; any later one is dropped, so
    // that the ending's last words can still be shown.
    template <class Ending>
    void EndOnce(Ending ending);
    void EndBySignal(int signal_number);
    // When the bytes read last have been followed by enough silence.
    Time SilenceEnd() const;
    void ReadInput();
    // Moves what the decoder made of the input into the key buffer; a
    // key counts as typed behind the notice by when its bytes came, so
    // that a lone ESC that its silence makes a key only after the window
    // has been enlarged is dropped too.
    void TakeKeys();
    void CheckSize();
    void Send(std::string_view bytes);
    Sent WriteOut(std::string_view bytes);
    long WriteSome(std::string_view bytes);
    Sent AwaitRoom();
    void SetShownRows(int rows);

    termios saved_{};
    TerminalCharset charset_;
    TerminalTraits traits_;
    ScreenWriter writer_;
    KeyDecoder decoder_;
    // The terminal opened anew for writing, non-blocking, so that waiting
    // for a slow terminal can give way to a signal; the descriptor the
    // shell shares keeps its own flags. Standard output, left blocking as
    // the shell has it, where the terminal cannot be opened anew.
    int out_ = -1;
    std::optional<SignalWatch> signals_;
    bool autowrap_off_ = false;         // the terminal has been sent ESC [ ? 7 l
    bool typed_behind_notice_ = false;  // the input read last came while too small
    int terminal_rows_ = TextScreen::kRows;
    int shown_rows_ = -1;  // -1 until something is drawn
    Time last_input_{};
    // Once an ending signal came, writes wait for a stalled terminal only
    // until then.
    std::optional<Time> give_up_at_;
    // While the terminal is handed back for a stop, its writes wait only
    // until then.
    std::optional<Time> stall_deadline_;
    bool ending_thrown_ = false;
    bool terminal_gone_ = false;  // hung up or unwritable
    bool restored_ = true;
};
