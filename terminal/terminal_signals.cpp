#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string_view>

#include "console/prompt_place.h"

namespace {

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array kStopSignals = {SIGTSTP, SIGTTIN, SIGTTOU};
// Faults raised by the instruction that runs: returning from the handler
// runs it again, now under the earlier handler.
constexpr std::array kFaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
// Every other signal whose default ends the process, and the real-time
// range after it (its bounds are the C library's, known only at run time).
constexpr std::array kFatalSignals = {
    SIGABRT, SIGQUIT,   SIGPIPE, SIGUSR1, SIGUSR2, SIGXCPU,   SIGSYS,
    SIGTRAP, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT,
};
// How long a write to a blocking terminal may wait before the write timer
// cuts it short.
constexpr long kWriteBoundNs = 100'000'000;

struct Watched {
    int signal_number = 0;
    struct sigaction previous {};
    struct sigaction ours {};
};

// A signal handler can reach no other state than this; SignalWatch owns it
// while it exists.
struct WatchState {
    int wake_read = -1;
    int wake_write = -1;
    int tty_in = -1;
    int tty_out = -1;
    termios saved{};
    std::array<char, 24> look_reset{};
    std::size_t look_reset_size = 0;
    volatile std::sig_atomic_t woken = 0;  // the pipe may hold a wake
    volatile std::sig_atomic_t ending = 0;
    volatile std::sig_atomic_t resized = 0;
    volatile std::sig_atomic_t stop = 0;
    volatile std::sig_atomic_t continued = 0;
    volatile std::sig_atomic_t shown_rows = -1;
    volatile std::sig_atomic_t terminal_rows = 0;
    // tty_out is blocking, and the write timer bounds its writes.
    volatile std::sig_atomic_t bounded = 0;
    timer_t write_timer{};
    // SIGALRM was ignored before the watch: only the timer's own counts.
    volatile std::sig_atomic_t alarm_ignored = 0;
    std::array<Watched, NSIG> watched{};  // each signal at most once
    std::size_t watched_count = 0;
};
WatchState watch;

template <std::size_t N>
bool IsOneOf(int signal_number, const std::array<int, N>& signals) {
    for (const int listed : signals) {
        if (listed == signal_number) {
            return true;
        }
    }
    return false;
}

std::size_t Append(std::array<char, 64>& out, std::size_t at, std::string_view text) {
    for (const char c : text) {
        out[at++] = c;
    }
    return at;
}

std::size_t AppendNumber(std::array<char, 64>& out, std::size_t at, int number) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (count > 0) {
        out[at++] = digits[--count];
    }
    return at;
}

void SetWriteTimer(long nanoseconds) {
    itimerspec every{};
    every.it_value.tv_nsec = nanoseconds;
    every.it_interval.tv_nsec = nanoseconds;
    timer_settime(watch.write_timer, 0, &every, nullptr);
}

