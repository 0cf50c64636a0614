#!/usr/bin/env bash
# rumitaku-cli.exe under wine with its standard streams on pipes, as a shell
# gives them: a reader that stops after one line (| head -1) ends the program
# quietly with status 2, and "-" carries a scenario from standard input to
# standard output byte for byte as a run writes its file.
set -uo pipefail
emulator=$1
cli=$2
sample=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Far more plan lines than a pipe holds, so that writes meet the closed pipe.
{
  printf 'ConditionalEvent {\r\n'
  for i in $(seq -w 1 8000); do
    printf '\tEV%s {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n' "$i"
  done
  printf '}\r\n'
} >many.snr
"$emulator" "$cli" --dry-run many.snr 2>err.txt | head -n 1 >first.txt
status=${PIPESTATUS[0]}
[ "$status" -eq 2 ] || fail "| head -1 ended with status $status, not 2"
[ ! -s err.txt ] || fail "| head -1 left a note: $(cat err.txt)"
[ "$(tr -d '\r' <first.txt)" = "EV0001	CE_0000	1 か所：行 2" ] || fail "the first line was $(cat first.txt)"

cp "$sample" scenario.snr
"$emulator" "$cli" --start 1 scenario.snr >/dev/null 2>&1 || fail "the run of the file failed"
"$emulator" "$cli" --start 1 - <scenario.snr >piped.snr 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "- ended with status $status: $(cat err.txt)"
cmp -s piped.snr scenario_rnm.snr || fail "- wrote other bytes than the run's file"
grep -q '条件イベント 3 個を CE_0001〜CE_0003 に振り直しました' err.txt || fail "no count line on stderr: $(cat err.txt)"
[ "$(ls | sort | tr '\n' ' ')" = "err.txt first.txt many.snr piped.snr scenario.snr scenario_rnm.snr " ] ||
  fail "files made: $(ls)"
"$emulator" "$cli" --check --start 1 - <piped.snr >out.txt 2>&1
status=$?
[ "$status" -eq 0 ] || fail "--check of the result ended with $status: $(cat out.txt)"
"$emulator" "$cli" --check - <scenario.snr >out.txt 2>&1
status=$?
[ "$status" -eq 3 ] || fail "--check of the scenario ended with $status: $(cat out.txt)"
exit $failed
