#include "terminal/terminal_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>

#include "console/endings.h"
#include "terminal/plain_rows.h"

namespace {

static_assert(kHangupSignal == SIGHUP);

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;
using std::chrono::nanoseconds;
using namespace std::chrono_literals;

// How late a wake-up by ppoll may come.
constexpr auto kSlack = 5ms;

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
constexpr auto kStallGrace = 300ms;

// A descriptor of the terminal of its own, non-blocking; standard output
// itself where the terminal cannot be opened by name (it belongs to another
// user). Its file status flags are the shell's too, and a process killed
// outright could never put them back: they are left alone, and a timer
// bounds each of its writes instead.
int OpenOwnOutput() {
    const char* name = ttyname(kOut);
    const int fd = name == nullptr ? -1 : open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    return fd >= 0 ? fd : kOut;
}

timespec TimeLeft(nanoseconds left) {
    left = std::max(left, nanoseconds::zero());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    return timespec{static_cast<time_t>(seconds.count()),
                    static_cast<long>((left - seconds).count())};
}

// Whether the terminal is known to be another process group's. Without a
// controlling terminal (tcgetpgrp fails) there is no foreground to wait for.
bool InBackground() {
    const pid_t foreground = tcgetpgrp(kIn);
    return foreground > 0 && foreground != getpgrp();
}

}  // namespace

TerminalDevice::TerminalDevice()
    : WindowedDevice(kSlack),
      saved_(TerminalSettings()),
      charset_(TerminalCharset::FromLocale()),
      traits_(TraitsFromTerminfo(kOut)),
      writer_(charset_.glyphs, traits_.writer),
      decoder_(charset_.typed ? &*charset_.typed : nullptr, charset_.multibyte.get()),
      out_(OpenOwnOutput()) {
    signals_.emplace(kIn, saved_, out_, traits_.cursor.reset);
    try {
        AwaitForeground();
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

void TerminalDevice::ToneOn(unsigned) {
    Bell();
}

void TerminalDevice::Bell() {
    Service();
    Flush();
    Send("\a");
}

void TerminalDevice::Restore() {
    if (restored_) {
        return;
    }
    // The run is over: what is still sent may fail or stall, but nothing
    // throws any more. A terminal that is another job's by now is left
    // alone.
    ending_thrown_ = true;
    if (InBackground()) {
        restored_ = true;
    } else {
        Flush();
        HandBack();
        if (TooSmall() && HasScreen() && !terminal_gone_) {
            WriteOut(PlainRows(LastScreen(), charset_));
        }
    }
    signals_.reset();
}

TerminalDevice::Time TerminalDevice::Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec) + nanoseconds(now.tv_nsec);
}

void TerminalDevice::Poll() {
    Service();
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
        WriteOut(std::string_view(
            sequence.data(),
            RestoreSequence(traits_.cursor.reset, shown_rows_, terminal_rows_, sequence)));
    }
    tcsetattr(kIn, TCSANOW, &saved_);
}

// A stop hands the terminal back first, unless the process is in the
// background, where the terminal is another job's. A terminal that stopped
// reading gets the hand-back's bytes only for a while: the stop comes.
void TerminalDevice::Pause(int stop_signal) {
    if (!InBackground()) {
        stall_deadline_ = Now() + kStallGrace;
        HandBack();
        stall_deadline_.reset();
    }
    signals_->Stop(stop_signal);
    Resume();
}

// Continued: an ending that came meanwhile is acted on first, and the
// terminal is taken again only in the foreground. Whoever ran meanwhile may
// have changed the settings and the screen, so both are set again in full.
void TerminalDevice::Resume() {
    AwaitForeground();
    TakeTerminal();
    CheckSize();
}

// A process in the background never writes to the terminal nor sets it,
// which would stop it with SIGTTOU or draw over another job: it stops as
// that write would, quietly, until the shell gives it the foreground, and
// an ending signal that comes meanwhile ends it there. Where the stop
// cannot happen (SIGTTOU ignored, the process group orphaned) it goes on as
// the system lets it.
void TerminalDevice::AwaitForeground() {
    for (;;) {
        if (const int signal_number = signals_->EndingSignal(); signal_number != 0) {
            EndBySignal(signal_number);
        }
        if (!InBackground() || !signals_->Stop(SIGTTOU)) {
            return;
        }
        signals_->Drain();
    }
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
        Resume();
    }
    if (signals_->TakeResize()) {
        CheckSize();
    }
}

// A lone ESC's silence is a deadline of its own. A signal noted while a
// write waited (a stop during a stall) is acted on before any wait.
void TerminalDevice::Block(std::optional<Time> deadline) {
    if (signals_->NoticeWaiting()) {
        return;
    }
    if (decoder_.Unfinished()) {
        deadline = std::min(deadline.value_or(SilenceEnd()), SilenceEnd());
    }
    const timespec timeout = TimeLeft(deadline.value_or(Time{}) - Now());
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
        Typed(key, typed_behind_notice_);
    }
}

