#!/usr/bin/env python3
"""make bench: measures the Release build's pundarvell in an 80x25
pseudo-terminal, the bench scene through our terminal device and two peers,
the whole interview's screens through our writer and ncursesw, the start-up
against /bin/echo's, and the in-process benchmarks, and prints one Markdown
table.

Usage: run_bench.py --build BUILD_DIR [--slow] [--web WEB_BUILD --node-modules DIR]
[--windows-build DIR] (--slow also times the introduction, about 100 s more;
--web measures the browser edition's page in headless Chromium, over a slow
link and with Lighthouse too, about 90 s more; --windows-build adds the
Windows edition's table, measured under wine)."""

import argparse
import datetime
import json
import os
import platform
import subprocess
import sys
import tempfile
import time

from catalogue import write_catalogue
from report import Row, link_speed, table
from stats import median, median_and_max
import interview_cpu
import interview_instructions
import interview_run
import product_run
import scene_run
import strace_log
import windows_bench

PEERS = {"crt": "crt_scene", "ncurses": "ncurses_scene"}
HARNESSES = {"c": "C", "python": "Python"}


def progress(text):
    print(f"bench: {text}", file=sys.stderr, flush=True)


def run_peers(bench_dir, folder):
    """Scene figures of each program that was built, by peer name."""
    scenes = {}
    for name, program in [("ours", "device_scene"), *PEERS.items()]:
        path = os.path.join(bench_dir, program)
        if os.path.exists(path):
            progress(f"scene: {program}")
            scenes[name] = scene_run.run_scene([path], folder)
    return scenes


IN_PROCESS_REPETITIONS = 9


def in_process(bench_dir):
    """Google Benchmark's repetitions by name, each its result (real_time
    in the benchmark's unit, its counters), or {} when it was not built."""
    path = os.path.join(bench_dir, "inprocess_bench")
    if not os.path.exists(path):
        return {}
    progress("in-process benchmarks")
    out = subprocess.run([path, "--benchmark_format=json", "--benchmark_min_time=0.3",
                          f"--benchmark_repetitions={IN_PROCESS_REPETITIONS}"],
                         check=True, capture_output=True, text=True).stdout
    results = {}
    for result in json.loads(out)["benchmarks"]:
        if result.get("run_type", "iteration") == "iteration":
            results.setdefault(result["run_name"], []).append(result)
    return results


def figure_row(label, key, product, scenes, **row):
    """A row whose value comes from the real binary and from each scene."""
    peers = {name: scenes[name].get(key) for name in PEERS if name in scenes}
    return Row(label, product.get(key), scenes.get("ours", {}).get(key), peers, **row)


def speed_row(product, scenes):
    speeds = {name: link_speed(s.get("typewriter_steps")) for name, s in scenes.items()}
    return Row("Lowest line speed keeping the typewriter's rhythm (a sweep over the steps "
               "sent), bit/s", link_speed(product.get("typewriter_steps")),
               speeds.pop("ours", None), speeds, target=2400, target_text="≤ 2400", digits=0)


# The other marker moves of the professions list, each against its floor
# counted by hand: up, CR blank ESC M CR > (6); from the last line to the
# first, CR blank CSI 2 H > (7); the first move after the list's frame,
# CR CSI 36;40m blank CR LF > (13); from the first to the last line,
# CR blank CSI 23 H > (8).
MARKER_FLOORS = [
    ("up (median / mean)", "marker_up_bytes", 6),
    ("from the last line to the first", "marker_wrap_down_bytes", 7),
    ("from the first line to the last", "marker_wrap_up_bytes", 8),
    ("first after the list's frame (both colours set)", "marker_first_bytes", 13),
]


def marker_rows(product):
    return [Row(f"Bytes per marker move {what}", product[key], floor=floor, target=floor,
                target_text=str(floor), digits=0 if "median" not in what else 1)
            for what, key, floor in MARKER_FLOORS]


def mean_and_max(writes):
    """(mean, max) of strace_log.writes_per_show's answer."""
    return writes[:2] if writes else None


def writes_row(traced, scenes):
    label = "write() calls per show (mean / max)"
    if not strace_log.strace_path():
        return Row(label, "strace missing")
    peers = {name: mean_and_max(scenes[name].get("writes_per_show"))
             for name in PEERS if name in scenes}
    return Row(label, mean_and_max(traced["writes_per_show"]),
               mean_and_max(scenes.get("ours", {}).get("writes_per_show")), peers,
               target=1, target_text="1", floor=1, digits=2, judge_index=1)


