#!/usr/bin/env bash
# The step runner of scripts/lib.sh: one line per step on stdout, everything
# else in the log, and on failure the log's tail and a non-zero status.
set -uo pipefail
lib=$(cd "$(dirname "$0")/../../scripts" && pwd)/lib.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Stand-ins for the tools the runner drives, so no case installs or builds.
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'SH'
#!/bin/sh
case " $FAKE_INSTALLED " in *" $3 "*) echo 'install ok installed' ;; esac
SH
cat >"$work/bin/apt-get" <<'SH'
#!/bin/sh
echo "apt-get $*"
[ "$1" = install ] && { echo 'E: Unable to locate package'; exit 100; }
exit 0
SH
cat >"$work/bin/sudo" <<'SH'
#!/bin/sh
exec "$@"
SH
cat >"$work/bin/ctest" <<'SH'
#!/bin/sh
i=0
while [ $i -lt 60 ]; do echo "Test #$i: passed"; i=$((i + 1)); done
printf '%b' "${FAKE_RESULTS:-}"
echo "$FAKE_SUMMARY"
echo "Total Test time (real) =   1.00 sec"
[ "${FAKE_SUMMARY#100%}" != "$FAKE_SUMMARY" ] || exit 8
SH
chmod +x "$work/bin"/*

failures=0
fail() {
  echo "FAIL [$1]: $2"
  failures=$((failures + 1))
}

# check NAME STATUS SCRIPT [+PATTERN | -PATTERN]...: runs SCRIPT under set -e
# after sourcing lib.sh; stdout must show each +PATTERN and no -PATTERN.
check() {
  local name=$1 want=$2 script=$3 status=0 out pattern
  shift 3
  : >"$work/log"
  out=$(cd "$work" && PATH="$work/bin:$PATH" RUMITAKU_LOG="$work/log" \
    bash -c "set -euo pipefail; source '$lib'; $script" 2>&1) || status=$?
  [ "$status" = "$want" ] || fail "$name" "exit $status, expected $want; output: $out"
  for pattern in "$@"; do
    case $pattern in
      +*) grep -qE -- "${pattern#+}" <<<"$out" || fail "$name" "no '${pattern#+}' in: $out" ;;
      -*) ! grep -qE -- "${pattern#-}" <<<"$out" || fail "$name" "'${pattern#-}' in: $out" ;;
    esac
  done
}

lines='for i in $(seq 1 50); do echo "line $i"; done'

check "a passing step prints one line, its output goes to the log" 0 \
  "step 'doing it' bash -c '$lines'; grep -q 'line 50' \"\$RUMITAKU_LOG\"" \
  '+^doing it \.\.\. ok$' '-line 1'

check "a failing step prints the log's last 40 lines and its path, and stops the script" 3 \
  "step 'doing it' bash -c '$lines; exit 3'; echo after" \
  '+^doing it \.\.\. FAILED \(exit 3\)$' '+^line 11$' '+^line 50$' '-^line 10$' \
  "+the whole output: $work/log" '-after'

check "a failing shell function is a failing step, even under a caller's ||" 1 \
  "broken() { false; return 1; }; step 'calling' broken || exit 1" '+calling \.\.\. FAILED'

check "a passing ctest run shows only its step and its summary" 0 \
  "FAKE_SUMMARY='100% tests passed, 0 tests failed out of 60' test_preset release" \
  '+^testing release \.\.\. ok$' '+^100% tests passed, 0 tests failed out of 60$' \
  '+^Total Test time' '-Test #'

check "a failing ctest run still shows its summary and fails" 8 \
  "FAKE_SUMMARY='98% tests passed, 1 tests failed out of 60' test_preset release; echo after" \
  '+^testing release \.\.\. FAILED' '+^98% tests passed, 1 tests failed out of 60$' '-after'

# ctest's result lines with --repeat until-pass: a failed run, then the repeat's.
results='    Start 1: Win32Window.Flaky\n1/3 Test #1: Win32Window.Flaky ........***Failed    2.00 sec\n'
results+='2/3 Test #2: Cli.Steady .........   Passed    0.10 sec\n'
results+='3/3 Test #3: Cli.Broken ........***Timeout  40.00 sec\n'
results+='    Test #1: Win32Window.Flaky ........   Passed    1.00 sec\n'
results+='    Test #3: Cli.Broken ........***Exception: SegFault  0.10 sec\n'

check "a test that passed only when repeated is named and counted; one that never passed is not" 8 \
  "FAKE_RESULTS='$results' FAKE_SUMMARY='67% tests passed, 1 tests failed out of 3' \
   test_preset windows-cross --repeat until-pass:2" \
  '+^flaky: 1 test passed only on a second run: Win32Window.Flaky$'

check "a run whose tests all passed at once reports no flaky test" 0 \
  "FAKE_SUMMARY='100% tests passed, 0 tests failed out of 60' test_preset windows-cross --repeat until-pass:2" \
  '+^flaky: 0 tests passed only on a second run$'

check "installed packages are checked and nothing is installed" 0 \
  "FAKE_INSTALLED='cmake g++' ensure_packages cmake g++" \
  '+^checking packages \.\.\. ok$' '-installing'

# The package manager's locks are stand-ins here, so that another installation
# on this machine does not change what a case sees.
locks="package_locks=('$work/lock-frontend' '$work/lists-lock')"

check "a failing installation of the missing packages shows apt's message and fails" 100 \
  "$locks; FAKE_INSTALLED='cmake' ensure_packages cmake ninja-build g++" \
  '+^installing 2 packages \.\.\. FAILED' '+E: Unable to locate package' \
  '+apt-get install -y --no-install-recommends ninja-build g\+\+' '-waiting for'

# hold_lock FILE SECONDS: a POSIX lock on FILE, as dpkg and apt take theirs,
# held by a python3 process for SECONDS; returns once it is held.
hold_lock() {
  rm -f "$work/held"
  python3 -c 'import fcntl, sys, time
f = open(sys.argv[1], "w"); fcntl.lockf(f, fcntl.LOCK_EX)
open(sys.argv[2], "w").close(); time.sleep(float(sys.argv[3]))' "$1" "$work/held" "$2" &
  holder=$!
  while [ ! -e "$work/held" ]; do sleep 0.1; done
}

hold_lock "$work/lists-lock" 3
check "a held lock is waited for, naming its holder, and the packages are installed once it is free" 100 \
  "$locks; FAKE_INSTALLED='cmake' ensure_packages cmake ninja-build" \
  "+^waiting for the package manager: process $holder \(python3\) holds its lock" \
  '+^the package manager is free after [0-9]+ s$' '+^installing 1 packages \.\.\. FAILED' \
  '+apt-get install -y --no-install-recommends ninja-build -o DPkg::Lock::Timeout=[0-9]+'
wait "$holder"

hold_lock "$work/lock-frontend" 60
check "a lock held longer than the wait fails without running apt" 1 \
  "$locks; package_lock_wait=2; FAKE_INSTALLED='cmake' ensure_packages cmake ninja-build" \
  "+still locked by process $holder \(python3\) after 2 s" '-installing' '-apt-get'
kill "$holder"
wait "$holder" 2>/dev/null

[ "$failures" -eq 0 ] && echo "step runner: all cases passed"
exit $((failures > 0))
