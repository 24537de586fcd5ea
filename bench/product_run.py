"""The real pundarvell binary in the pseudo-terminal, from its start with
-s -h to ESC in the first category list, split into phases by known text
and by silences; plus short runs for the start-up time, the write() count
under strace and, when asked, the introduction's timing."""

import os
import signal
import subprocess
import tempfile

from pty_session import PtySession, split_bursts, terminal_environment
from catalogue import PROFESSIONS, category_title
from stats import drift_percent, median_and_max, median_and_mean
import strace_log

NAME = "Владимир"
# The greeting as the program types it (the "p" in it is Latin).
GREETING = "Пpиятно познакомиться, " + NAME + "!!!.. "
PROMPT_WORD = "едставьтесь".encode()  # inside the name prompt, no blanks to skip
QUESTION_WORD = category_title(1).split()[0].encode()  # on the question's top line
STEP_S = 0.080  # one typewriter step
BURST_GAP = 0.040  # half a step: output closer than this is one show
KEY_QUIET = 0.050  # the screen's answer to a key is complete after this silence
START_RUNS = 41
BURST = b"abcd"  # four keys in one write at the name prompt
CPU_WAIT_S = 5.0
PRESSES = 50
MOVES_COUNTED = 20


def at_name_prompt(binary, folder, extra_argv=(), limit=5.0, wrap=None):
    argv = [binary, "-s", *extra_argv]
    session = PtySession(wrap(argv) if wrap else argv, folder)
    session.wait_for(PROMPT_WORD, limit)
    session.wait_quiet(0.1, 2)
    return session


def press(session, key):
    """Sends a key; returns (latency s, bytes) of the screen's answer."""
    mark = session.mark()
    sent = session.send(key)
    session.wait_quiet(KEY_QUIET, 2)
    answer = session.since(mark)
    if not answer:
        raise RuntimeError(f"no answer to the key {key!r}")
    return answer[0][0] - sent, sum(len(data) for _, data in answer)


def enter_name(session):
    """Types the name, then Enter; returns (mark, time) of the Enter."""
    session.send(NAME.encode())
    session.wait_quiet(0.1, 2)
    mark = session.mark()
    return mark, session.send(b"\r")


def typed_greeting(session):
    """Enters the name; returns the bursts that follow: the greeting's
    steps, then the Enter prompt's."""
    mark, _ = enter_name(session)
    session.wait_quiet(0.5, 40)
    return split_bursts(session.since(mark), BURST_GAP)


def step_numbers(bursts):
    """The typewriter step at which each burst came, counted on the 80 ms
    grid from the first: a step that changes nothing on the screen (a blank
    typed over a blank) sends nothing, so bursts alone undercount steps."""
    numbers = [0]
    for before, after in zip(bursts, bursts[1:]):
        numbers.append(numbers[-1] + round((after.first - before.first) / STEP_S))
    return numbers


def greeting_figures(bursts):
    """The greeting's steps up to the Enter prompt's first step."""
    steps = 2 * len(GREETING)
    numbers = step_numbers(bursts)
    end = next((i for i, number in enumerate(numbers) if number >= steps), None)
    if end is None:
        raise RuntimeError(f"the greeting showed {numbers[-1]} steps, not {steps}")
    greeting = bursts[:end]
    return {
        "typewriter_bytes": sum(b.size for b in greeting) / len(GREETING),
        "typewriter_step_max": max(b.size for b in greeting),
        "typewriter_steps": [(number, b.size) for number, b in zip(numbers, greeting)],
        "greeting_drift": drift_percent(bursts[end].first - bursts[0].first,
                                        numbers[end] * STEP_S),
    }


def list_figures(session):
    """From the professions list to ESC in the first category list."""
    figures = {}
    mark = session.mark()
    session.send(b"\r")
    session.wait_quiet(0.3, 5)
    figures["professions_bytes"] = len(session.output(mark))
    down, up = session.cursor_key(b"B"), session.cursor_key(b"A")
    answers = [press(session, down) for _ in range(PRESSES)]
    figures["marker_first_bytes"] = answers[0][1]
    figures["marker_bytes"] = median_and_mean([size for _, size in answers[1:MOVES_COUNTED + 1]])
    figures["arrow_latency"] = median_and_max([latency * 1000 for latency, _ in answers])
    # Up to the first line, then round the ends of the list both ways.
    ups = [press(session, up)[1] for _ in range(PRESSES % PROFESSIONS)]
    figures["marker_up_bytes"] = median_and_mean(ups)
    figures["marker_wrap_up_bytes"] = press(session, up)[1]
    figures["marker_wrap_down_bytes"] = press(session, down)[1]
    figures["tick_bytes"] = press(session, b" ")[1]
    session.send(b"\r")
    session.wait_quiet(0.3, 5)
    session.send(b"30")
    session.wait_quiet(0.1, 2)
    mark = session.mark()
    session.send(b"\r")
    session.wait_quiet(0.3, 5)
    if QUESTION_WORD not in session.output(mark):
        raise RuntimeError("the first category question did not appear")
    figures["question_bytes"] = len(session.output(mark))
    session.end_with_escape(figures, "ESC in the category list")
    return figures


