#pragma once
// Signals while the terminal device runs. SIGINT, SIGTERM, SIGHUP, the stop
// signals (SIGTSTP, SIGTTIN, SIGTTOU), SIGCONT and SIGWINCH only note
// themselves and wake the device's poll through a self-pipe; the device acts
// on them at its next call, so the run unwinds by exception and restores the
// terminal on the way, or hands the terminal back before it stops. Every
// other signal whose default is to end the process (the real-time ones
// included), or a second ending signal while the first is still being
// handled (a hangup's repeat excepted), restores the terminal from the
// handler itself, without ever waiting on the terminal, before the process
// dies of it. SIGXFSZ is ignored, so that a file grown past its
// limit fails its write (runtime error 101) instead of killing the run.

#include <termios.h>

#include <array>
#include <cstddef>
#include <string_view>

// The bytes that hand the terminal back: attributes reset, autowrap on,
// the cursor's own look (`look_reset`, at most 24 bytes) and the cursor
// shown and, once the program has drawn, put where the shell's prompt goes
// after the last row in use (shown_rows; -1 when nothing was drawn) of a
// terminal of terminal_rows rows (PromptPlaceAfter), the rows from there
// down erased in the terminal's own colours. Async-signal-safe.
std::size_t RestoreSequence(std::string_view look_reset, int shown_rows, int terminal_rows,
                            std::array<char, 64>& out);

class SignalWatch {
public:
    // At most one exists at a time. The handlers restore termios `saved` on
    // tty_in and write the restore sequence, with `look_reset`, to tty_out,
    // which is non-blocking, or blocking with its writes bounded: a handler
    // never waits.
    SignalWatch(int tty_in, const termios& saved, int tty_out, std::string_view look_reset);
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;
    // Puts the earlier handlers back.
    ~SignalWatch();

    // Readable while a signal waits to be handled.
    int WakeFd() const;
    void Drain();
    // The first of SIGINT, SIGTERM and SIGHUP received, or 0. It stays set:
    // the run is ending.
    int EndingSignal() const;
    // The terminal's input has ended: the run ends as by a hangup, and a
    // hangup signal that comes while the watch lasts is that same ending.
    void HungUp();
    // Whether the terminal was resized since the last call.
    bool TakeResize();
    // The stop signal received since the last call, or 0.
    int TakeStop();
    bool StopPending() const;
    // Whether a resize, a stop or a continue is noted and not yet taken,
    // also when its wake was drained meanwhile.
    bool NoticeWaiting() const;
    // Whether the process was continued since the last call.
    bool TakeContinued();
    // Stops the process as the stop signal would have without our handler,
    // and returns once it is continued: true then, false where it did not
    // stop (the signal ignored from the start, or the process group
    // orphaned, whose stops the system discards).
    bool Stop(int signal_number);
    // Arms (or stops) the write timer for one write to a blocking tty_out,
    // whose flags are shared with other processes and left alone: its
    // signal (SIGALRM from a timer of its own, which no other sender can
    // give) cuts a write short that waits for a tenth of a second, so the
    // device can act on what came meanwhile. From the first call on, the
    // handlers' own bytes go to tty_out only while it takes any.
    void BoundWrites(bool armed);
    // What the terminal shows, for the restore made from a handler.
    void SetShownRows(int rows, int terminal_rows);
};
