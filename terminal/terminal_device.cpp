#include "terminal/terminal_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>

#include "console/endings.h"
#include "console/key_codes.h"
#include "console/size_notice.h"
#include "terminal/plain_rows.h"
#include "terminal/terminal_capabilities.h"

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;
constexpr long long kNanosecondsPerMs = 1'000'000;
constexpr long long kBackToBack = 5 * kNanosecondsPerMs;

termios TerminalSettings() {
    termios settings{};
    if (isatty(kIn) == 0 || isatty(kOut) == 0 || tcgetattr(kIn, &settings) != 0) {
        throw NotATerminal{};
    }
    return settings;
}

// No echo, no line editing, no signals from keys and no flow control, so
// that Ctrl-C, Ctrl-S and Ctrl-Z arrive as bytes. A line feed goes out as
// it is: the writer sends its own CR before it, which ONLCR would double.
termios RawSettings(termios settings) {
    settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                               ICRNL | IXON | IXOFF);
    settings.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return settings;
}

// How long the last writes of a run that a signal ends may wait for a
// terminal that has stopped reading.
constexpr long long kStallGrace = 300 * kNanosecondsPerMs;

// A descriptor of the terminal of its own, non-blocking; standard output
// itself (blocking) where the terminal cannot be opened by name.
int OpenOwnOutput() {
    const char* name = ttyname(kOut);
    const int fd = name == nullptr ? -1 : open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    return fd >= 0 ? fd : kOut;
}

timespec TimeLeft(long long nanoseconds) {
    const long long left = std::max(nanoseconds, 0LL);
    return timespec{static_cast<time_t>(left / (1000 * kNanosecondsPerMs)),
                    static_cast<long>(left % (1000 * kNanosecondsPerMs))};
}

bool InForeground() {
    return tcgetpgrp(kIn) == getpgrp();
}

TerminalCapabilities Capabilities() {
    return CapabilitiesFromTerminfo(kOut);
}

}  // namespace

TerminalDevice::TerminalDevice()
    : saved_(TerminalSettings()),
      charset_(TerminalCharset::FromLocale()),
      writer_(charset_.glyphs, Capabilities()),
      decoder_(charset_.typed ? &*charset_.typed : nullptr),
      out_(OpenOwnOutput()) {
    signals_.emplace(kIn, saved_, out_);
    try {
        TakeTerminal();
        CheckSize();
    } catch (...) {
        Restore();
        throw;
    }
}

TerminalDevice::~TerminalDevice() {
    Restore();
    if (out_ != kOut) {
        close(out_);
    }
}

// While another key is already waiting, the screen it will change is not
// drawn: a burst of keys costs one update, drawn when the keys run out or
// before anything that takes time or makes a sound.
void TerminalDevice::Show(const TextScreen& screen) {
    Service();
    last_screen_ = screen;
    has_screen_ = true;
    if (!too_small_) {
        draw_pending_ = true;
        if (keys_.Empty()) {
            DrawPending();
        }
    }
}

Key TerminalDevice::ReadKey() {
    for (;;) {
        Service();
        if (!keys_.Empty()) {
            return keys_.Pop();
        }
        DrawPending();
        Await(std::nullopt);
    }
}

void TerminalDevice::WaitMs(unsigned milliseconds) {
    // A wait that follows the one before at once counts from that one's
    // deadline, so that an animation takes the sum of its delays, not that
    // plus every wake-up's lateness.
    const Clock now = Now();
    const Clock start = now - wait_deadline_ < kBackToBack ? wait_deadline_ : now;
    const Clock deadline = start + static_cast<Clock>(milliseconds) * kNanosecondsPerMs;
    wait_deadline_ = deadline;
    DrawPending();
    for (;;) {
        Service();
        if (keys_.Holds(keys::kCtrlBreak)) {
            throw BreakRequested{};
        }
        if (Now() >= deadline) {
            return;
        }
        Await(deadline);
    }
}

void TerminalDevice::ToneOn(unsigned) {
    Bell();
}

void TerminalDevice::Bell() {
    Service();
    DrawPending();
    Send("\a");
}

Date TerminalDevice::Today() {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void TerminalDevice::Restore() {
    if (restored_) {
        return;
    }
    // The run is over: what is still sent may fail or stall, but nothing
    // throws any more.
    ending_thrown_ = true;
    if (draw_pending_ && !too_small_) {
        DrawPending();
    }
    HandBack();
    if (too_small_ && has_screen_ && !terminal_gone_) {
        WriteOut(PlainRows(last_screen_, charset_));
    }
    signals_.reset();
}

TerminalDevice::Clock TerminalDevice::Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<Clock>(now.tv_sec) * 1000 * kNanosecondsPerMs + now.tv_nsec;
}