TerminalDevice::Time TerminalDevice::SilenceEnd() const {
    return last_input_ + std::chrono::milliseconds(KeyDecoder::kEscapeTimeoutMs);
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
        signals_->HungUp();
        EndOnce(TerminatedBySignal{SIGHUP});
        return;
    }
    decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)));
    last_input_ = Now();
    typed_behind_notice_ = TooSmall();
}

void TerminalDevice::CheckSize() {
    winsize size{};
    if (ioctl(kOut, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        size.ws_col = TextScreen::kColumns;  // a terminal that cannot tell is taken as large enough
        size.ws_row = TextScreen::kRows;
    }
    writer_.Invalidate();
    terminal_rows_ = size.ws_row;
    Resized(size.ws_col, size.ws_row);
}

// The notice stands in the terminal's own colours, so its cursor is the
// terminal's own too: the program's light grey would be a faint block on a
// light theme. The first bytes after it carry autowrap's switch and the
// program's cursor colour again, as after taking the terminal.
void TerminalDevice::ShowNotice(const std::vector<std::string>& lines, int, int) {
    std::string notice = "\x1b[0m\x1b[H\x1b[2J";
    notice += traits_.cursor.reset;
    notice += "\x1b[?25h";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        notice += i == 0 ? "" : "\r\n";
        notice += charset_.PlainText(lines[i]);
    }
    Send(notice);
    autowrap_off_ = false;
    SetShownRows(static_cast<int>(lines.size()));
}

void TerminalDevice::Draw(const TextScreen& screen) {
    Send(writer_.Render(screen));
    SetShownRows(writer_.LastUsedRow());
}

// A failed write ends the run, as a hangup where the terminal is gone (EIO)
// and as runtime error 101 otherwise; after that nothing more is sent. A
// write cut short leaves the terminal's content unknown. The first bytes
// sent after taking the terminal carry the switch of autowrap off (column
// 80 of row 25 must never scroll) and the cursor's colour, so that the
// first frame is one write.
void TerminalDevice::Send(std::string_view bytes) {
    if (terminal_gone_ || bytes.empty()) {
        return;
    }
    if (!autowrap_off_) {
        autowrap_off_ = true;
        std::string first = "\x1b[?7l";
        first += traits_.cursor.colour;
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
    // A stop is acted on at the next call, which draws the screen anew.
}

// Writes everything, waiting while the terminal is slow, unless a signal
// asks for an ending or a stop meanwhile. A write that a signal cut short
// waits as one that found no room.
TerminalDevice::Sent TerminalDevice::WriteOut(std::string_view bytes) {
    while (!bytes.empty()) {
        const long written = WriteSome(bytes);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR && signals_->StopPending()) {
            return Sent::kStopped;  // a write from the background: stop at the next call
        }
        if (written == 0 || (errno != EAGAIN && errno != EINTR)) {
            return Sent::kFailed;
        }
        if (const Sent waited = AwaitRoom(); waited != Sent::kAll) {
            return waited;
        }
    }
    return Sent::kAll;
}

// One write; on the blocking standard output, cut short by the write timer
// where the terminal takes nothing for a while.
long TerminalDevice::WriteSome(std::string_view bytes) {
    const bool bounded = out_ == kOut;
    if (bounded) {
        signals_->BoundWrites(true);
    }
    const ssize_t written = write(out_, bytes.data(), bytes.size());
    const int error = errno;
    if (bounded) {
        signals_->BoundWrites(false);
    }
    errno = error;
    return written;
}

// Waits until the terminal takes bytes again. An ending signal cuts the
// wait short: at once while its ending is still to be thrown, and after
// the grace when only the ending's last words are waiting. A stop cuts it
// short at once, and a hand-back for a stop waits only until its deadline.
TerminalDevice::Sent TerminalDevice::AwaitRoom() {
    for (;;) {
        signals_->Drain();
        if (signals_->StopPending()) {
            return Sent::kStopped;
        }
        std::optional<Time> deadline = stall_deadline_;
        if (deadline && Now() >= *deadline) {
            return Sent::kStopped;
        }
        if (signals_->EndingSignal() != 0) {
            if (!give_up_at_) {
                give_up_at_ = Now() + kStallGrace;
            }
            if (!ending_thrown_ || Now() >= *give_up_at_) {
                return Sent::kEnding;
            }
            deadline = std::min(deadline.value_or(*give_up_at_), *give_up_at_);
        }
        const timespec timeout = TimeLeft(deadline.value_or(Time{}) - Now());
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
    signals_->SetShownRows(rows, terminal_rows_);
}
