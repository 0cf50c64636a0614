#!/usr/bin/env bash
# rumitaku.exe used as a person uses it, under wine on the X server in DISPLAY
# with its window manager: click into the number field and type a start number,
# 参照, type a path beyond MAX_PATH and press Enter (a warning, and the program
# goes on), Esc, 参照, type the path into the dialog and press Enter, one click
# on ID整列開始！, close the message, 閉じる. The new file must equal the console
# tool's, byte for byte. Then an impatient person: a key pressed while the run
# works must not close the message box that follows.
# Usage: person-test.sh RUMITAKU_EXE RUMITAKU_CLI_EXE SAMPLE
set -euo pipefail
program=$1 cli=$2 sample=$3
work=$(mktemp -d /tmp/rumitaku-person.XXXXXX)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/window" "$work/console"
cp "$sample" "$work/window/scene.snr"
cp "$sample" "$work/console/scene.snr"
deep=$work/deep
while [ ${#deep} -lt 300 ]; do deep=$deep/a_rather_long_folder_name_for_scenarios; done
mkdir -p "$deep"
cp "$sample" "$deep/scene.snr"

# The window whose title contains $1, once it is mapped; fails after 30 s.
window_named() {
  local id
  for _ in $(seq 1 120); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.25
  done
  echo "no window named $1" >&2
  return 1
}
# Waits until the window manager has made the window named $1 the active one,
# which is when keys reach it; fails after 30 s.
active() {
  local name
  for _ in $(seq 1 300); do
    name=$(xdotool getactivewindow getwindowname 2>/dev/null || true)
    [[ $name =~ $1 ]] && return 0
    sleep 0.1
  done
  echo "the window named $1 did not become active (active: ${name:-none})" >&2
  return 1
}
gone() {
  for _ in $(seq 1 120); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.25
  done
  echo "window $1 stayed open" >&2
  return 1
}
# A click at client pixels of a window (the form's 96-DPI places).
click_in() {
  xdotool mousemove --window "$1" "$2" "$3" sleep 0.2 click 1
}

wine "$program" >/dev/null 2>&1 &
pid=$!
form=$(window_named 'ヨルマキ　条件イベントID整列ツール')
xdotool windowactivate --sync "$form" >/dev/null 2>&1 || true
active 'ヨルマキ　条件イベントID整列ツール'
# The field has the focus from the start; the first click keeps 0000 selected,
# so the typing replaces it instead of meeting the four-character limit.
click_in "$form" 70 48              # txtStartNo, behind its text
sleep 0.3
xdotool type --delay 80 12
click_in "$form" 644 84             # 参照
active '^snrファイルを選択してください。$'
xdotool type --delay 10 "Z:${deep//\//\\}\\scene.snr"
xdotool key Return
active '^ルミタク$'                 # the warning over the dialog
xdotool key Return
gone '^ルミタク$'
kill -0 "$pid" 2>/dev/null || { echo "rumitaku.exe ended on a long path in the dialog" >&2; exit 1; }
active '^snrファイルを選択してください。$'
xdotool key Escape
gone 'snrファイルを選択してください。'
active 'ヨルマキ　条件イベントID整列ツール'
click_in "$form" 644 84             # 参照
active '^snrファイルを選択してください。$'
xdotool type --delay 30 "Z:${work//\//\\}\\window\\scene.snr"
xdotool key Return
gone 'snrファイルを選択してください。'
active 'ヨルマキ　条件イベントID整列ツール'
# One click: nothing of the dialog (a completion popup) may be left to eat it.
click_in "$form" 76 164             # ID整列開始！
active '^ルミタク$'                 # the message box
xdotool key Return                  # its OK
gone '^ルミタク$'
active 'ヨルマキ　条件イベントID整列ツール'
click_in "$form" 644 164            # 閉じる
for _ in $(seq 1 120); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.25
done
if kill -0 "$pid" 2>/dev/null; then
  echo "rumitaku.exe did not end after 閉じる" >&2
  exit 1
fi
pid=

(cd "$work/console" && wine "$cli" --start 12 scene.snr >/dev/null 2>&1)
if [ ! -f "$work/window/scene_rnm.snr" ]; then
  echo "the window wrote no scene_rnm.snr" >&2
  exit 1
fi
cmp "$work/window/scene_rnm.snr" "$work/console/scene_rnm.snr"
cmp "$work/window/scene.snr" "$sample"
echo "the window's new file equals the console tool's"

# Space on ID整列開始！ and Space again at once: the second comes while the run
# works and its box is being made, and must not be the box's answer.
wine "$program" "Z:${work//\//\\}\\window\\scene.snr" >/dev/null 2>&1 &
pid=$!
form=$(window_named 'ヨルマキ　条件イベントID整列ツール')
xdotool windowactivate --sync "$form" >/dev/null 2>&1 || true
active 'ヨルマキ　条件イベントID整列ツール'
xdotool key Tab Tab Tab             # to ID整列開始！
sleep 0.3
xdotool key space space
window_named '^ルミタク$' >/dev/null
sleep 1
if ! xdotool search --onlyvisible --name '^ルミタク$' >/dev/null 2>&1; then
  echo "a key pressed during the run closed the message box" >&2
  exit 1
fi
xdotool key Return
gone '^ルミタク$'
active 'ヨルマキ　条件イベントID整列ツール'
click_in "$form" 644 164            # 閉じる
wait "$pid" || true
pid=
echo "keys pressed during a run left its message box open"