// As much as the terminal takes now: a terminal that stopped reading gets
// nothing rather than a handler that hangs. A blocking one is written only
// where it takes bytes at all, and the write timer cuts short a write that
// waits for more room.
void WriteWithoutWaiting(int fd, const char* bytes, std::size_t size) {
    if (watch.bounded != 0) {
        pollfd out{fd, POLLOUT, 0};
        if (poll(&out, 1, 0) != 1 || (out.revents & POLLOUT) == 0) {
            return;
        }
        SetWriteTimer(kWriteBoundNs);
    }
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written <= 0) {
            return;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void Wake() {
    const char byte = 0;
    watch.woken = 1;
    if (write(watch.wake_write, &byte, 1) < 0) {
        return;  // the pipe is full: a wake is pending anyway
    }
}

Watched* Find(int signal_number) {
    for (std::size_t i = 0; i < watch.watched_count; ++i) {
        if (watch.watched[i].signal_number == signal_number) {
            return &watch.watched[i];
        }
    }
    return nullptr;
}

void Unblock(int signal_number) {
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
}

// Restores the terminal and lets the signal have its earlier effect, which
// for every signal routed here ends the process.
void DieOf(int signal_number, const siginfo_t* info) {
    const int saved_errno = errno;
    std::array<char, 64> sequence;
    WriteWithoutWaiting(
        watch.tty_out, sequence.data(),
        RestoreSequence(std::string_view(watch.look_reset.data(), watch.look_reset_size),
                        watch.shown_rows, watch.terminal_rows, sequence));
    tcsetattr(watch.tty_in, TCSANOW, &watch.saved);
    if (const Watched* watched = Find(signal_number)) {
        sigaction(signal_number, &watched->previous, nullptr);
    }
    errno = saved_errno;
    // A fault caught in the act happens again on return, now to the earlier
    // handler; any other signal is sent again.
    if (!IsOneOf(signal_number, kFaultSignals) || info->si_code <= 0) {
        Unblock(signal_number);
        raise(signal_number);
    }
}

// A terminal that closes sends its hangup twice (once as it goes, once as
// its session's leader dies of it): a second hangup is the same ending, and
// only a signal that asks again in its own right ends the process at once.
void OnEnding(int signal_number, siginfo_t* info, void*) {
    if (watch.ending == SIGHUP && signal_number == SIGHUP) {
        return;
    }
    if (watch.ending != 0) {
        DieOf(signal_number, info);
        return;
    }
    const int saved_errno = errno;
    watch.ending = signal_number;
    Wake();
    errno = saved_errno;
}

void OnFatal(int signal_number, siginfo_t* info, void*) {
    DieOf(signal_number, info);
}

// The write timer's signal only cuts a write short; a SIGALRM from anyone
// else ends the process as any fatal signal does, unless it was ignored.
void OnAlarm(int signal_number, siginfo_t* info, void*) {
    if (info->si_code != SI_TIMER && watch.alarm_ignored == 0) {
        DieOf(signal_number, info);
    }
}

// Resizes, stops and continues are noted for the device to act on.
void OnNotice(int signal_number, siginfo_t*, void*) {
    const int saved_errno = errno;
    if (signal_number == SIGWINCH) {
        watch.resized = 1;
    } else if (signal_number == SIGCONT) {
        watch.continued = 1;
    } else {
        watch.stop = signal_number;
    }
    Wake();
    errno = saved_errno;
}

enum class WhenIgnored { kKeep, kWatch };
enum class Restart { kYes, kNo };

// One call installs the handler and tells the one before; a signal that
// was ignored (started under nohup or the like) is given back to it.
void Install(int signal_number, void (*handler)(int, siginfo_t*, void*), WhenIgnored ignored,
             Restart restart = Restart::kYes) {
    struct sigaction action {};
    if (handler == nullptr) {
        action.sa_handler = SIG_IGN;
    } else {
        action.sa_sigaction = handler;
        action.sa_flags = SA_SIGINFO;
    }
    // A stop interrupts the call that waits, so that it is acted on at once.
    if (restart == Restart::kYes) {
        action.sa_flags |= SA_RESTART;
    }
    sigemptyset(&action.sa_mask);
    for (const int other : kEndingSignals) {
        sigaddset(&action.sa_mask, other);
    }
    sigaddset(&action.sa_mask, SIGWINCH);
    struct sigaction previous {};
    sigaction(signal_number, &action, &previous);
    if (ignored == WhenIgnored::kKeep && previous.sa_handler == SIG_IGN) {
        sigaction(signal_number, &previous, nullptr);
        return;
    }
    watch.watched[watch.watched_count++] = Watched{signal_number, previous, action};
}

}  // namespace

std::size_t RestoreSequence(std::string_view look_reset, int shown_rows, int terminal_rows,
                            std::array<char, 64>& out) {
    std::size_t at = Append(out, 0, "\x1b[0m\x1b[?7h");
    at = Append(out, at, look_reset);
    at = Append(out, at, "\x1b[?25h");
    if (shown_rows < 0) {
        return at;
    }
    const PromptPlace prompt = PromptPlaceAfter(shown_rows, terminal_rows);
    at = Append(out, at, "\x1b[");
    at = AppendNumber(out, at, prompt.row);
    at = Append(out, at, "H");
    // From the prompt's row down the rows are blank in the program's black,
    // or hold the status strip that the prompt takes: erased in the
    // terminal's own colours, so that on a light theme the shell's prompt
    // and cursor show.
    return Append(out, at, "\x1b[J");
}

