#!/usr/bin/env bash
# Runs a command on a fresh Xvfb of its own with openbox managing its windows,
# so window flags, activation and focus behave as on a desktop. Listing a test
# binary's tests needs no display and is passed straight through.
set -euo pipefail
for arg in "$@"; do
  [ "$arg" = --gtest_list_tests ] && exec "$@"
done

here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
xvfb=
wm=
stop_x() {
  [ -n "$wm" ] && { kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null || true; }
  [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; }
  wm= xvfb=
}
trap 'stop_x; rm -rf "$tmp"' EXIT

# Starts Xvfb (RUMITAKU_X_SCREEN overrides its screen) on a display it picks itself (-displayfd), so parallel tests never
# share one, and openbox on it; fails when either does not come up in time.
start_x() {
  : >"$tmp/display"
  Xvfb -displayfd 3 -screen 0 "${RUMITAKU_X_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$tmp/display" \
    2>"$tmp/xvfb.log" &
  xvfb=$!
  for _ in $(seq 1 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.05
  done
  [ -s "$tmp/display" ] || return 1
  export DISPLAY=":$(head -n1 "$tmp/display")"
  # Ready once it runs its startup command: it names itself the window manager
  # (_NET_SUPPORTING_WM_CHECK) before it has finished starting, and a window mapped
  # in between was seen to stay unmapped for seconds.
  rm -f "$tmp/wm-started"
  openbox --sm-disable --config-file "$here/openbox-rc.xml" --startup "touch '$tmp/wm-started'" \
    >"$tmp/wm.log" 2>&1 &
  wm=$!
  for _ in $(seq 1 100); do
    [ -e "$tmp/wm-started" ] && return 0
    kill -0 "$wm" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# An English system: the window must be Japanese whatever the locale says.
export LC_ALL=C.UTF-8 LANG=en_US.UTF-8 LANGUAGE=en
export XDG_RUNTIME_DIR="$tmp/runtime" HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

# A server that another test's server shut down next to can fail to come up; try again.
started=false
for _ in 1 2 3; do
  if start_x; then
    started=true
    break
  fi
  stop_x
done
if ! $started; then
  echo "Xvfb with openbox did not start:" >&2
  cat "$tmp/xvfb.log" "$tmp/wm.log" >&2
  exit 1
fi

# The real pointer waits in a corner, away from where windows open: crossing
# events from under it would otherwise mix with the tests' own mouse events.
xdotool mousemove 1023 767 >/dev/null 2>&1 || true

set +e
"$@"
rc=$?
set -e
exit "$rc"
