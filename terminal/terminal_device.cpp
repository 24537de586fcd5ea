#include "terminal/terminal_device.h"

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

// Writes everything, waiting when the terminal is slow; false on failure.
bool WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(kOut, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EAGAIN) {
            pollfd out{kOut, POLLOUT, 0};
            poll(&out, 1, -1);
        } else if (written == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

TerminalCapabilities Capabilities() {
    return CapabilitiesFromTerminfo(kOut);
}

}  // namespace

TerminalDevice::TerminalDevice()
    : saved_(TerminalSettings()),
      charset_(TerminalCharset::FromLocale()),
      writer_(charset_.glyphs, Capabilities()),
      decoder_(charset_.typed ? &*charset_.typed : nullptr) {
    signals_.emplace(kIn, saved_, kOut);
    const termios raw = RawSettings(saved_);
    tcsetattr(kIn, TCSADRAIN, &raw);
    restored_ = false;
    try {
        CheckSize();
    } catch (...) {
        Restore();
        throw;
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
    restored_ = true;
    if (draw_pending_ && !too_small_) {
        try {
            DrawPending();
        } catch (const RuntimeFault&) {
            // The terminal is gone: nothing more can be shown on it.
        }
    }
    std::array<char, 64> sequence;
    WriteAll(std::string_view(sequence.data(), RestoreSequence(shown_rows_, AtBottom(), sequence)));
    tcsetattr(kIn, TCSADRAIN, &saved_);  // no flush: typed keys stay for the shell
    signals_.reset();
}

TerminalDevice::Clock TerminalDevice::Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<Clock>(now.tv_sec) * 1000 * kNanosecondsPerMs + now.tv_nsec;
}

// Acts on the signals that came: an ending one ends the run, once, so that
// the ending can still show its last words; a resize redraws.
void TerminalDevice::Service() {
    signals_->Drain();
    if (const int signal_number = signals_->EndingSignal(); signal_number != 0 && !ending_thrown_) {
        ending_thrown_ = true;
        if (signal_number == SIGINT) {
            throw BreakRequested{};
        }
        throw TerminatedBySignal{signal_number};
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
    timespec timeout{};
    if (deadline) {
        const Clock left = std::max<Clock>(*deadline - Now(), 0);
        timeout.tv_sec = static_cast<time_t>(left / (1000 * kNanosecondsPerMs));
        timeout.tv_nsec = static_cast<long>(left % (1000 * kNanosecondsPerMs));
    }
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
        terminal_gone_ = true;
        throw TerminatedBySignal{SIGHUP};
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

// A failed write ends the run once; after that the terminal is gone, and
// what the ending still shows is dropped. The first bytes sent carry the
// switch of autowrap off (column 80 of row 25 must never scroll), so that
// the first frame is one write.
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
    if (!WriteAll(bytes)) {
        terminal_gone_ = true;
        throw RuntimeFault{101, "write terminal"};
    }
}

void TerminalDevice::SetShownRows(int rows) {
    shown_rows_ = rows;
    signals_->SetShownRows(rows, AtBottom());
}