// Raw mode, set at once as in HandBack, and autowrap off with the next
// bytes sent.
void TerminalDevice::TakeTerminal() {
    const termios raw = RawSettings(saved_);
    tcsetattr(kIn, TCSANOW, &raw);
    restored_ = false;
    autowrap_off_ = false;
}

// Settings are put back at once, not after the output drains: output was
// processed when it was written, and a terminal that stopped reading must
// not keep the settings raw. Nothing is flushed: typed keys stay for the
// shell.
void TerminalDevice::HandBack() {
    restored_ = true;
    if (!terminal_gone_) {
        std::array<char, 64> sequence;
        WriteOut(
            std::string_view(sequence.data(), RestoreSequence(shown_rows_, AtBottom(), sequence)));
    }
    tcsetattr(kIn, TCSANOW, &saved_);
}

// A stop hands the terminal back first, unless the process is in the
// background, where the terminal is another job's.
void TerminalDevice::Pause(int stop_signal) {
    if (InForeground()) {
        HandBack();
    }
    signals_->Stop(stop_signal);
    signals_->TakeContinued();
    Retake();
}

// Continued: whoever ran meanwhile may have changed the settings and the
// screen, so both are set again in full.
void TerminalDevice::Retake() {
    TakeTerminal();
    CheckSize();
}

template <class Ending>
void TerminalDevice::EndOnce(Ending ending) {
    if (ending_thrown_) {
        return;
    }
    ending_thrown_ = true;
    throw ending;
}

void TerminalDevice::EndBySignal(int signal_number) {
    if (signal_number == SIGINT) {
        EndOnce(BreakRequested{});
    }
    EndOnce(TerminatedBySignal{signal_number});
}

// Acts on the signals that came: an ending one ends the run, once, so that
// the ending can still show its last words; a stop hands the terminal back;
// a resize or a continue draws the screen anew.
void TerminalDevice::Service() {
    signals_->Drain();
    if (const int signal_number = signals_->EndingSignal(); signal_number != 0) {
        EndBySignal(signal_number);
    }
    if (const int stop_signal = signals_->TakeStop(); stop_signal != 0) {
        Pause(stop_signal);
    }
    if (signals_->TakeContinued()) {
        Retake();
    }
    if (signals_->TakeResize()) {
        CheckSize();
    }
}

// Blocks until input, a signal or the deadline; a lone ESC's silence is a
// deadline of its own. Takes in what the terminal sent.
void TerminalDevice::Await(std::optional<Clock> deadline) {
    if (decoder_.Unfinished()) {
        deadline = std::min(deadline.value_or(SilenceEnd()), SilenceEnd());
    }
    const timespec timeout = TimeLeft(deadline.value_or(0) - Now());
    std::array<pollfd, 2> watched = {pollfd{kIn, POLLIN, 0}, pollfd{signals_->WakeFd(), POLLIN, 0}};
    if (ppoll(watched.data(), watched.size(), deadline ? &timeout : nullptr, nullptr) > 0 &&
        watched[0].revents != 0) {
        ReadInput();
    }
    // Measured from the latest input: bytes just read (an ESC that may start
    // a sequence) get their whole silence before they count as a lone key.
    if (decoder_.Unfinished() && Now() >= SilenceEnd()) {
        decoder_.Silence();
    }
    TakeKeys();
}

void TerminalDevice::TakeKeys() {
    while (decoder_.HasKey()) {
        const Key key = decoder_.PopKey();
        if (!typed_behind_notice_ || key.code == keys::kCtrlBreak) {
            keys_.Push(key);
        }
    }
}

bool TerminalDevice::AtBottom() const {
    return shown_rows_ >= terminal_rows_;
}

TerminalDevice::Clock TerminalDevice::SilenceEnd() const {
    return last_input_ + static_cast<Clock>(KeyDecoder::kEscapeTimeoutMs) * kNanosecondsPerMs;
}

void TerminalDevice::ReadInput() {
    char bytes[256];
    const ssize_t count = read(kIn, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    if (count <= 0) {
        // The end of input, or an error: the terminal has hung up.
        terminal_gone_ = true;
        EndOnce(TerminatedBySignal{SIGHUP});
        return;
    }
    decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)));
    last_input_ = Now();
    typed_behind_notice_ = too_small_;
}

