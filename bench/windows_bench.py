"""The Windows edition under wine in the pseudo-terminal: the programs'
sizes, the start to the name prompt against a trivial console program's
first byte, and what wine's console sends the terminal for the cells the
program writes (wine keeps VT sequences as text in its buffer, so there the
program writes cells, and wine draws them with sequences of its own)."""

import os
import shutil
import subprocess

from pty_session import PtySession
from report import Row, show, verdict
from stats import median_and_max
import product_run

START_RUNS = 7
MEGABYTE = 1024 * 1024


def prepare_wine(prefix):
    """A prefix of the bench's own, made before anything is timed, and its
    server kept running until end_wine, so that every start is timed alike."""
    os.environ.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    subprocess.run(["wine", "cmd", "/c", "exit"], check=True, capture_output=True)
    subprocess.run(["wineserver", "-p"], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def end_wine():
    subprocess.run(["wineserver", "-k"], check=False, capture_output=True)


def wine(argv):
    return [shutil.which("wine"), *argv]


def start_times(exe, folder):
    """Milliseconds from the fork to the name prompt's last byte, per run."""
    times = []
    for _ in range(START_RUNS):
        session = product_run.at_name_prompt(exe, folder, ["-h"], limit=30, wrap=wine)
        times.append((session.chunks[-1][0] - session.started) * 1000)
        session.send(b"\x03")
        session.finish()
    return times


def trivial_times(exe, folder):
    """Milliseconds from the fork to the first byte of a console program that
    only writes one line (the console probe's usage) and ends."""
    times = []
    for _ in range(START_RUNS):
        session = PtySession(wine([exe]), folder)
        session.finish(30)
        times.append((session.chunks[0][0] - session.started) * 1000)
    return times


def rows(build, folder):
    exe = os.path.join(build, "pundarvell.exe")
    sizes = {name: os.path.getsize(os.path.join(build, name)) / MEGABYTE
             for name in ["pundarvell.exe", "pundarvell-catalogue.exe"]}
    start = median_and_max(start_times(exe, folder))
    trivial = median_and_max(trivial_times(os.path.join(build, "console-probe.exe"), folder))
    run = product_run.main_run(exe, folder, wrap=wine, limit=30)
    return [
        *(Row(f"{name} size, MB (static)", size, target=2, target_text="≤ 2", digits=2)
          for name, size in sizes.items()),
        Row("Start to the name prompt's last byte under wine, ms (median / max of 7)", start),
        Row("Start to a trivial console program's first byte under wine, ms (median / max of 7)",
            trivial),
        Row("Start against the trivial program's, ratio of the medians", start[0] / trivial[0],
            target=1.5, target_text="≤ 1.5", digits=2),
        Row("Bytes wine sends per typewriter character (cells)", run["typewriter_bytes"]),
        Row("Bytes wine sends per marker move (cells; median / mean)", run["marker_bytes"]),
        Row("Greeting's time against 160 ms per character under wine, drift %",
            run["greeting_drift"], target=1, target_text="< 1", digits=2, absolute=True),
        Row("CPU ticks used in 5 s at the name prompt", run["wait_ticks"], target=0,
            target_text="0", digits=0),
        # The console of Windows 10 and later gets the delta writer's bytes
        # with the capabilities of xterm-256color, which the table above
        # measures; wine cannot show that path.
        Row("Bytes per typewriter character and marker move on the VT path",
            "as pundarvell's above (the same writer)"),
    ]


def table(build, folder):
    """The Windows edition's rows as a Markdown table of their own."""
    lines = ["| Figure | pundarvell.exe | Target | Met |", "|---|---|---|---|"]
    for row in rows(build, folder):
        lines.append(f"| {row.figure} | {show(row.real, row)} | {row.target_text} | "
                     f"{verdict(row)} |")
    return "\n".join(lines)