SignalWatch::SignalWatch(int tty_in, const termios& saved, int tty_out,
                         std::string_view look_reset) {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        fds[0] = fds[1] = -1;
    }
    watch.wake_read = fds[0];
    watch.wake_write = fds[1];
    watch.tty_in = tty_in;
    watch.tty_out = tty_out;
    watch.saved = saved;
    watch.look_reset_size = std::min(look_reset.size(), watch.look_reset.size());
    std::copy_n(look_reset.begin(), watch.look_reset_size, watch.look_reset.begin());
    watch.ending = 0;
    watch.resized = 0;
    watch.stop = 0;
    watch.continued = 0;
    watch.shown_rows = -1;
    watch.terminal_rows = 0;
    watch.bounded = 0;
    watch.watched_count = 0;
    for (const int signal_number : kEndingSignals) {
        Install(signal_number, OnEnding, WhenIgnored::kKeep);
    }
    for (const int signal_number : kStopSignals) {
        Install(signal_number, OnNotice, WhenIgnored::kKeep, Restart::kNo);
    }
    Install(SIGCONT, OnNotice, WhenIgnored::kWatch);
    Install(SIGWINCH, OnNotice, WhenIgnored::kWatch);
    for (const int signal_number : kFaultSignals) {
        Install(signal_number, OnFatal, WhenIgnored::kWatch);
    }
    for (const int signal_number : kFatalSignals) {
        Install(signal_number, OnFatal, WhenIgnored::kKeep);
    }
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
        Install(signal_number, OnFatal, WhenIgnored::kKeep);
    }
    Install(SIGALRM, OnAlarm, WhenIgnored::kWatch, Restart::kNo);
    watch.alarm_ignored = Find(SIGALRM)->previous.sa_handler == SIG_IGN ? 1 : 0;
    Install(SIGXFSZ, nullptr, WhenIgnored::kWatch);
}

SignalWatch::~SignalWatch() {
    if (watch.bounded != 0) {
        timer_delete(watch.write_timer);
        watch.bounded = 0;
    }
    while (watch.watched_count > 0) {
        const Watched& watched = watch.watched[--watch.watched_count];
        sigaction(watched.signal_number, &watched.previous, nullptr);
    }
    close(watch.wake_read);
    close(watch.wake_write);
    watch.wake_read = watch.wake_write = -1;
}

int SignalWatch::WakeFd() const {
    return watch.wake_read;
}

// Only after a wake: the program takes in what came several times per
// wait, and a read of an empty pipe each time would be a system call for
// nothing. A wake that comes while the pipe is read leaves the flag set,
// so its byte goes with this read or the next.
void SignalWatch::Drain() {
    if (watch.woken == 0) {
        return;
    }
    watch.woken = 0;
    char bytes[64];
    while (read(watch.wake_read, bytes, sizeof bytes) > 0) {
    }
}

void SignalWatch::HungUp() {
    if (watch.ending == 0) {
        watch.ending = SIGHUP;
    }
}

int SignalWatch::EndingSignal() const {
    return watch.ending;
}

bool SignalWatch::TakeResize() {
    const bool resized = watch.resized != 0;
    watch.resized = 0;
    return resized;
}

int SignalWatch::TakeStop() {
    const int stop = watch.stop;
    watch.stop = 0;
    return stop;
}

bool SignalWatch::NoticeWaiting() const {
    return watch.resized != 0 || watch.stop != 0 || watch.continued != 0;
}

bool SignalWatch::StopPending() const {
    return watch.stop != 0;
}

bool SignalWatch::TakeContinued() {
    const bool continued = watch.continued != 0;
    watch.continued = 0;
    return continued;
}

bool SignalWatch::Stop(int signal_number) {
    Watched* watched = Find(signal_number);
    if (watched == nullptr) {
        return false;
    }
    watch.continued = 0;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal_number, &standard, nullptr);
    Unblock(signal_number);
    raise(signal_number);
    sigaction(signal_number, &watched->ours, nullptr);
    return TakeContinued();
}

void SignalWatch::BoundWrites(bool armed) {
    if (watch.bounded == 0) {
        sigevent timer_signal{};
        timer_signal.sigev_notify = SIGEV_SIGNAL;
        timer_signal.sigev_signo = SIGALRM;
        if (!armed || timer_create(CLOCK_MONOTONIC, &timer_signal, &watch.write_timer) != 0) {
            return;
        }
        watch.bounded = 1;
    }
    SetWriteTimer(armed ? kWriteBoundNs : 0);
}

void SignalWatch::SetShownRows(int rows, int terminal_rows) {
    watch.shown_rows = rows;
    watch.terminal_rows = terminal_rows;
}
