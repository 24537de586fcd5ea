"""The whole interview's instructions: the Release binary typed through the
same interview as the CPU figure (-s -h, the sample catalogue) under
valgrind's callgrind, which counts what the program executes whatever else
loads the machine, and the bytes it wrote to the pseudo-terminal. The wall
clock reads a fixed moment (harness/fixed_date.c, preloaded), so the date
on the last screen, and with it both counts, are the same on every day."""

import os
import re
import shutil
import tempfile

from interview_cpu import typed_interview


def valgrind_path():
    return shutil.which("valgrind")


def callgrind_total(path):
    """The instructions a callgrind output file counts (its summary line)."""
    with open(path) as counts:
        for line in counts:
            if match := re.match(r"(summary|totals):\s+(\d+)", line):
                return int(match.group(2))
    raise RuntimeError(f"no summary in {path}")


def interview_instructions(binary, bench_dir, sample_catalogue, keys):
    """{"instructions", "pty_bytes"} of one counted run."""
    with tempfile.TemporaryDirectory(prefix="pundarvell-callgrind-") as folder:
        shutil.copy(sample_catalogue, os.path.join(folder, "geek_in.dat"))
        counts = os.path.join(folder, "callgrind.out")
        argv = [valgrind_path(), "--tool=callgrind", "--quiet", f"--callgrind-out-file={counts}",
                binary, "-s", "-h"]
        fixed_date = {"LD_PRELOAD": os.path.join(bench_dir, "libfixed_date.so")}
        _, chunks = typed_interview(argv, folder, keys, fixed_date)
        return {"instructions": callgrind_total(counts),
                "pty_bytes": sum(len(data) for _, data in chunks)}