def traced_rows(traced):
    if not strace_log.strace_path():
        return [Row("write() calls of the first frame, of a burst of 4 keys", "strace missing")]
    return [
        Row("write() calls of the first frame", traced["first_frame_writes"], target=1,
            target_text="1", floor=1, digits=0),
        Row("write() calls answering 4 keys typed in one go", traced["burst_writes"], target=1,
            target_text="1", floor=1, digits=0),
    ]


INSTRUCTIONS_GOAL = 26.5e6  # a quarter fewer than before the row-move search kept its looks


def counted_rows(counted):
    """The whole interview under callgrind, the date fixed: its instructions
    and its bytes at the pty, the same on every machine and every day."""
    if counted is None:
        return [Row("Whole interview under callgrind, instructions", "valgrind missing")]
    return [
        Row("Whole interview typed into the binary under callgrind (-s -h, the date fixed): "
            "instructions, millions", counted["instructions"] / 1e6,
            target=INSTRUCTIONS_GOAL / 1e6, target_text=f"≤ {INSTRUCTIONS_GOAL / 1e6:.1f}",
            digits=2),
        Row("Whole interview at the pty, bytes (the program's own, typewriter steps included; "
            "the date fixed)", counted["pty_bytes"], digits=0),
    ]


def interview_bytes_row(label, interview):
    ncurses = interview.get("ncurses_bytes")
    if ncurses is None:
        return Row(label, interview["ours_bytes"], digits=0)
    return Row(label, interview["ours_bytes"], peers={"ncurses": ncurses},
               target=0.7 * ncurses, target_text="≤ 0.70 × ncursesw", digits=0)


def interview_rows(interview, cpu):
    """Our writer's bytes over the sample interview's screens, counted in
    the bench's process for the TERM's capabilities, against ncursesw's
    replay of the same screens counted at the pseudo-terminal, in the
    palette's colours and in the VGA's own 24-bit ones; then the real
    binary typed through the same interview, its CPU against the bare
    replay of its own writes."""
    label = (f"Whole interview, bytes ({interview['screens']} screens; ours counted "
             "in-process, ncursesw's at the pty)")
    rows = [interview_bytes_row(label, interview),
            interview_bytes_row("The same in 24-bit colour, both told by TERM=xterm-direct",
                                interview["direct"])]
    keys = len(interview["keys"])
    floor = cpu["replay_ms"][0]
    return rows + [
        Row(f"Whole interview typed into the binary ({keys} keys, -s -h): CPU (user + system), "
            f"ms, median / max of {interview_cpu.RUNS}", cpu["cpu_ms"], floor=floor,
            reason=f"{cpu['cpu_ms'][0] / floor:.2f} × the floor",
            target=1.3 * floor, target_text=f"≤ 1.3 × {floor:.1f}", digits=1),
        Row(f"Floor: its {cpu['writes']} writes replayed bare with the same gaps, CPU ms, "
            f"median / max of {interview_cpu.RUNS}, in turn with the runs", cpu["replay_ms"],
            digits=1),
    ]


def start_rows(start):
    """The start-up time by the harness whose /bin/echo floor is lower,
    against the least a dynamically linked C program does before the same
    first frame (open the terminal, raw mode, one write), the goal 1.3 times
    that; the static one and /bin/echo's first byte beside it."""
    harness = min(start, key=lambda name: median(start[name]["echo"]))
    times = start[harness]
    program, minimal = times["program"], median(times["minimal"])
    name = HARNESSES[harness]
    rows = [
        Row(f"Start to the first frame (-s -h), ms, median / max of {len(program)}, "
            f"{name} harness", median_and_max(program), floor=minimal,
            target=1.3 * minimal, target_text=f"≤ 1.3 × {minimal:.2f}", digits=2,
            reason=f"the program's own {median(program) - minimal:.2f} ms beyond the "
                   "minimal C program's"),
        Row("Floor: a minimal C program's start to the same first frame, dynamic, ms",
            median_and_max(times["minimal"]), digits=2),
        Row("Floor: the same minimal C program linked statically, ms",
            median_and_max(times["minimal_static"]), digits=2),
        Row(f"Harness floor: start to /bin/echo's first byte, ms, {name} harness",
            median_and_max(times["echo"]), digits=2),
        Row("The program's start against the minimal dynamic C program's (ratio)",
            median(program) / minimal, target=1.3, target_text="≤ 1.3", digits=2),
    ]
    for other in (other for other in start if other != harness):
        rows.append(Row(f"Not used, its floor higher: /bin/echo's first byte, ms, "
                        f"{HARNESSES[other]} harness", median_and_max(start[other]["echo"]),
                        digits=2))
    return rows


