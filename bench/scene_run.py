"""The bench scene (a 52-character Cyrillic typewriter line, then 20 marker
moves, then ESC) run by one program in the pseudo-terminal: our device
scene or a peer. Bytes do not depend on the step time, so the scene runs
with short steps; the same run under strace counts write() per step."""

import os
import tempfile

from pty_session import PtySession, split_bursts
from stats import median_and_max, median_and_mean
import strace_log

STEP_MS = 20
CHARACTERS = 52
MOVES = 20
KEY_QUIET = 0.050


def typewriter(session):
    """Starts the line with a key; returns (figures, epoch start, epoch end)."""
    mark = session.mark()
    start = session.send(b"x")
    session.wait_quiet(max(0.25, 10 * STEP_MS / 1000), 30)
    typed = session.since(mark)
    bursts = split_bursts(typed, STEP_MS / 2000)
    figures = {
        "typewriter_bytes": sum(len(data) for _, data in typed) / CHARACTERS,
        "typewriter_step_max": max(b.size for b in bursts),
        # Each burst on the grid of the scene's steps, scaled to the real
        # steps' 80 ms: the bytes do not depend on the step time.
        "typewriter_steps": [(round((b.first - bursts[0].first) * 1000 / STEP_MS), b.size)
                             for b in bursts],
    }
    return figures, strace_log.perf_to_epoch(start), strace_log.perf_to_epoch(typed[-1][0])


def marker_moves(session):
    down = session.cursor_key(b"B")
    sizes, latencies = [], []
    for _ in range(MOVES):
        mark = session.mark()
        sent = session.send(down)
        session.wait_quiet(KEY_QUIET, 3)
        answer = session.since(mark)
        if not answer:
            raise RuntimeError("no answer to a marker move")
        latencies.append((answer[0][0] - sent) * 1000)
        sizes.append(sum(len(data) for _, data in answer))
    return {"marker_bytes": median_and_mean(sizes), "arrow_latency": median_and_max(latencies)}


def scene_session(argv, folder):
    """Runs the scene to its end; returns (figures, typing window)."""
    session = PtySession(argv + [str(STEP_MS)], folder)
    session.wait_quiet(0.3, 5)
    figures = {"scene_start_bytes": len(session.output())}
    typed, start, end = typewriter(session)
    figures.update(typed)
    figures.update(marker_moves(session))
    session.end_with_escape(figures, argv[-1])
    return figures, (start, end)


def run_scene(argv, folder):
    """The scene's figures; with strace present also writes per step."""
    figures, _ = scene_session(argv, folder)
    if strace_log.strace_path():
        with tempfile.TemporaryDirectory() as scratch:
            log = os.path.join(scratch, "writes.log")
            _, (start, end) = scene_session(strace_log.traced(argv, log), folder)
            figures["writes_per_show"] = strace_log.writes_per_show(
                strace_log.terminal_writes(log), start, end, STEP_MS / 4000)
    return figures
