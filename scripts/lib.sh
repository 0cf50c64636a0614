# Shared by the project's scripts: where things are, a quiet runner of steps,
# installing what is missing and building a preset.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# RUMITAKU_JOBS caps the parallel jobs of builds, tests and the lint on a shared machine.
jobs=${RUMITAKU_JOBS:-$(nproc 2>/dev/null || echo 2)}

# The full output of every step goes to one log per run of a script; a script
# started by another appends to its log, so scripts/test keeps one for all stages.
if [ -z "${RUMITAKU_LOG:-}" ]; then
  RUMITAKU_LOG=$root/build/logs/$(basename "$0" .sh).log
  mkdir -p "$(dirname "$RUMITAKU_LOG")"
  : >"$RUMITAKU_LOG"
  export RUMITAKU_LOG
fi

# The end of a log and where the rest of it is.
show_log_tail() {
  echo "---- last 40 lines of $1:"
  tail -n 40 "$1"
  echo "---- the whole output: $1"
}

# step LABEL COMMAND...: runs the command with its output in the log and prints
# "LABEL ... ok"; when it fails, the log's tail, and returns its status.
# The command must not lean on set -e: a caller's || switches errexit off.
step() {
  local label=$1 status=0
  shift
  printf '%s ... ' "$label"
  printf '\n==== %s (%s): %s\n' "$label" "$(date +%T)" "$*" >>"$RUMITAKU_LOG"
  "$@" >>"$RUMITAKU_LOG" 2>&1 </dev/null || status=$?
  if [ "$status" -eq 0 ]; then
    echo ok
    return 0
  fi
  echo "FAILED (exit $status)"
  show_log_tail "$RUMITAKU_LOG"
  return "$status"
}

# Sets missing_packages to those of the named Debian packages not installed yet.
find_missing_packages() {
  missing_packages=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
      missing_packages+=("$p")
  done
  echo "missing: ${missing_packages[*]:-none}"
}

# How long the scripts wait for another installation (automatic updates on a
# fresh machine) to let go of the package manager, in seconds.
package_lock_wait=${RUMITAKU_PACKAGE_LOCK_WAIT:-900}
package_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
               /var/cache/apt/archives/lock)

# Prints "PID NAME" of a process holding one of the package manager's locks
# (a POSIX lock in /proc/locks on the lock file's device and inode); fails when none does.
package_lock_holder() {
  local file dev inode pid
  for file in "${package_locks[@]}"; do
    read -r dev inode < <(stat -c '%d %i' "$file" 2>/dev/null) || continue
    # /proc/locks names the device as major:minor in hex, as the kernel encodes st_dev.
    dev=$(printf '%02x:%02x' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))))
    pid=$(sed 's/ -> / /' /proc/locks 2>/dev/null |
      awk -v id="$dev:$inode" '$2 == "POSIX" && $6 == id { print $5; exit }')
    [ -n "$pid" ] || continue
    echo "$pid $(cat "/proc/$pid/comm" 2>/dev/null || echo '?')"
    return 0
  done
  return 1
}

# Waits, saying so, while another process holds the package manager's locks;
# apt-get update does not wait for them itself.
wait_for_package_lock() {
  local holder waited=0
  holder=$(package_lock_holder) || return 0
  echo "waiting for the package manager: process ${holder%% *} (${holder#* }) holds its lock" \
    "(up to ${package_lock_wait} s)"
  while holder=$(package_lock_holder); do
    if [ "$waited" -ge "$package_lock_wait" ]; then
      echo "the package manager is still locked by process ${holder%% *} (${holder#* }) after $waited s"
      return 1
    fi
    sleep 2
    waited=$((waited + 2))
  done
  echo "the package manager is free after $waited s"
}

install_packages() {
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  # The timeout covers a lock taken again between the wait and apt's own look.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
      "$@" -o DPkg::Lock::Timeout="$package_lock_wait"
}

