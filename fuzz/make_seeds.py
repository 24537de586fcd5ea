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
        "GC: GCS/E/O a30 d+* H s++:-> C c5 ms U nc>+ M L P E w O V W N o K FN BB",
        "GC: SC DI gdob PS PE Y pi pc: mo:- PGP t 5 X D R r x++% tv b e h G 2K>",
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
    # The first byte chooses the charset: 0 UTF-8, 1 KOI8-R, 2 CP866.
    decoder = {
        "arrows_csi": b"\x00\x13\x1b[A\x1b[B\x1b[C\x1b[D",
        "ss3_and_linux": b"\x00\x1b\x1bOA\x1bOP\x1b[[A\x1b[[E\x1b[2~\x1b[15~\x1b[1;5A",
        "cyrillic_utf8": b"\x00\x07" + "Вася Ёё".encode()[:8] + b"\x05" + "Вася Ёё".encode()[8:],
        "lone_escape": b"\x00\x10\x1b\x11[A",
        "osc_and_paste": b"\x00\x0f\x1b]0;title\x07\x1b[200~x\x1b[201~",
        "mouse_reports": b"\x00\x0f\x1b[M !!\x1b[M#\xff\xe0\x1b[<0;12;5M\x1b[<0;12;5mq",
        "alt_letters": b"\x00\x13\x1bx\x1bd\x1bO\x1bP",
        "cyrillic_koi8r": b"\x01\x07" + "Вася Ёё".encode("koi8-r") + b"\x1b[B",
        "cyrillic_cp866": b"\x02\x07" + "Вася Ёё".encode("cp866") + b"\x1bOA",
        "cyrillic_shift_jis": b"\x03\x0b" + "Иван Ii".encode("shift_jis") + b"\x84\x03",
        "ctrl_c_after_sequences": b"\x00\x0f\x1b\x03\x1b]0;x\x03\x1bP\x03\x1b[1\x03\x1b[M\x03",
    }
    # Screen changes: 0 move, 1 foreground, 2 background, 3 write, 4 window,
    # 5 clear, 6 cursor; 0xFF shows the screen (then 1 after a resize).
    def write(text: bytes) -> bytes:
        return bytes([3, len(text) - 1]) + text

    typewriter = b"".join(write(bytes([c])) + b"\xff\x00" for c in "Приятно!".encode("cp866"))
    writer = {
        "typewriter": b"\x00\x01\x0b\x00\x0b\x03" + typewriter + b"\x06\x01",
        "list_scrolls": b"\x01\x04\x09\x01\x3c\x13\x02\x01\x05" + b"".join(
            write(f"line {n}\r\n".encode()) for n in range(30)) + b"\xff\x00\x02\x00\x05",
        "eight_colours_no_bce": b"\x0d\x01\x0e" + write("Внимание!..".encode("cp866"))
        + b"\xff\x01\x01\x09\x00\x14\x18" + write(b"\x01\x02\x7f\xdb\xb0"),
        "nothing_but_cup": b"\xf2\x02\x04\x05" + write(b"a  b" * 5) + b"\xff\x00\x00\x05\x05"
        + write(b"c"),
        # Charset choice 3: UTF-8 with cursor styles; the cursor hidden, a
        # block, an underline again after a resize.
        "cursor_styles": b"\x03" + write(b"abc") + b"\xff\x00\x06\x01\xff\x00\x06\x02\xff\x00"
        + b"\x06\x00\xff\x01" + write(b"d"),
    }
    # The first byte is the catalogue (0 a short file, 1 none, 2 a folder,
    # 3 a pipe); words follow, 0 between them, 1-13 standing for pieces:
    # -f -F -s -h geek_in.dat GEEK_IN.DAT sub/ sub/../ sub/up/ link folder pipe ./
    startup = {
        "result_named": b"\x00\x03\x00\x04\x00\x01out.res",
        "the_catalogue": b"\x00\x03\x00\x04\x00\x01\x05",
        "another_case": b"\x00\x01\x06",
        "down_and_up": b"\x00\x01\x08\x05",
        "through_a_link": b"\x00\x02\x09\x05\x00\x03",
        "link_to_the_catalogue": b"\x00\x01\x0a",
        "folder_as_result": b"\x00\x01\x0b",
        "pipe_as_result": b"\x00\x01\x0c\x00\x04",
        "no_catalogue": b"\x01\x03\x00\x04",
        "catalogue_is_a_pipe": b"\x03\x03\x00\x04",
        "catalogue_is_a_folder": b"\x02\x01x",
        "title_screens": b"\x00\x01\x0dplain.res",
        "lost_character": b"\x00\x01" + "имя€.res".encode(),
        "long_name": b"\x00\x01" + b"x" * 90,
        "catalogue_by_descriptor": b"\x00\x03\x00\x04\x00\x01\x0f\x10",
        "catalogue_by_proc_descriptor": b"\x00\x01\x0e\x10",
        "descriptor_not_opened": b"\x00\x01\x0f99",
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
    # Two bytes of the record file's length, its bytes, then a pasted text.
    def pasted(catalogue: bytes, text: str) -> bytes:
        return struct.pack("<H", len(catalogue)) + catalogue + text.encode("utf-8", "surrogateescape")

    pastes = {
        "block": pasted(sample, "-----BEGIN GEEK CODE BLOCK-----\r\nVersion: 3.12\r\n"
                        "GCS/E/O a30 d+* H s++:->  C c5\n\tz* h! P! r% N*\n"
                        "------END GEEK CODE BLOCK------\n"),
        "result_lines": pasted(sample, "GC: GCS a30 d+ gdob pc: mo:-\nGC: x++% 2K>\nGC:"),
        "unknown_and_garbage": pasted(sample, "QQ+ d:+:- ::: \x00\x07 ёжик\u00a0x 🙂 <b>"),
        "no_catalogue": pasted(b"", "d++ C U a30"),
        "short_record": pasted(sample[:700], "d++ H"),
        "mail_quoted": pasted(sample, "> Вася wrote:\n> > -----BEGIN GEEK CODE BLOCK-----\n"
                              "> > Version 3.1 GCS$/E/S d- s:++>: a-\n>> C+>+++ UL++(+) K? !tv y+(*) "
                              "W++,\n> > -----END GEEK CODE BLOCK-----\n> -- \n"),
        "quoted_printable": pasted(sample, "=2D=2D=2D=2D=2DBEGIN GEEK CODE BLOCK=2D=2D=2D=2D=2D\n"
                                   "Version: 3.12\nGCS d\u2013 C++(=\n---) a33 !z+ z** dpu e++.\n"),
        "signed": pasted(sample, "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA1\n\n"
                         "- -----BEGIN GEEK CODE BLOCK-----\nGAT G! X-GC-3.12: a-29 c++\n"
                         "-----BEGIN PGP SIGNATURE-----\nVersion: GnuPG v1\n\niQA\n"
                         "-----END PGP SIGNATURE-----\n"),
        "labelled_line": pasted(b"", "Geek Code: GCS/IT d+ s+@:- P+++++ C+++++ ULU++ h! r%"),
        "fido_and_equals": pasted(b"", " AP> =====BEGIN GEEK CODE BLOCK=====\n AP>> Version:3.12\n"
                                  " AP> * GCS d- C++>$ s? UL? O?? *\n =====END GEEKCODE BLOCK=====\n"),
        "one_line_block": pasted(b"", "<pre>-----BEGIN GEEK CODE BLOCK----- Version: 3.12 GCS y+ "
                                 "------END GEEK CODE BLOCK------</pre> begin geek end\r-- \rVasya\r"
                                 "My Geek Code: 3.1 d+ C+>\r  W++ h!>+\rFrom: x\r"),
    }
    for folder, items in (("whole_run", seeds), ("key_decoder", decoder),
                          ("screen_writer", writer), ("startup", startup),
                          ("catalogue_build", build), ("catalogue_check", check),
                          ("catalogue_explain", explained), ("pasted_code", pastes)):
        target = HERE / "corpus" / folder
        target.mkdir(parents=True, exist_ok=True)
        for key, data in items.items():
            (target / key).write_bytes(data)


if __name__ == "__main__":
    main()
