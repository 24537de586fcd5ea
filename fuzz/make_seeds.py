#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target from the sample catalogue.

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


def result_file(*lines: str) -> bytes:
    return b"".join(line.encode("cp866") + b"\r\n" for line in lines)


def explain(options: int, catalogue: bytes, result: bytes) -> bytes:
    return bytes([options]) + struct.pack("<H", len(catalogue)) + catalogue + result


def main() -> None:
    sample = pathlib.Path(sys.argv[1]).read_bytes()
    source = (HERE.parent / "data" / "geek_in.txt").read_bytes()
    small_source = ('[1]\nletters: d\ntitle: "Одежда \\"x\\" \\x01"\n  ++ | Костюм\n'
                    '  "|#" | " блик "\n     | Как все\n  FF | скрыто\n  ; |\n\n[2]\n'
                    '[3]  # комментарий\nletters: PG\n  P++ | a\n  ++ | b\n').encode()
    result = result_file(
        "                     Pundarvell Encoder ",
        "                     Создано: 9-12-1999",
        "                  Автоp кода: Вася",
        "GC: GCS/E/O a30 d+* H s++:-> C c5 DO U NC>+ M L P E w O V W N o K FN BB",
        "GC: SC DI gdob PS PE Y wz pc: mo:- PGP t 5 X D R r x++% tv b e+ h G 2K>",
        "GC:",
        " " * 50 + "Pundarvell team ")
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
    build = {"sample_source": source, "small_source": small_source,
             "bad_escape": b'[1]\ntitle: "\\q"\n'}
    check = {"sample_source": b"\x00" + source, "sample_records": b"\x01" + sample,
             "small_source": b"\x00" + small_source,
             "odd_record_size": b"\x01" + sample[:700]}
    explained = {
        "sample_records": explain(0, sample, result),
        "small_source": explain(1, small_source, result_file("GC: d++ dFF d PGP++ PG++:+", "GC:")),
        "block": explain(2, b"", result),
        "no_code_lines": explain(0, sample[:609], b"just text\r\n"),
    }
    for folder, items in (("whole_run", seeds), ("key_decoder", decoder),
                          ("catalogue_build", build), ("catalogue_check", check),
                          ("catalogue_explain", explained)):
        target = HERE / "corpus" / folder
        target.mkdir(parents=True, exist_ok=True)
        for key, data in items.items():
            (target / key).write_bytes(data)


if __name__ == "__main__":
    main()