// A terminal smaller than the screen shows a notice until it is enlarged;
// every change of size draws the whole screen anew.
void TerminalDevice::CheckSize() {
    winsize size{};
    if (ioctl(kOut, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        size.ws_col = TextScreen::kColumns;  // a terminal that cannot tell is taken as large enough
        size.ws_row = TextScreen::kRows;
    }
    writer_.Invalidate();
    terminal_rows_ = size.ws_row;
    too_small_ = size.ws_col < TextScreen::kColumns || size.ws_row < TextScreen::kRows;
    if (too_small_) {
        ShowNotice(size.ws_col, size.ws_row);
    } else if (has_screen_) {
        Draw(last_screen_);
    }
}

void TerminalDevice::ShowNotice(int columns, int rows) {
    const std::vector<std::string> lines = SizeNoticeLines(columns, rows);
    std::string notice = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        notice += i == 0 ? "" : "\r\n";
        notice += charset_.PlainText(lines[i]);
    }
    Send(notice);
    SetShownRows(static_cast<int>(lines.size()));
}

void TerminalDevice::Draw(const TextScreen& screen) {
    draw_pending_ = false;
    Send(writer_.Render(screen));
    SetShownRows(writer_.LastUsedRow());
}

void TerminalDevice::DrawPending() {
    if (draw_pending_) {
        Draw(last_screen_);
    }
}

// A failed write ends the run, as a hangup where the terminal is gone (EIO)
// and as runtime error 101 otherwise; after that nothing more is sent. A
// write cut short leaves the terminal's content unknown. The first bytes
// sent after taking the terminal carry the switch of autowrap off (column
// 80 of row 25 must never scroll), so that the first frame is one write.
void TerminalDevice::Send(std::string_view bytes) {
    if (terminal_gone_ || bytes.empty()) {
        return;
    }
    if (!autowrap_off_) {
        autowrap_off_ = true;
        std::string first = "\x1b[?7l";
        first += bytes;
        Send(first);
        return;
    }
    const Sent sent = WriteOut(bytes);
    const int error = errno;
    if (sent == Sent::kAll) {
        return;
    }
    writer_.Invalidate();
    if (sent == Sent::kFailed) {
        terminal_gone_ = true;
        if (error == EIO) {
            EndOnce(TerminatedBySignal{SIGHUP});
        }
        EndOnce(RuntimeFault{101, "write terminal"});
    } else if (sent == Sent::kEnding) {
        EndBySignal(signals_->EndingSignal());
        terminal_gone_ = true;  // stalled past the ending's grace
    }
}

// Writes everything, waiting while the terminal is slow, unless a signal
// asks for an ending or a stop meanwhile.
TerminalDevice::Sent TerminalDevice::WriteOut(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(out_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR) {
            if (signals_->StopPending()) {
                return Sent::kStopped;  // a write from the background: stop at the next call
            }
            continue;
        }
        if (written == 0 || errno != EAGAIN) {
            return Sent::kFailed;
        }
        if (const Sent waited = AwaitRoom(); waited != Sent::kAll) {
            return waited;
        }
    }
    return Sent::kAll;
}

// Waits until the terminal takes bytes again. An ending signal cuts the
// wait short: at once while its ending is still to be thrown, and after
// the grace when only the ending's last words are waiting.
TerminalDevice::Sent TerminalDevice::AwaitRoom() {
    for (;;) {
        signals_->Drain();
        std::optional<Clock> deadline;
        if (signals_->EndingSignal() != 0) {
            if (!give_up_at_) {
                give_up_at_ = Now() + kStallGrace;
            }
            if (!ending_thrown_ || Now() >= *give_up_at_) {
                return Sent::kEnding;
            }
            deadline = give_up_at_;
        }
        const timespec timeout = TimeLeft(deadline.value_or(0) - Now());
        std::array<pollfd, 2> watched = {pollfd{out_, POLLOUT, 0},
                                         pollfd{signals_->WakeFd(), POLLIN, 0}};
        if (ppoll(watched.data(), watched.size(), deadline ? &timeout : nullptr, nullptr) > 0 &&
            watched[0].revents != 0) {
            return Sent::kAll;
        }
    }
}

void TerminalDevice::SetShownRows(int rows) {
    shown_rows_ = rows;
    signals_->SetShownRows(rows, AtBottom());
}
