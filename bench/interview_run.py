"""The whole-interview figure: every screen of the sample interview (the
real-terminal suite's key script, -s -h) recorded on the scripted device,
rendered by our delta writer, and replayed through a small ncursesw
program in the pseudo-terminal, its bytes counted as the terminal gets
them, from its start to its last screen."""

import json
import os
import subprocess

from pty_session import PtySession, terminal_environment

QUIET_S = 0.5  # the replay is over once it stays silent this long


def whole_interview(bench_dir, folder):
    """{"screens", "ours_bytes", "ncurses_bytes" (when built)}."""
    frames = os.path.join(folder, "interview.frames")
    recorded = subprocess.run([os.path.join(bench_dir, "interview_frames"), frames],
                              check=True, capture_output=True, text=True,
                              env=terminal_environment())
    figures = json.loads(recorded.stdout)
    replay = os.path.join(bench_dir, "ncurses_frames")
    if os.path.exists(replay):
        session = PtySession([replay, frames], folder)
        session.wait_quiet(QUIET_S, 120)
        figures["ncurses_bytes"] = len(session.output())
        session.send(b"x")  # the replay waits for a key after its last screen
        session.finish()
    return figures