# Installs the named Debian packages that are not installed yet.
ensure_packages() {
  step "checking packages" find_missing_packages "$@" || return
  [ ${#missing_packages[@]} -eq 0 ] && return 0
  wait_for_package_lock || return
  step "installing ${#missing_packages[@]} packages" install_packages "${missing_packages[@]}"
}

# The packages every build needs.
core_packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev python3 man-db)
# A FUSE mount for the test of a writer behind it, which no lease sees; setfacl
# and getfacl for the test that an earlier output's ACL is carried over.
robust_packages=(bindfs acl)

# The main window and its GUI tests: Qt, its Japanese translation, a Japanese
# font, an X server with a window manager and the tools that drive it, and the
# desktop's tools that the install check and scripts/make-icons.py use.
window_packages=(qt6-base-dev qt6-translations-l10n fonts-noto-cjk xvfb xauth openbox x11-utils
                 wmctrl xdotool desktop-file-utils shared-mime-info libglib2.0-bin librsvg2-bin)

# The lint: clang-tidy over the sources, clang-format over every C++ file.
lint_packages=(clang-tidy clang-format git)

# The Debian package: CPack's DEB generator reads binaries with file and finds
# their libraries with dpkg-shlibdeps; lintian judges the package.
linux_package_packages=(dpkg-dev file lintian)

# The project's version, as CMake knows it.
project_version() {
  sed -n 's/^project(rumitaku VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt"
}

# build_preset PRESET [BUILD ARGS...]: configures and builds one preset.
build_preset() {
  local preset=$1
  shift
  step "configuring $preset" cmake --preset "$preset" -S "$root" || return
  step "building $preset" cmake --build --preset "$preset" --parallel "$jobs" "$@"
}

# test_preset PRESET [CTEST ARGS...]: the preset's whole CTest suite as one
# step, then ctest's closing summary, which CI reads. With --repeat, the tests
# that passed only on a later run are named and counted there and in the log.
test_preset() {
  local preset=$1 status=0 start
  shift
  start=$(($(wc -l <"$RUMITAKU_LOG") + 1))
  step "testing $preset" ctest --preset "$preset" --parallel "$jobs" "$@" || status=$?
  tail -n "+$start" "$RUMITAKU_LOG" | grep -E '^[0-9]+% tests passed|^Total Test time' || true
  case " $* " in *" --repeat "*) report_second_runs "$start" | tee -a "$RUMITAKU_LOG" ;; esac
  return "$status"
}

# From ctest's result lines in the log from line START on: the tests that
# failed first and then passed.
report_second_runs() {
  local names count
  names=$(tail -n "+$1" "$RUMITAKU_LOG" | sed -nE 's/^ *([0-9]+\/[0-9]+ )?Test +#[0-9]+: ([^ ]+) \.* *(\*\*\*)?([A-Za-z]+).*/\2 \4/p' |
    awk '$2 != "Passed" { failed[$1] = 1 } $2 == "Passed" && failed[$1] { print $1 }')
  count=$(grep -c . <<<"$names" || true)
  echo "flaky: $count $([ "$count" = 1 ] && echo test || echo tests) passed only on a second run${names:+: $(echo $names)}"
}

# clang-format over every C++ file that git tracks; a file that would change fails.
check_format() {
  local files=()
  mapfile -t files < <(git -C "$root" ls-files -- '*.cpp' '*.h') || return
  [ ${#files[@]} -gt 0 ] || { echo "no tracked C++ files in $root"; return 1; }
  echo "${#files[@]} files"
  (cd "$root" && printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 16 clang-format --dry-run -Werror)
}

# run_clang_tidy PRESET [RUN-CLANG-TIDY ARGS...]: clang-tidy (the .clang-tidy at
# the root, and any below it) over the core, the console tool and the window as
# the preset compiles them, side by side with Debian's run-clang-tidy; a finding
# fails. Only the findings are kept, without the colours run-clang-tidy asks for.
run_clang_tidy() {
  local build=$root/build/$1 runner tidy out status=0 sources="^$root/(renumber|cli|window)/"
  shift
  [ -s "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json"; return 1; }
  runner=$(command -v run-clang-tidy || command -v run-clang-tidy-14) ||
    { echo "run-clang-tidy is not installed (package clang-tidy)"; return 1; }
  tidy=$(command -v clang-tidy) || { echo "clang-tidy is not installed"; return 1; }
  out=$("$runner" -clang-tidy-binary "$tidy" -p "$build" -j "$jobs" -quiet \
    -header-filter="$sources" "$@" "$sources" 2>&1) || status=$?
  sed 's/\x1b\[[0-9;]*m//g' <<<"$out" | grep -vE "^$tidy |^[0-9]+ warnings( and [0-9]+ errors?)? generated\.$" || true
  return "$status"
}
