#!/usr/bin/env bash
# Photographs rumitaku.exe under wine on the X server in DISPLAY, as a Japanese
# Windows shows it, with FILE chosen on its command line and the success box
# of its run placed under the window, its details shown.
# Usage: screenshot.sh RUMITAKU_EXE OUT.png FILE
set -euo pipefail
program=$1 out=$2 file=$3
source "$(dirname "$0")/../../scripts/lib.sh"
source "$root/scripts/windows-env.sh"
export WINEPREFIX=$root/build/wine-prefix-screenshot WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=ja_JP.UTF-8
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wineserver -k >/dev/null 2>&1 || true' EXIT
mkdir -p "$WINEPREFIX"
wineserver -p30 </dev/null >/dev/null 2>&1 || true
prepare_wine_prefix 96

wine "$program" "Z:${file//\//\\}" >/dev/null 2>&1 &
pid=$!
id=
for _ in $(seq 1 120); do
  id=$(xdotool search --onlyvisible --name 'ヨルマキ' 2>/dev/null | head -n1 || true)
  [ -n "$id" ] && break
  sleep 0.25
done
[ -n "$id" ] || { echo "rumitaku.exe showed no window" >&2; exit 1; }
sleep 1.5  # drawn, with the focus in txtStartNo
xdotool key Tab Tab Tab space       # ID整列開始！
box=
for _ in $(seq 1 120); do
  box=$(xdotool search --onlyvisible --name '^ルミタク$' 2>/dev/null | head -n1 || true)
  [ -n "$box" ] && break
  sleep 0.25
done
[ -n "$box" ] || { echo "rumitaku.exe showed no message box" >&2; exit 1; }
# From OK to the expander (詳細を表示), which shows the details; the box grows.
eval "$(xdotool getwindowgeometry --shell "$box")"
collapsed=$HEIGHT
xdotool key --window "$box" Tab space
for _ in $(seq 1 40); do
  eval "$(xdotool getwindowgeometry --shell "$box")"
  [ "$HEIGHT" -gt "$collapsed" ] && break
  sleep 0.25
done
[ "$HEIGHT" -gt "$collapsed" ] || { echo "the box did not show its details" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$id")"
xdotool windowmove "$box" "$X" $((Y + HEIGHT + 40))
sleep 1
# The screen is black around the two windows: trimmed away, with a margin kept.
import -window root "$out.whole.png"
convert "$out.whole.png" -trim -bordercolor black -border 4 +repage "$out"
rm -f "$out.whole.png"
xdotool key Return