def in_process_rows(results):
    """Each benchmark's median and max over its repetitions."""
    if not results:
        return [Row("In-process figures", "Google Benchmark missing")]

    def spread(name, scale=1):
        times = [result["real_time"] / scale for result in results.get(name, [])]
        return median_and_max(times) if times else None

    of = f"median / max of {IN_PROCESS_REPETITIONS}"
    render = results.get("BM_RenderFullyChangedScreen", [{}])
    return [
        Row(f"Whole scripted run on the scripted device (-s -h), ms, {of}",
            spread("BM_ScriptedWholeRun"), target=50, target_text="< 50", digits=2),
        Row(f"TextScreen: one 80-character line with CR LF (scrolling), ns, {of}",
            spread("BM_TextScreenWrite"), digits=0),
        Row(f"Delta writer: one fully changed screen, µs, {of}",
            spread("BM_RenderFullyChangedScreen", 1000), digits=1),
        Row("Delta writer: bytes for one fully changed screen", render[0].get("bytes"), digits=0),
        *reader_rows(results),
    ]


def reader_cli(build):
    """explain --json on a megabyte of quoted code, the whole process, ms
    per run (5 runs), as a script would call it."""
    code = ("> GCS$/E d- s+:+ a33 C++$ UL++>+++ P+ L++ E--- W+ N o? K- w-- O- M- V? PS+ PE Y+ "
            "PGP++ t+ 5 X R tv- b+++ DI++ D+ G e++ h r++ y+(*) !tv s:++>:\n")
    with tempfile.TemporaryDirectory(prefix="pundarvell-reader-") as folder:
        paste = os.path.join(folder, "paste.txt")
        with open(paste, "w", encoding="utf-8") as out:
            out.write(code * (1048576 // len(code)))
        times = []
        for _ in range(5):
            start = time.perf_counter()
            subprocess.run([os.path.join(build, "pundarvell-catalogue"), "explain", "--json",
                            paste, os.path.join(build, "geek_in.dat")],
                           stdout=subprocess.DEVNULL, check=False)
            times.append((time.perf_counter() - start) * 1000)
    return times


def reader_rows(results):
    """The code reader in-process: a code of about 1,000 tokens from a mail,
    and a megabyte of them pasted at once (the page's and explain's reader)."""
    rows = []
    of = f"median / max of {IN_PROCESS_REPETITIONS}"
    for name, what in [("BM_ReadCode/4400", "a quoted block of ~1,000 tokens"),
                       ("BM_ReadCode/1048576", "a 1 MB paste")]:
        times = [result["real_time"] for result in results.get(name, [])]
        tokens = results[name][0].get("tokens") if times else None
        rows.append(Row(f"Reader: {what}, ms, {of}", median_and_max(times) if times else None,
                        digits=2))
        if tokens:
            rows.append(Row(f"Reader: per 1,000 tokens ({what}), ms, {of}",
                            tuple(time / tokens * 1000 for time in median_and_max(times)),
                            digits=3))
    if results.get("explain_cli"):
        rows.append(Row("Reader: explain --json on a 1 MB paste, the whole process, ms "
                        "(median / max of 5)", median_and_max(results["explain_cli"]), digits=0))
    return rows


def web_figures(web_build, node_modules):
    """The page's figures from bench/web_bench.js, or None without --web."""
    if not web_build:
        return None
    progress("the web page in headless Chromium")
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web_bench.js")
    out = subprocess.run(["node", script, os.path.abspath(web_build)], check=True,
                         capture_output=True, text=True,
                         env={**os.environ, "NODE_PATH": os.path.abspath(node_modules)}).stdout
    return json.loads(out)


FRAME_MS = 1000 / 60  # one animation frame of a 60 Hz display


def web_rows(web):
    if web is None:
        return [Row("Web page figures", "run make bench (it passes --web)")]
    loads = len(web["first_frame_ms"])
    return [
        Row(f"Web page: load to the first frame, ms (median / max of {loads})",
            median_and_max(web["first_frame_ms"]), target=300, target_text="< 300"),
        *slow_link_rows(web),
        *lighthouse_rows(web["lighthouse"]),
        Row("Web page: pundarvell.wasm, pundarvell.js and the page (its script) sent gzip, KB",
            web["gzip_bytes"]["program"] / 1024, target=300, target_text="≤ 300"),
        Row("Web page: the whole page sent gzip, KB", web["gzip_bytes"]["page"] / 1024),
        Row("Web page: pundarvell.wasm raw / gzip, KB",
            (web["wasm_bytes"]["raw"] / 1024, web["wasm_bytes"]["gzip"] / 1024), target=115,
            target_text="gzip ≤ 115", judge_index=1),
        Row("Web page: its four files raw / gzip, KB",
            (web["hosted_bytes"]["raw"] / 1024, web["hosted_bytes"]["gzip"] / 1024)),
        Row(f"Web page: a later visit, host gone, from the service worker's copy to the first frame, ms (median / max of {loads})",
            median_and_max(web["offline_ms"]), target=300, target_text="< 300"),
        Row("One-file page: pundarvell-VERSION.html raw / gzip, KB",
            (web["one_file"]["raw"] / 1024, web["one_file"]["gzip"] / 1024)),
        Row(f"One-file page: load from the disk (file:) to the first frame, ms (median / max of {loads})",
            median_and_max(web["one_file"]["first_frame_ms"]), target=300, target_text="< 300"),
        Row("Web page: main-thread work (of it scripts) idle at the name prompt, ms per s",
            (web["idle_prompt"]["ms_per_s"], web["idle_prompt"]["script_ms_per_s"]), digits=2),
        Row("Web page: cursor blinks meanwhile, per s (the VGA's: 70 / 16 = 4.4)",
            web["idle_prompt"]["blinks_per_s"], digits=2),
        Row("Web page: main-thread work (of it scripts) idle in a list, no cursor, ms per s",
            (web["idle_list"]["ms_per_s"], web["idle_list"]["script_ms_per_s"]), digits=2),
        Row("Web page: key to the canvas's drawing, ms (median / max)",
            median_and_max(web["key_ms"]), target=round(FRAME_MS, 1),
            target_text="≤ 16.7 (a frame)", digits=2, judge_index=1),
        Row(f"Web page: back from the written code to the last question, caught up to its "
            f"drawing, ms (median / max of {len(web['catch_up_ms'])})",
            median_and_max(web["catch_up_ms"]), target=300, target_text="< 300", judge_index=1),
        Row("Web page: \"Прочитать чужой код\" on a quoted block of ~1,000 tokens, ms "
            "(median / max of 5)", median_and_max(web["reading_ms"]["block_ms"]), digits=1),
        Row("Web page: \"Прочитать чужой код\" on a 1 MB paste (2,000 tokens read, the rest "
            "counted), ms (median / max of 5)", median_and_max(web["reading_ms"]["megabyte_ms"]),
            target=1000, target_text="< 1000", digits=1, judge_index=1),
        Row(f"Web page: characters handed to a screen reader per key in a list "
            f"(mean of {web['announced']['keys']})",
            web["announced"]["characters"] / web["announced"]["keys"], target=120,
            target_text="≤ 120", digits=0),
        *typed_speech_rows(web["typed_speech"]),
        *web_floor_rows(web),
    ]


def typed_speech_rows(speech):
    """What a screen reader hears while the title and the introduction type
    themselves out: its longest silence and its longest single announcement."""
    rows = []
    for part, name in (("title", "the title"), ("intro", "the introduction")):
        figures = speech[part]
        rows += [
            Row(f"Web page: a screen reader during {name}: longest silence, s",
                figures["longest_silence_ms"] / 1000, target=10, target_text="≤ 10"),
            Row(f"Web page: a screen reader during {name}: longest announcement, characters "
                f"(of {figures['announcements']})",
                figures["longest_chars"], target=300, target_text="≤ 300", digits=0),
        ]
    return rows


SLOW_LINK_BYTES_PER_S = 400_000 / 8


def slow_link_rows(web):
    slow = web["slow_link"]
    loads = len(slow["first_text_ms"])
    transfer_s = web["gzip_bytes"]["program"] / SLOW_LINK_BYTES_PER_S
    return [
        Row(f"Web page at 400 kbit/s, 400 ms round trip: load to the first text, ms "
            f"(median / max of {loads})", median_and_max(slow["first_text_ms"]), target=1500,
            target_text="< 1500", digits=0),
        Row("Web page at 400 kbit/s, 400 ms round trip: load to the first frame (gzip), ms",
            median_and_max(slow["first_frame_ms"]), target=4000, target_text="< 4000", digits=0,
            reason=f"its bytes alone take {transfer_s:.1f} s at 400 kbit/s"),
    ]


LIGHTHOUSE_GOALS = [("performance", 0.95), ("accessibility", 1), ("best-practices", 1), ("seo", 1)]


def lighthouse_rows(scores):
    if "error" in scores:
        return [Row("Web page: Lighthouse 12 mobile", f"failed: {scores['error']}")]
    return [
        *(Row(f"Web page: Lighthouse 12 mobile, {name}", scores[name], target=goal,
              target_text=f"≥ {goal:g}", least=True, digits=2) for name, goal in LIGHTHOUSE_GOALS),
        Row("Web page: Lighthouse 12 mobile, cumulative layout shift", scores["cls"], target=0,
            target_text="0", digits=3),
    ]


def web_floor_rows(web):
    """The page against pages that do only what it cannot leave out: the
    canvas alone (drawn once, a key drawing one cell), and the program's
    wasm fetched and compiled before that drawing."""
    floors = web["floors"]
    load, wasm_load = median(web["first_frame_ms"]), median(floors["wasm_frame_ms"])
    key_floor = floors["canvas_key_work_ms"]
    return [
        Row("Web page: main-thread work per Down press in a list, ms", web["key_work_ms"],
            floor=key_floor, target=2 * key_floor, target_text=f"≤ 2 × {key_floor:.2f}",
            digits=2),
        Row("Floor: a page with only the canvas, main-thread work per key drawing a cell, ms",
            key_floor, digits=2),
        Row("Floor: a page with only the canvas, load to its drawing, ms (median / max)",
            median_and_max(floors["canvas_frame_ms"])),
        Row("Floor: pundarvell.wasm fetched and compiled, then the canvas drawn, ms "
            "(median / max)", median_and_max(floors["wasm_frame_ms"])),
        Row("Web page: load to the first frame against the wasm-only load (ratio of medians)",
            load / wasm_load, target=1.5, target_text="≤ 1.5", digits=2),
    ]


def memory_rows(product, scenes, memory):
    """Peak memory, most of it shared pages of the libraries that the
    kernel maps ahead of each fault and that wander from run to run, and
    beside it the private (anonymous) memory of the same moment, which
    holds still: each against the minimal C program's at its first frame."""
    minimal = memory.get("minimal")

    def mb(field, figures):
        return figures[field] / 1024 if figures.get(field) is not None else None

    def floor(index):
        return median([kb[index] for kb in minimal]) / 1024 if minimal else None

    return [
        Row("Peak memory (VmHWM) in the first category list, MB", mb("peak_kb", product),
            mb("peak_kb", scenes.get("ours", {})),
            {name: mb("peak_kb", scenes[name]) for name in PEERS if name in scenes},
            floor=floor(0), target=2.5, target_text="≤ 2.5", digits=2),
        Row("Private memory (RssAnon) of the same moment, MB", mb("private_kb", product),
            mb("private_kb", scenes.get("ours", {})),
            {name: mb("private_kb", scenes[name]) for name in PEERS if name in scenes},
            floor=floor(1), digits=2),
    ]


def rows(product, start, memory, traced, interview, cpu, counted, intro, scenes, results, web):
    peers = {name: s.get("scene_start_bytes") for name, s in scenes.items()}
    return [
        *interview_rows(interview, cpu),
        *counted_rows(counted),
        figure_row("Bytes per typewriter character (two steps, one cell)", "typewriter_bytes",
                   product, scenes, target=16, target_text="≤ 16"),
        figure_row("Largest typewriter step, bytes", "typewriter_step_max", product, scenes,
                   digits=0),
        speed_row(product, scenes),
        writes_row(traced, scenes) if traced else Row("write() calls per show", "strace missing"),
        *(traced_rows(traced) if traced else []),
        figure_row("Bytes per marker move down (median / mean of 20)", "marker_bytes", product,
                   scenes, floor=5, target=5, target_text="5"),
        *marker_rows(product),
        Row("Bytes per tick (Space)", product["tick_bytes"], digits=0),
        Row("Bytes for one whole category question", product["question_bytes"], digits=0),
        Row("Bytes for the professions list with the status line",
            product["professions_bytes"], digits=0),
        Row("Bytes from start to the name prompt (-s -h)", product["start_bytes"], digits=0),
        Row("Bytes for the scene's 20-line list", None, peers.pop("ours", None), peers,
            digits=0),
        *start_rows(start),
        figure_row("Arrow key to the marker's bytes, ms (median / max)", "arrow_latency",
                   product, scenes, digits=2),
        figure_row("Lone ESC to the screen's answer, ms", "esc_latency", product, scenes,
                   digits=1),
        Row("Greeting's time against 160 ms per character, drift %", product["greeting_drift"],
            target=1, target_text="< 1", digits=2, absolute=True),
        Row("Introduction's time against 160 ms per character, drift %",
            intro if intro is not None else "run with SLOW=1", target=1, target_text="< 1",
            digits=2, absolute=True),
        Row("CPU ticks used in 5 s at the name prompt", product["wait_ticks"], target=0,
            target_text="0", floor=0, digits=0),
        *memory_rows(product, scenes, memory),
        *in_process_rows(results),
        *web_rows(web),
    ]


def machine_line():
    cpus = len(os.sched_getaffinity(0))
    stamp = datetime.datetime.now().astimezone().strftime("%Y-%m-%d %H:%M %Z")
    return f"Measured {stamp} on {platform.machine()}, {cpus} CPUs."


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--slow", action="store_true")
    parser.add_argument("--web")
    parser.add_argument("--node-modules")
    parser.add_argument("--windows-build")
    args = parser.parse_args()
    binary = os.path.abspath(os.path.join(args.build, "pundarvell"))
    bench_dir = os.path.abspath(os.path.join(args.build, "bench"))
    with tempfile.TemporaryDirectory(prefix="pundarvell-bench-") as folder:
        write_catalogue(folder)
        progress("pundarvell: start, 5 s at the name prompt, greeting, lists")
        product = product_run.main_run(binary, folder)
        progress("start-up against /bin/echo and the minimal C programs, by both harnesses")
        start_clock = os.path.join(bench_dir, "start_clock")
        frame = product["first_frame"].decode()
        start, memory = product_run.start_figures(
            {"program": [binary, "-s", "-h"], "echo": ["/bin/echo", "x"],
             "minimal": [os.path.join(bench_dir, "minimal_start"), frame],
             "minimal_static": [os.path.join(bench_dir, "minimal_start_static"), frame]},
            start_clock if os.path.exists(start_clock) else None, folder)
        traced = None
        if strace_log.strace_path():
            progress("pundarvell under strace")
            traced = product_run.traced_writes(binary, folder)
        intro = None
        if args.slow:
            progress("pundarvell: the introduction (about 100 s)")
            intro = product_run.intro_drift(binary, folder)
        scenes = run_peers(bench_dir, folder)
        progress("the whole interview's screens: our writer and ncursesw")
        interview = interview_run.whole_interview(bench_dir, folder)
        interview["direct"] = interview_run.whole_interview(bench_dir, folder,
                                                            interview_run.DIRECT_COLOUR)
        progress("the whole interview typed into the binary, and its writes replayed bare")
        cpu = interview_cpu.interview_cpu(binary, bench_dir,
                                          os.path.abspath(os.path.join(args.build, "geek_in.dat")),
                                          interview["keys"])
        counted = None
        if interview_instructions.valgrind_path():
            progress("the whole interview under callgrind (about 30 s)")
            counted = interview_instructions.interview_instructions(
                binary, bench_dir, os.path.abspath(os.path.join(args.build, "geek_in.dat")),
                interview["keys"])
        windows = None
        if args.windows_build:
            progress("pundarvell.exe under wine")
            windows_bench.prepare_wine(os.path.abspath(os.path.join(args.build, "wine-prefix")))
            try:
                windows = windows_bench.table(os.path.abspath(args.windows_build), folder)
            finally:
                windows_bench.end_wine()
    results = in_process(bench_dir)
    progress("the code reader on the command line: explain --json on a 1 MB paste")
    results["explain_cli"] = reader_cli(os.path.abspath(args.build))
    web = web_figures(args.web, args.node_modules)
    print(machine_line())
    print()
    print(table(rows(product, start, memory, traced, interview, cpu, counted, intro, scenes,
                     results, web)))
    if windows:
        print()
        print(windows)


if __name__ == "__main__":
    main()
