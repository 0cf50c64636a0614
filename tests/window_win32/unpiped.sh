#!/usr/bin/env bash
# Runs a command with its output through a file, then prints it. A window
# program under wine may start the prefix's desktop process (wine ends it a few
# seconds after the last window program), which keeps the output it inherited
# open until it ends in turn: on ctest's pipe, ctest would wait for it.
set -uo pipefail
out=$(mktemp)
trap 'cat "$out"; rm -f "$out"' EXIT
"$@" >"$out" 2>&1
