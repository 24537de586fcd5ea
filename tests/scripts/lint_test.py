"""make lint's cache (scripts/lint.py) on a compile database of two small
units and a clang-tidy stand-in that logs what it is asked to lint and finds
fault with any unit whose source says BAD."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.environ["PUNDARVELL_SOURCE_DIR"], "scripts", "lint.py")

FAKE_TIDY = """#!/bin/sh
if [ "$1" = --version ]; then echo "stand-in 1"; exit 0; fi
file=$4
echo "$file" >> "$(dirname "$0")/linted.log"
if grep -q BAD "$file"; then echo "$file:1:1: warning: bad [stand-in]"; exit 1; fi
"""


class LintCache(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.write("a.cpp", '#include "shared.h"\nint A() { return kShared; }\n')
        self.write("b.cpp", "int B() { return 2; }\n")
        self.write("shared.h", "constexpr int kShared = 1;\n")
        self.write(".clang-tidy", "Checks: '-*,bugprone-*'\n")
        self.write("tidy", FAKE_TIDY)
        os.chmod(os.path.join(self.root, "tidy"), 0o755)
        commands = [{"directory": self.root, "file": name,
                     "command": f"c++ -std=c++20 -c {name} -o {name}.o"}
                    for name in ("a.cpp", "b.cpp")]
        self.write("compile_commands.json", json.dumps(commands))

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text):
        with open(os.path.join(self.root, name), "w") as f:
            f.write(text)

    def lint(self):
        """The exit code and the units linted, by name."""
        log = os.path.join(self.root, "linted.log")
        if os.path.exists(log):
            os.remove(log)
        result = subprocess.run(
            [sys.executable, "-B", SCRIPT, "--build", self.root, "--jobs", "2",
             "--clang-tidy", os.path.join(self.root, "tidy"),
             "--config", os.path.join(self.root, ".clang-tidy")],
            capture_output=True, text=True, check=False)
        linted = []
        if os.path.exists(log):
            with open(log) as f:
                linted = sorted(os.path.basename(line.strip()) for line in f)
        return result.returncode, linted

    def test_a_clean_unit_is_linted_again_only_once_something_it_reads_changed(self):
        cases = [
            ("first run", None, ["a.cpp", "b.cpp"]),
            ("nothing changed", None, []),
            ("a header of one unit", ("shared.h", "constexpr int kShared = 3;\n"), ["a.cpp"]),
            ("the unit's own source", ("b.cpp", "int B() { return 4; }\n"), ["b.cpp"]),
            ("the configuration", (".clang-tidy", "Checks: '-*'\n"), ["a.cpp", "b.cpp"]),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                if change:
                    self.write(*change)
                self.assertEqual(self.lint(), (0, expected))

    def test_a_unit_with_a_finding_fails_every_run_until_mended(self):
        self.assertEqual(self.lint(), (0, ["a.cpp", "b.cpp"]))
        self.write("b.cpp", "int B() { return 2; }  // BAD\n")
        self.assertEqual(self.lint(), (1, ["b.cpp"]))
        self.assertEqual(self.lint(), (1, ["b.cpp"]))
        self.write("b.cpp", "int B() { return 5; }\n")
        self.assertEqual(self.lint(), (0, ["b.cpp"]))
        self.assertEqual(self.lint(), (0, []))
        # Back to bytes once found clean: clean still, without a run.
        self.write("b.cpp", "int B() { return 2; }\n")
        self.assertEqual(self.lint(), (0, []))


if __name__ == "__main__":
    unittest.main()
