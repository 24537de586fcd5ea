"""A program in an 80x25 pseudo-terminal: keys in, every byte out with the
time it arrived, and the output split into bursts by the silences between."""

import fcntl
import os
import pty
import select
import signal
import struct
import termios
import time
from dataclasses import dataclass

COLUMNS, ROWS = 80, 25
READ_SIZE = 1 << 16
PPOLL = 271  # x86_64's system call number, as /proc/PID/syscall shows it
KEY_WAIT_POLL_S = 0.002


@dataclass
class Burst:
    """Output that arrived with no silence longer than the split gap."""
    first: float
    last: float
    size: int


def split_bursts(chunks, gap):
    """Groups (time, bytes) chunks into bursts separated by more than gap s."""
    bursts = []
    for stamp, data in chunks:
        if bursts and stamp - bursts[-1].last <= gap:
            bursts[-1].last = stamp
            bursts[-1].size += len(data)
        else:
            bursts.append(Burst(stamp, stamp, len(data)))
    return bursts


def terminal_environment():
    """The bench's own terminal says nothing: its COLORTERM (24-bit colour)
    and MLTERM (the cursor) would change what the programs send."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("LC_") and k not in ("COLORTERM", "MLTERM")}
    env.update(TERM="xterm-256color", LANG="C.UTF-8", COLUMNS=str(COLUMNS), LINES=str(ROWS))
    return env


class PtySession:
    """One run of argv in cwd. Times are time.perf_counter() seconds; started
    is taken just before the fork, so start-up figures include the exec."""

    def __init__(self, argv, cwd, extra_env=None):
        env = {**terminal_environment(), **(extra_env or {})}
        self.started = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
                os.chdir(cwd)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.chunks = []  # (arrival time, bytes), in order
        self.ended = False
        self.ended_at = None
        self.status = None
        self.rusage = None  # the child's resource use, once reaped

    # Reading -----------------------------------------------------------

    def _read_once(self, timeout):
        """Reads what is there within timeout; False on silence or at the end."""
        if self.ended:
            return False
        ready, _, _ = select.select([self.fd], [], [], max(timeout, 0))
        if not ready:
            return False
        try:
            data = os.read(self.fd, READ_SIZE)
        except OSError:  # EIO: the last holder of the terminal has gone
            data = b""
        if not data:
            self.ended = True
            self.ended_at = time.perf_counter()
            return False
        self.chunks.append((time.perf_counter(), data))
        # Like a terminal, answer cursor position requests (Free Pascal's Crt
        # asks at start and waits for the answer).
        for _ in range(data.count(b"\x1b[6n")):
            os.write(self.fd, b"\x1b[1;1R")
        return True

    def pump(self, seconds):
        """Reads everything that arrives during the next seconds."""
        deadline = time.perf_counter() + seconds
        while not self.ended and (left := deadline - time.perf_counter()) > 0:
            self._read_once(left)

    def pump_until_output(self, limit):
        """Reads until the first bytes arrive (or the end, or limit s)."""
        deadline = time.perf_counter() + limit
        while not self.chunks and not self.ended and time.perf_counter() < deadline:
            self._read_once(deadline - time.perf_counter())

    def wait_quiet(self, quiet, limit):
        """Reads until no byte came for quiet seconds, the end, or limit s."""
        called = time.perf_counter()
        deadline = called + limit
        while not self.ended:
            now = time.perf_counter()
            if now >= deadline:
                return False
            last = max(self.chunks[-1][0], called) if self.chunks else called
            wait = min(quiet - (now - last), deadline - now)
            if wait <= 0:
                return True
            self._read_once(wait)
        return True

    def waits_for_key(self):
        """Whether the program sleeps in a ppoll without a timeout: it has
        drawn its answer and waits for the next key, not for a delay."""
        try:
            with open(f"/proc/{self.pid}/syscall") as call:
                fields = call.read().split()
        except OSError:
            return False
        return len(fields) > 3 and fields[0] == str(PPOLL) and fields[3] == "0x0"

    def sleeps(self):
        """How often the program has gone to sleep so far (its voluntary
        context switches)."""
        return self.proc_status("voluntary_ctxt_switches") or 0

    def wait_for_key_wait(self, limit, sleeps=-1):
        """Reads until the program waits for a key, having slept more often
        than `sleeps` (so a key just sent was taken first), then takes what
        it wrote before; False when it still does not wait after limit s."""
        deadline = time.perf_counter() + limit
        while not self.ended and time.perf_counter() < deadline:
            if self.waits_for_key() and self.sleeps() > sleeps:
                while self._read_once(0):
                    pass
                return True
            self._read_once(KEY_WAIT_POLL_S)
        return self.ended

    def wait_for(self, text, limit, since=0):
        """Reads until bytes text appear in the output after chunk `since`."""
        deadline = time.perf_counter() + limit
        while text not in self.output(since):
            left = deadline - time.perf_counter()
            if self.ended or left <= 0:
                raise TimeoutError(f"{text.decode(errors='replace')!r} did not appear")
            self._read_once(left)

    def mark(self):
        return len(self.chunks)

    def since(self, mark):
        return self.chunks[mark:]

    def output(self, mark=0):
        return b"".join(data for _, data in self.chunks[mark:])

    # Writing and ending ------------------------------------------------

    def first_sign_after(self, mark):
        """Arrival of the first byte after mark, else the end of the output."""
        after = self.since(mark)
        return after[0][0] if after else self.ended_at

    def send(self, data):
        """Writes key bytes; returns the time just before the write."""
        stamp = time.perf_counter()
        os.write(self.fd, data)
        return stamp

    def cursor_key(self, final):
        """An arrow key as the terminal sends it: SS3 once the program has
        switched on application cursor keys (DECCKM), else CSI."""
        return (b"\x1bO" if b"\x1b[?1h" in self.output() else b"\x1b[") + final

    def proc_status(self, field):
        """A number of /proc/<pid>/status, e.g. VmHWM in kB; None if gone."""
        try:
            with open(f"/proc/{self.pid}/status") as status:
                for line in status:
                    if line.startswith(field + ":"):
                        return int(line.split()[1])
        except OSError:
            return None
        return None

    def cpu_ms(self):
        """User and system CPU of the reaped child, in milliseconds."""
        return (self.rusage.ru_utime + self.rusage.ru_stime) * 1000

    def cpu_ticks(self):
        """utime + stime of /proc/<pid>/stat, in clock ticks."""
        with open(f"/proc/{self.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    def end_with_escape(self, figures, what):
        """Reads the peak memory and the private (anonymous) memory of the
        moment, then presses ESC and times the answer.

        The memory is read before the end: the rusage of a pty child also
        counts the harness's own memory from before its exec.
        """
        figures["peak_kb"] = self.proc_status("VmHWM")
        figures["private_kb"] = self.proc_status("RssAnon")
        mark = self.mark()
        sent = self.send(b"\x1b")
        if (exit_code := self.finish()) != 0:
            raise RuntimeError(f"{what} ended with exit code {exit_code}")
        figures["esc_latency"] = (self.first_sign_after(mark) - sent) * 1000

    def finish(self, limit=10.0):
        """Reads to the end and reaps the child; kills it after limit s."""
        deadline = time.perf_counter() + limit
        while not self.ended and time.perf_counter() < deadline:
            self._read_once(deadline - time.perf_counter())
        if not self.ended:
            self.terminate(signal.SIGKILL)
        _, self.status, self.rusage = os.wait4(self.pid, 0)
        os.close(self.fd)
        return os.waitstatus_to_exitcode(self.status)

    def terminate(self, signal_number=signal.SIGTERM):
        try:
            os.kill(self.pid, signal_number)
        except ProcessLookupError:
            pass
