#!/usr/bin/env bash
# The README's first command as a user types it at the top of the clone:
# scripts/run brings the build up to date and opens the window, which is then
# closed as a user closes it. Run on an X server with a window manager.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp)
trap 'rm -f "$out"; [ -n "${run:-}" ] && kill "$run" 2>/dev/null' EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "---- scripts/run said:" >&2
  cat "$out" >&2
  exit 1
}

# The window program is where the README's second command starts it.
grep -qF 'build/release/window/qt/rumitaku [ファイル]' "$root/README.md" || fail "README no longer names build/release/window/qt/rumitaku"

cd "$root" || exit 1
unset RUMITAKU_LOG  # its own log, as when typed, not the log of a calling script
scripts/run >"$out" 2>&1 </dev/null &
run=$!

window=
for _ in $(seq 1 1200); do
  window=$(xdotool search --onlyvisible --name 'ルミタク' 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  kill -0 "$run" 2>/dev/null || { wait "$run"; fail "scripts/run ended (exit $?) without a window"; }
  sleep 0.1
done
[ -n "$window" ] || fail "no window within two minutes"

# scripts/run hands its process to the program, so the window is its.
[ "$(xdotool getwindowpid "$window")" = "$run" ] || fail "the window is not the one scripts/run started"
[ "$(cat build/release/window-program.txt)" = "$root/build/release/window/qt/rumitaku" ] ||
  fail "the build puts the program elsewhere than the README says: $(cat build/release/window-program.txt)"

wmctrl -i -c "$window"
for _ in $(seq 1 100); do
  kill -0 "$run" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$run" 2>/dev/null && fail "the window did not close"
wait "$run"
status=$?
run=
[ "$status" -eq 0 ] || fail "scripts/run ended with exit $status after the window closed"
echo "scripts/run opened window $window and ended with 0 once it was closed"
