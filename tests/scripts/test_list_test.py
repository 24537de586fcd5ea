"""Every test of the build tree carries exactly one of the labels given and a
timeout of its own, so that ctest -L picks each suite and a hung test fails.

    test_list_test.py CTEST LABEL...   (run in the build tree)

GoogleTest's placeholders for a test binary that was not built (NAME_NOT_BUILT,
as in a build of the unit tests alone) are left out: they fail when run.
"""

import json
import subprocess
import sys


def properties(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


def faults(tests, labels):
    found = []
    for test in tests:
        name = test["name"]
        if name.endswith("_NOT_BUILT"):
            continue
        props = properties(test)
        own = [label for label in props.get("LABELS", []) if label in labels]
        if len(own) != 1:
            found.append(f"{name}: labels {props.get('LABELS', [])}, not one of {labels}")
        if not props.get("TIMEOUT"):
            found.append(f"{name}: no timeout")
    return found


def main():
    ctest, labels = sys.argv[1], sys.argv[2:]
    listing = subprocess.run([ctest, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    tests = json.loads(listing)["tests"]
    if not tests:
        sys.exit("FAIL: ctest lists no test")
    found = faults(tests, labels)
    for fault in found:
        print("FAIL:", fault)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