def main_run(binary, folder, wrap=None, limit=5.0):
    """The whole scripted session of the real binary (run through wrap)."""
    session = at_name_prompt(binary, folder, ["-h"], limit=limit, wrap=wrap)
    figures = {"start_bytes": len(session.output()), "first_frame": session.output()}
    before = session.cpu_ticks()
    mark = session.mark()
    session.pump(CPU_WAIT_S)
    figures["wait_ticks"] = session.cpu_ticks() - before
    figures["wait_bytes"] = len(session.output(mark))
    figures.update(greeting_figures(typed_greeting(session)))
    figures.update(list_figures(session))
    return figures


def c_clock(start_clock, argv, folder, runs):
    """(ms to the first byte, peak kB, private kB) per run, by the C harness."""
    out = subprocess.run([start_clock, str(runs), *argv], cwd=folder, check=True,
                         capture_output=True, text=True, env=terminal_environment()).stdout
    return [(float(ms), int(peak), int(private))
            for ms, peak, private in (line.split() for line in out.splitlines())]


def python_clock(argv, folder, runs):
    """Milliseconds from the fork to the first byte per run, by this
    harness: what it and the exec add to every start-up time."""
    times = []
    for _ in range(runs):
        session = PtySession(argv, folder)
        session.pump_until_output(10)
        times.append((session.chunks[0][0] - session.started) * 1000)
        session.terminate(signal.SIGTERM)
        session.finish()
    return times


def start_figures(programs, start_clock, folder):
    """Start to the first byte of each program (name -> argv), by the C
    harness (when built) and by this one, run by run in turn and in rotated
    order, so that the machine's load of the moment falls on all alike:
    ({harness: {name: [ms]}}, {name: [(peak kB, private kB)]} by the C
    harness, empty without it)."""
    memory = {name: [] for name in programs}

    def c_run(name):
        ms, peak, private = c_clock(start_clock, programs[name], folder, 1)[0]
        memory[name].append((peak, private))
        return [ms]

    clocks = {"python": lambda name: python_clock(programs[name], folder, 1)}
    if start_clock:
        clocks["c"] = c_run
    figures = {harness: {name: [] for name in programs} for harness in clocks}
    names = list(programs)
    for run in range(START_RUNS):
        for harness, clock in clocks.items():
            for name in rotated(names, run):
                figures[harness][name].extend(clock(name))
    return figures, memory


def rotated(items, turn):
    """The items in turn's rotation, so that each goes first as often as the
    others: the first of a round finds the machine as the last left it."""
    shift = turn % len(items)
    return items[shift:] + items[:shift]


def traced_writes(binary, folder):
    """Under strace: the writes of the first frame; the writes that answer
    four keys typed in one go at the name prompt (each key echoes, so each
    would be a show of its own); the writes per show while the greeting is
    typed."""
    with tempfile.TemporaryDirectory() as scratch:
        log = os.path.join(scratch, "writes.log")
        session = at_name_prompt(binary, folder, ["-h"], limit=10,
                                 wrap=lambda argv: strace_log.traced(argv, log))
        burst_start = strace_log.perf_to_epoch(session.send(BURST))
        session.wait_quiet(0.2, 2)
        burst_end = strace_log.perf_to_epoch(session.chunks[-1][0])
        session.send(b"\x7f" * len(BURST))  # and rubbed out again
        session.wait_quiet(0.2, 2)
        start = strace_log.perf_to_epoch(enter_name(session)[1])
        session.pump(2 * len(GREETING) * STEP_S + 0.5)
        end = strace_log.perf_to_epoch(session.chunks[-1][0])
        session.send(b"\x03")  # Ctrl-C ends a wait at once
        session.finish()
        writes = strace_log.terminal_writes(log)
        return {
            "first_frame_writes": strace_log.writes_before_first_wait(log),
            "burst_writes": strace_log.writes_between(writes, burst_start, burst_end),
            "writes_per_show": strace_log.writes_per_show(writes, start, end, BURST_GAP / 2),
        }


def intro_drift(binary, folder):
    """The introduction (typed before the name prompt without -h) against
    its nominal 80 ms per step, in percent."""
    session = at_name_prompt(binary, folder, limit=300)
    bursts = split_bursts(session.chunks, BURST_GAP)
    session.terminate(signal.SIGTERM)
    session.finish()
    steps = step_numbers(bursts)[-1]  # the last burst is the name prompt
    measured = bursts[-1].first - bursts[0].first
    return drift_percent(measured, steps * STEP_S)
