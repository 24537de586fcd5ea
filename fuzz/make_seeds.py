#!/usr/bin/env python3
"""Writes the seed corpus of both fuzz targets from the sample catalogue.

Usage: fuzz/make_seeds.py BUILD/geek_in.dat
"""
import pathlib
import struct
import sys

HERE = pathlib.Path(__file__).parent
ENTER, ESC, SPACE = b"\r", b"\x1b", b" "
DOWN, UP = b"\x00\x50", b"\x00\x48"


def whole_run(options: int, catalogue: bytes, keys: bytes) -> bytes:
    return bytes([options]) + struct.pack("<H", len(catalogue)) + catalogue + keys


def main() -> None:
    sample = pathlib.Path(sys.argv[1]).read_bytes()
    name = "Вася".encode("cp866")
    answers = ENTER * 3 + (DOWN + SPACE + ENTER) * 8 + b"x" + ENTER + (SPACE + ENTER) * 40
    seeds = {
        "sample_full_run": whole_run(3, sample, name + ENTER * 2 + DOWN + SPACE + ENTER
                                     + b"30" + ENTER + b"5" + ENTER + answers),
        "sample_typed_errors": whole_run(3, sample, ENTER * 2 + SPACE + ENTER + b"12a" + ENTER
                                         + ENTER + b"-3" + ENTER + b"99" + ENTER + ENTER),
        "sample_with_title": whole_run(0, sample[: 609 * 5], ENTER * 6 + ESC),
        "short_record": whole_run(3, sample[:700], ENTER),
        "empty_catalogue": whole_run(3, b"", ENTER * 3 + b"7" + ENTER + b"z" + ENTER * 3),
        "escape_in_list": whole_run(3, sample, ENTER * 3 + b"1" + ENTER + DOWN * 3 + SPACE * 2 + ESC),
    }
    decoder = {
        "arrows_csi": b"\x13\x1b[A\x1b[B\x1b[C\x1b[D",
        "ss3_and_linux": b"\x1b\x1bOA\x1bOP\x1b[[A\x1b[[E\x1b[2~\x1b[15~\x1b[1;5A",
        "cyrillic_utf8": b"\x07" + "Вася Ёё".encode()[:8] + b"\x05" + "Вася Ёё".encode()[8:],
        "lone_escape": b"\x10\x1b\x11[A",
        "osc_and_paste": b"\x0f\x1b]0;title\x07\x1b[200~x\x1b[201~",
    }
    for folder, items in (("whole_run", seeds), ("key_decoder", decoder)):
        target = HERE / "corpus" / folder
        target.mkdir(parents=True, exist_ok=True)
        for key, data in items.items():
            (target / key).write_bytes(data)


if __name__ == "__main__":
    main()
