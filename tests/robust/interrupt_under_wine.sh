#!/usr/bin/env bash
# rumitaku-cli.exe under wine, sent SIGINT (what Ctrl+C in a terminal sends)
# at random moments once it has the scenario open: an interrupted run never
# reports success, leaves no temporary file, and the output name holds the old
# file or the whole new one. Usage: interrupt_under_wine.sh RUMITAKU-CLI.EXE
set -euo pipefail
cli=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
# About 60 MB, so that a run takes long enough to be caught at any stage.
python3 - <<'PY'
head = "ConditionalEvent {\r\n\tEV_1 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n"
line = "\t\t\tMessage\t: " + "x" * 200 + "\r\n"
open("big.snr", "wb").write((head + line * 300000 + "\t\t}\r\n\t}\r\n}\r\n").encode())
PY
whole=$(($(stat -c %s big.snr) + 3)) # EV_1 becomes CE_0000

# Whether the process has the scenario or a temporary file open.
has_begun() {
  local fd
  for fd in /proc/"$1"/fd/*; do
    case "$(readlink "$fd" 2>/dev/null)" in
    */big.snr | *.rumitaku-tmp) return 0 ;;
    esac
  done
  return 1
}

runs=16 interrupted=0 finished=0 faults=0
for ((run = 0; run < runs; run++)); do
  printf 'old\r\n' >big_rnm.snr
  wine "$cli" big.snr >/dev/null 2>&1 &
  pid=$!
  for ((poll = 0; poll < 20000; poll++)); do
    has_begun "$pid" || ! kill -0 "$pid" 2>/dev/null && break
    sleep 0.001
  done
  sleep "0.$(printf '%03d' $((RANDOM % 250)))"
  kill -INT "$pid" 2>/dev/null || true
  for ((waited = 0; waited < 300; waited++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "run $run: still running 30 s after the interrupt" >&2
    kill -KILL "$pid"
    faults=$((faults + 1))
  fi
  status=0
  wait "$pid" || status=$?
  size=$(stat -c %s big_rnm.snr)
  left=$(find . -name '*.rumitaku-tmp' | wc -l)
  if [ "$status" = 0 ]; then
    finished=$((finished + 1))
    [ "$size" = "$whole" ] || { echo "run $run: exit 0, but the output holds $size bytes" >&2; faults=$((faults + 1)); }
  else
    interrupted=$((interrupted + 1))
    [ "$size" = 5 ] || [ "$size" = "$whole" ] || { echo "run $run: exit $status, the output holds $size bytes" >&2; faults=$((faults + 1)); }
  fi
  [ "$left" = 0 ] || { echo "run $run: $left temporary files left" >&2; faults=$((faults + 1)); rm -f ./*.rumitaku-tmp; }
done
echo "[ INTERRUPTS ] $runs runs: $interrupted interrupted (exit not 0), $finished finished first, $faults faults"
[ "$faults" = 0 ] && [ "$interrupted" -gt 0 ]
