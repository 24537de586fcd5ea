"""The whole sample interview's CPU: the real binary typed through the
real-terminal suite's sample run (-s -h, over the sample catalogue) in the
pseudo-terminal, its user and system time, against the floor of the same
bytes written chunk by chunk with the same gaps by a bare C program
(harness/replay_writes.c): what the writes themselves cost."""

import os
import shutil
import struct
import tempfile

from pty_session import PtySession
from stats import median

RUNS = 3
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
    """{"cpu_ms", "replay_ms": (median, max) of RUNS runs, each followed by
    the replay of its own chunks; "writes", "pty_bytes": the last run's}."""
    replay = os.path.join(bench_dir, "replay_writes")
    ours, floor = [], []
    with tempfile.TemporaryDirectory(prefix="pundarvell-interview-") as folder:
        writes = os.path.join(folder, "writes.bin")
        for _ in range(RUNS):
            shutil.copy(sample_catalogue, os.path.join(folder, "geek_in.dat"))
            cpu, chunks = typed_interview([binary, "-s", "-h"], folder, keys)
            ours.append(cpu)
            write_chunks(chunks, writes)
            floor.append(replayed(replay, writes, folder))
            for name in os.listdir(folder):
                os.remove(os.path.join(folder, name))
    return {"cpu_ms": (median(ours), max(ours)), "replay_ms": (median(floor), max(floor)),
            "writes": len(chunks), "pty_bytes": sum(len(data) for _, data in chunks)}
