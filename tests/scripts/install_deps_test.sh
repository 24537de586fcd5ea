#!/usr/bin/env bash
# The dependency script: on this machine nothing the tests need is missing,
# and on a machine that has nothing it names exactly what a target needs.
set -euo pipefail
script="$1/scripts/install-deps"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$script" --check test || fail "--check test reports missing packages on this machine"

# A dpkg-query that knows no package: every package is missing.
bare=$(mktemp -d)
trap 'rm -rf "$bare"' EXIT
printf '#!/bin/sh\nexit 1\n' >"$bare/dpkg-query"
chmod +x "$bare/dpkg-query"

status=0
out=$(PATH="$bare:$PATH" "$script" --check build run) || status=$?
[[ $status == 1 ]] || fail "--check with packages missing exits $status, not 1"
[[ $out == "missing: cmake g++ libncurses-dev make zlib1g-dev" ]] || fail "build lists: $out"

out=$(PATH="$bare:$PATH" "$script" --check test) || true
for package in cmake libgtest-dev tmux xterm xvfb x11-apps console-data groff-base clang clang-tidy lintian; do
    [[ " ${out#missing: } " == *" $package "* ]] || fail "test does not list $package: $out"
done

# Without root and without sudo it installs nothing and prints the line to run.
if ((EUID == 0)) && command -v runuser >/dev/null && ! command -v sudo >/dev/null; then
    # A copy in a folder the user can read, wherever the checkout lies.
    chmod 755 "$bare"
    cp "$script" "$bare/install-deps"
    status=0
    out=$(runuser -u nobody -- env PATH="$bare:$PATH" bash "$bare/install-deps" build 2>&1) || status=$?
    [[ $status == 1 ]] || fail "a user without root exits $status, not 1"
    [[ $out == *"  apt-get install cmake g++ libncurses-dev make zlib1g-dev"* ]] ||
        fail "a user without root is not told the apt-get line: $out"
fi

status=0
"$script" --check nothing 2>/dev/null || status=$?
[[ $status == 2 ]] || fail "an unknown target exits $status, not 2"
echo "install-deps: all checks passed"
