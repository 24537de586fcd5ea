"""The results as one Markdown table: a row per figure, the real binary and
the bench scene beside its peers, ours-to-peer ratios, the floor where one
can be reckoned, the target and whether it is met. Every figure is better
when lower."""

from dataclasses import dataclass, field

STEP_S = 0.080
BITS_PER_BYTE = 10  # a start bit, eight data bits and a stop bit on a serial line
COLUMNS = ["Figure", "pundarvell", "device scene", "FPC Crt", "ncursesw",
           "ours : Crt", "ours : ncursesw", "Floor", "Target", "Met"]


@dataclass
class Row:
    figure: str
    real: object = None  # the real binary
    scene: object = None  # the bench scene through our TerminalDevice
    peers: dict = field(default_factory=dict)  # "crt", "ncurses" -> value
    target: float = None  # the value must not exceed it
    target_text: str = ""
    floor: object = None  # the least any program could send or take, where known
    reason: str = ""  # why a target is not met, where it is known
    unit: str = ""
    digits: int = 1
    judge_index: int = 0  # which of a pair is judged: the median, or the max
    absolute: bool = False  # judged by its size whatever its sign (a drift)
    least: bool = False  # the value must reach the target, not stay within it (a score)


def headline(value, index=0):
    """The value a pair such as (median, max) is judged and compared by."""
    return value[index] if isinstance(value, tuple) else value


def show(value, row):
    if value is None:
        return "—"
    if isinstance(value, str):
        return value
    if isinstance(value, tuple):
        return " / ".join(f"{v:.{row.digits}f}" for v in value) + row.unit
    return f"{value:.{row.digits}f}{row.unit}"


def ratio(row, peer):
    """Ours against a peer: the bench scene's figure, or the real binary's
    where the row has no scene."""
    ours = headline(row.scene if row.scene is not None else row.real, row.judge_index)
    theirs = headline(row.peers.get(peer), row.judge_index)
    if not isinstance(ours, (int, float)) or not isinstance(theirs, (int, float)) or theirs == 0:
        return "—"
    value = ours / theirs
    return f"{value:.2f}" if value >= 0.01 else f"{value:.1g}"


def verdict(row):
    judged = headline(row.real if row.real is not None else row.scene, row.judge_index)
    if row.target is None or not isinstance(judged, (int, float)):
        return ""
    if row.absolute:
        judged = abs(judged)
    if row.least:
        return "yes" if judged >= row.target else f"**no** ({row.target - judged:.2f} short)"
    if judged <= row.target:
        return "yes"
    why = f": {row.reason}" if row.reason else ""
    if row.target == 0:
        return f"**no** ({judged:g} over){why}"
    return f"**no** (+{(judged - row.target) / row.target * 100:.0f} %){why}"


def table(rows):
    lines = ["| " + " | ".join(COLUMNS) + " |", "|" + "---|" * len(COLUMNS)]
    for row in rows:
        cells = [row.figure, show(row.real, row), show(row.scene, row),
                 show(row.peers.get("crt"), row), show(row.peers.get("ncurses"), row),
                 ratio(row, "crt"), ratio(row, "ncurses"), show(row.floor, row), row.target_text,
                 verdict(row)]
        lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines)


SWEEP_STEP = 25  # bit/s


def line_keeps_rhythm(steps, bits_per_s):
    """Whether a serial line of this speed keeps the typewriter's rhythm:
    each step's bytes, queued behind those of the steps before, arrive at
    most one step (80 ms) later after the step's due time than the first
    step's did, so the text follows at the same pace a steady delay behind
    and never falls ever further back. steps: (step number on the grid,
    bytes) per step sent."""
    done, first_late = 0.0, None
    for number, size in steps:
        done = max(done, number * STEP_S) + size * BITS_PER_BYTE / bits_per_s
        late = done - number * STEP_S
        first_late = late if first_late is None else first_late
        if late > first_late + STEP_S:
            return False
    return True


def link_speed(steps):
    """The slowest line that keeps the typewriter's rhythm, found by a sweep
    down in steps of 25 bit/s from the speed that carries the largest step
    alone within its 80 ms (which always keeps it). Below it the steps fall
    further and further behind."""
    if not steps:
        return None
    speed = max(size for _, size in steps) * BITS_PER_BYTE / STEP_S
    while speed > SWEEP_STEP and line_keeps_rhythm(steps, speed - SWEEP_STEP):
        speed -= SWEEP_STEP
    return speed
