"""The whole sample interview's CPU: the real binary typed through the
real-terminal suite's sample run (-s -h, over the sample catalogue) in the
pseudo-terminal, its user and system time, against the floor of the same
bytes written chunk by chunk with the same gaps by a bare C program
(harness/replay_writes.c): what the writes themselves cost. Its bytes are
counted where the date is fixed (interview_instructions.py)."""

import os
import shutil
import struct
import tempfile

from pty_session import PtySession
from stats import median

RUNS = 5
KEY_LIMIT_S = 30  # the longest a screen takes before the program waits for a key
CURSOR_FINALS = {72: b"A", 80: b"B", 77: b"C", 75: b"D"}  # scan code -> arrow


def key_bytes(session, code, scan):
    """A PC key as the terminal sends it."""
    if code:
        return bytes([code]).decode("cp866").encode()
    return session.cursor_key(CURSOR_FINALS[scan])


def typed_interview(argv, folder, keys, extra_env=None):
    """(CPU ms, the chunks read) of one run of argv (the program and -s -h,
    perhaps under a tool) typed key by key."""
    session = PtySession(argv, folder, extra_env)
    session.wait_for_key_wait(KEY_LIMIT_S)
    for code, scan in keys:
        sleeps = session.sleeps()
        session.send(key_bytes(session, code, scan))
        session.wait_for_key_wait(KEY_LIMIT_S, sleeps)
    if (exit_code := session.finish()) != 0:
        raise RuntimeError(f"the typed interview ended with exit code {exit_code}")
    return session.cpu_ms(), session.chunks


def write_chunks(chunks, path):
    first = chunks[0][0]
    with open(path, "wb") as out:
        for stamp, data in chunks:
            out.write(struct.pack("<QI", round((stamp - first) * 1e9), len(data)) + data)


def replayed(replay, path, folder):
    session = PtySession([replay, path], folder)
    if (exit_code := session.finish(limit=120)) != 0:
        raise RuntimeError(f"the replay ended with exit code {exit_code}")
    return session.cpu_ms()


def interview_cpu(binary, bench_dir, sample_catalogue, keys):
    """{"cpu_ms", "replay_ms": (median, max) of RUNS runs and as many
    replays, "writes": the last run's}. The two take turns in rotated
    order, a replay of the run before going first in every other round, so
    that neither always runs on a machine the other has just warmed."""
    replay = os.path.join(bench_dir, "replay_writes")
    ours, floor = [], []
    with tempfile.TemporaryDirectory(prefix="pundarvell-interview-") as folder:
        writes = os.path.join(folder, "writes.bin")
        catalogue = os.path.join(folder, "geek_in.dat")
        for run in range(RUNS):
            if run % 2:
                floor.append(replayed(replay, writes, folder))
            shutil.copy(sample_catalogue, catalogue)
            cpu, chunks = typed_interview([binary, "-s", "-h"], folder, keys)
            ours.append(cpu)
            for name in os.listdir(folder):
                os.remove(os.path.join(folder, name))
            write_chunks(chunks, writes)
            if run % 2 == 0:
                floor.append(replayed(replay, writes, folder))
    return {"cpu_ms": (median(ours), max(ours)), "replay_ms": (median(floor), max(floor)),
            "writes": len(chunks)}
