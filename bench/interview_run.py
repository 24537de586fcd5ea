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
# Both sides told of 24-bit colour by the same terminfo entry (its RGB).
DIRECT_COLOUR = {"TERM": "xterm-direct"}


def whole_interview(bench_dir, folder, extra_env=None):
    """{"screens", "ours_bytes", "ncurses_bytes" (when built)}, under the
    bench's terminal with extra_env's variables."""
    frames = os.path.join(folder, "interview.frames")
    recorded = subprocess.run([os.path.join(bench_dir, "interview_frames"), frames],
                              check=True, capture_output=True, text=True,
                              env={**terminal_environment(), **(extra_env or {})})
    figures = json.loads(recorded.stdout)
    replay = os.path.join(bench_dir, "ncurses_frames")
    if os.path.exists(replay):
        session = PtySession([replay, frames], folder, extra_env)
        session.wait_quiet(QUIET_S, 120)
        figures["ncurses_bytes"] = len(session.output())
        session.send(b"x")  # the replay waits for a key after its last screen
        session.finish()
    return figures
