#!/usr/bin/env python3
"""make bench: measures the Release build's pundarvell in an 80x25
pseudo-terminal, the bench scene through our terminal device and two peers,
and the in-process benchmarks, and prints one Markdown table.

Usage: run_bench.py --build BUILD_DIR [--slow] [--web WEB_BUILD --node-modules DIR]
(--slow also times the introduction, about 100 s more; --web measures the
browser edition's page in headless Chromium, about 30 s more)."""

import argparse
import datetime
import json
import os
import platform
import subprocess
import sys
import tempfile

from catalogue import write_catalogue
from report import Row, link_speed, table
from stats import median_and_max
import product_run
import scene_run
import strace_log

PEERS = {"crt": "crt_scene", "ncurses": "ncurses_scene"}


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


def in_process(bench_dir):
    """Google Benchmark results by name, or {} when it was not built."""
    path = os.path.join(bench_dir, "inprocess_bench")
    if not os.path.exists(path):
        return {}
    progress("in-process benchmarks")
    out = subprocess.run([path, "--benchmark_format=json", "--benchmark_min_time=0.3"],
                         check=True, capture_output=True, text=True).stdout
    return {b["name"]: b for b in json.loads(out)["benchmarks"]}


def figure_row(label, key, product, scenes, **row):
    """A row whose value comes from the real binary and from each scene."""
    peers = {name: scenes[name].get(key) for name in PEERS if name in scenes}
    return Row(label, product.get(key), scenes.get("ours", {}).get(key), peers, **row)


def speed_row(product, scenes):
    speeds = {name: link_speed(s.get("typewriter_step_max")) for name, s in scenes.items()}
    return Row("Lowest line speed keeping the typewriter's rhythm, bit/s",
               link_speed(product.get("typewriter_step_max")), speeds.pop("ours", None), speeds,
               target=2400, target_text="≤ 2400", digits=0)


def mean_and_max(writes):
    """(mean, max) of strace_log.writes_per_show's answer."""
    return writes[:2] if writes else None


def writes_row(product_writes, scenes):
    label = "write() calls per show (mean / max)"
    if not strace_log.strace_path():
        return Row(label, "strace missing")
    peers = {name: mean_and_max(scenes[name].get("writes_per_show"))
             for name in PEERS if name in scenes}
    return Row(label, mean_and_max(product_writes),
               mean_and_max(scenes.get("ours", {}).get("writes_per_show")), peers,
               target=1, target_text="1", digits=2, judge_index=1)


def in_process_rows(results):
    if not results:
        return [Row("In-process figures", "Google Benchmark missing")]
    run, write, render = (results.get(name, {}) for name in
                          ["BM_ScriptedWholeRun", "BM_TextScreenWrite", "BM_RenderFullyChangedScreen"])
    return [
        Row("Whole scripted run on the scripted device (-s -h), ms", run.get("real_time"),
            target=50, target_text="< 50", digits=2),
        Row("TextScreen: one 80-character line with CR LF (scrolling), ns",
            write.get("real_time"), digits=0),
        Row("Delta writer: one fully changed screen, µs", render.get("real_time", 0) / 1000,
            digits=1),
        Row("Delta writer: bytes for one fully changed screen", render.get("bytes"), digits=0),
    ]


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
        Row("Web page: pundarvell.wasm, pundarvell.js and page.js sent gzip, KB",
            web["gzip_bytes"]["program"] / 1024, target=300, target_text="≤ 300"),
        Row("Web page: the whole page sent gzip, KB", web["gzip_bytes"]["page"] / 1024),
        Row("Web page: main-thread work (of it scripts) idle at the name prompt, ms per s",
            (web["idle_prompt"]["ms_per_s"], web["idle_prompt"]["script_ms_per_s"]), digits=2),
        Row("Web page: cursor blinks meanwhile, per s (the VGA's: 70 / 16 = 4.4)",
            web["idle_prompt"]["blinks_per_s"], digits=2),
        Row("Web page: main-thread work (of it scripts) idle in a list, no cursor, ms per s",
            (web["idle_list"]["ms_per_s"], web["idle_list"]["script_ms_per_s"]), digits=2),
        Row("Web page: key to the canvas's drawing, ms (median / max)",
            median_and_max(web["key_ms"]), target=round(FRAME_MS, 1),
            target_text="≤ 16.7 (a frame)", digits=2, judge_index=1),
    ]


def rows(product, start_ms, floor_ms, product_writes, intro, scenes, results, web):
    peers = {name: s.get("scene_start_bytes") for name, s in scenes.items()}
    return [
        figure_row("Bytes per typewriter character (two steps, one cell)", "typewriter_bytes",
                   product, scenes, target=16, target_text="≤ 16"),
        figure_row("Largest typewriter step, bytes", "typewriter_step_max", product, scenes,
                   digits=0),
        speed_row(product, scenes),
        writes_row(product_writes, scenes),
        figure_row("Bytes per marker move", "marker_bytes", product, scenes, target=12,
                   target_text="≤ 12"),
        Row("Bytes per tick (Space)", product["tick_bytes"], digits=0),
        Row("Bytes for one whole category question", product["question_bytes"], digits=0),
        Row("Bytes for the professions list with the status line",
            product["professions_bytes"], digits=0),
        Row("Bytes from start to the name prompt (-s -h)", product["start_bytes"], digits=0),
        Row("Bytes for the scene's 20-line list", None, peers.pop("ours", None), peers,
            digits=0),
        Row("Start to the name prompt's last byte, ms (median / max of 7)",
            median_and_max(start_ms), target=10, target_text="< 10"),
        Row("Harness floor: start to /bin/echo's first byte, ms (median / max of 7)",
            median_and_max(floor_ms)),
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
            target_text="0", digits=0),
        Row("Peak memory (VmHWM), MB", product["peak_kb"] / 1024,
            scenes.get("ours", {}).get("peak_kb", 0) / 1024,
            {name: scenes[name]["peak_kb"] / 1024 for name in PEERS if name in scenes},
            target=8, target_text="< 8"),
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
    args = parser.parse_args()
    binary = os.path.abspath(os.path.join(args.build, "pundarvell"))
    bench_dir = os.path.abspath(os.path.join(args.build, "bench"))
    with tempfile.TemporaryDirectory(prefix="pundarvell-bench-") as folder:
        write_catalogue(folder)
        progress("pundarvell: start, 5 s at the name prompt, greeting, lists")
        product = product_run.main_run(binary, folder)
        start_ms = product_run.start_times(binary, folder)
        floor_ms = product_run.harness_floor(folder)
        product_writes = None
        if strace_log.strace_path():
            progress("pundarvell under strace")
            product_writes = product_run.traced_writes(binary, folder)
        intro = None
        if args.slow:
            progress("pundarvell: the introduction (about 100 s)")
            intro = product_run.intro_drift(binary, folder)
        scenes = run_peers(bench_dir, folder)
    results = in_process(bench_dir)
    web = web_figures(args.web, args.node_modules)
    print(machine_line())
    print()
    print(table(rows(product, start_ms, floor_ms, product_writes, intro, scenes, results, web)))


if __name__ == "__main__":
    main()
