"""write() calls to the terminal, from an `strace -f -ttt -y -e
trace=write,ppoll` log: grouped into shows by the silences between them,
and counted up to the program's first wait."""

import re
import shutil
import time

WRITE_LINE = re.compile(r"^(?:\d+\s+)?(\d+\.\d+) write\(\d+<([^>]*)>,.*\)\s+=\s+(-?\d+)")
WAIT_LINE = re.compile(r"^(?:\d+\s+)?(\d+\.\d+) ppoll\(")
TERMINALS = ("/dev/pts/", "/dev/tty")


def strace_path():
    return shutil.which("strace")


def traced(argv, log_path):
    return [strace_path(), "-f", "-ttt", "-y", "-e", "trace=write,ppoll", "-o", log_path] + argv


def perf_to_epoch(stamp):
    """A time.perf_counter() stamp on the wall clock strace -ttt uses."""
    return stamp - time.perf_counter() + time.time()


def terminal_writes(log_path):
    """(epoch time, bytes) of every write to a terminal device."""
    writes = []
    with open(log_path, errors="replace") as log:
        for line in log:
            match = WRITE_LINE.match(line)
            if match and match.group(2).startswith(TERMINALS):
                writes.append((float(match.group(1)), int(match.group(3))))
    return writes


def writes_before_first_wait(log_path):
    """Writes to a terminal before the program first waits (ppoll): the
    first frame's, since the first show is drawn before the first wait."""
    count = 0
    with open(log_path, errors="replace") as log:
        for line in log:
            if WAIT_LINE.match(line):
                return count
            match = WRITE_LINE.match(line)
            if match and match.group(2).startswith(TERMINALS):
                count += 1
    return count


def writes_between(writes, start, end):
    return sum(1 for stamp, _ in writes if start <= stamp <= end)


def writes_per_show(writes, start, end, gap):
    """Mean and largest number of writes per show between the epoch times
    start and end, a show being the writes with no silence above gap s."""
    groups = []
    last = None
    for stamp, _ in (w for w in writes if start <= w[0] <= end):
        if last is None or stamp - last > gap:
            groups.append(0)
        groups[-1] += 1
        last = stamp
    if not groups:
        return None
    return sum(groups) / len(groups), max(groups), len(groups)
