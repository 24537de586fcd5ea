"""make lint: clang-tidy over every translation unit of a compile database,
in parallel; any finding fails the run.

    lint.py --build BUILD_DIR [--jobs N] [--clang-tidy PROGRAM]

A unit that was found clean is not linted again while nothing it is made of
has changed: its key is a hash of clang-tidy's version, the committed
.clang-tidy, the unit's compile command and the bytes of every file the
compiler reads for it (its -M list, system headers included). The keys of
clean units are kept in BUILD_DIR/lint-clean/; a unit with a finding keeps
none, so it is linted, and fails, every time until it is mended.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys
import threading


class FileHashes:
    """The sha256 of each file's bytes, read once a run."""

    def __init__(self):
        self._hashes = {}
        self._lock = threading.Lock()

    def of(self, path):
        with self._lock:
            known = self._hashes.get(path)
        if known is None:
            with open(path, "rb") as f:
                known = hashlib.sha256(f.read()).hexdigest()
            with self._lock:
                self._hashes[path] = known
        return known


def arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def dependencies(entry):
    """The files the compiler reads for the unit, by its own -M list."""
    args = arguments(entry)
    listing = []
    skip = False
    for arg in args:
        if skip:
            skip = False
        elif arg == "-o":
            skip = True
        elif arg != "-c":
            listing.append(arg)
    result = subprocess.run(listing + ["-M"], cwd=entry["directory"], capture_output=True,
                            text=True, check=False)
    if result.returncode != 0:
        return None
    words = result.stdout.replace("\\\n", " ").split()
    return sorted({os.path.normpath(os.path.join(entry["directory"], word))
                   for word in words[1:]})


def unit_key(entry, common, hashes):
    """None when the compiler cannot list the unit's files: lint it."""
    files = dependencies(entry)
    if files is None:
        return None
    digest = hashlib.sha256(common.encode())
    digest.update(json.dumps([entry["directory"], arguments(entry)]).encode())
    for path in files:
        digest.update(f"\0{path}\0{hashes.of(path)}".encode())
    return digest.hexdigest()


def lint(entry, clang_tidy, build, clean_dir, common, hashes):
    """(file, findings or "", whether it was linted)."""
    file = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    key = unit_key(entry, common, hashes)
    if key is not None and os.path.exists(os.path.join(clean_dir, key)):
        return file, "", False
    result = subprocess.run([clang_tidy, "-p", build, "-quiet", file], capture_output=True,
                            text=True, check=False)
    output = "".join(line + "\n" for line in (result.stdout + result.stderr).splitlines()
                     if not line.endswith(" generated."))
    findings = [line for line in output.splitlines()
                if " warning: " in line or " error: " in line]
    if result.returncode != 0 or findings:
        return file, output, True
    if key is not None:
        open(os.path.join(clean_dir, key), "w").close()
    return file, "", True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--clang-tidy", default="clang-tidy")
    parser.add_argument("--config", default=".clang-tidy")
    options = parser.parse_args()

    with open(os.path.join(options.build, "compile_commands.json")) as f:
        # One run a source file, as run-clang-tidy makes.
        entries = list({os.path.join(e["directory"], e["file"]): e for e in json.load(f)}.values())
    version = subprocess.run([options.clang_tidy, "--version"], capture_output=True,
                             text=True, check=True).stdout
    with open(options.config) as f:
        common = version + "\0" + f.read()
    clean_dir = os.path.join(options.build, "lint-clean")
    os.makedirs(clean_dir, exist_ok=True)
    hashes = FileHashes()
    build = os.path.abspath(options.build)

    failed = []
    linted = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        runs = [pool.submit(lint, entry, options.clang_tidy, build, clean_dir, common, hashes)
                for entry in entries]
        for run in concurrent.futures.as_completed(runs):
            file, output, was_linted = run.result()
            linted += was_linted
            if output:
                failed.append(file)
                print(output, end="" if output.endswith("\n") else "\n")
    print(f"lint: {linted} of {len(entries)} units linted, the others unchanged since they "
          f"were found clean; {len(failed)} with findings")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
