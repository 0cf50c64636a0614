# The Windows build (mingw-w64, statically linked) and its core and CLI tests under wine.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
source "$root/scripts/windows-env.sh"
cd "$root"

ensure_windows_packages
ensure_japanese_locale
ensure_windows_gtest
build_preset windows-cross

# A quiet prefix of our own, booted once and kept up by a persistent server for
# the whole run: started per test, wine would boot its services every time and
# they would hold ctest's output pipes open.
export WINEPREFIX=$root/build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineserver -p30 </dev/null >/dev/null 2>&1 || true  # fails only when one is already up
step "starting wine" wine wineboot --init
# wine now and then fails to start a process under load, a fault of the
# emulator and not of the program; a test gets one more run before it fails.
test_preset windows-cross --repeat until-pass:2

step "packaging for Windows" bash scripts/package-windows
step "checking the zip's user guide" python3 tests/cli/check-windows-readme.py "$(ls -t out/*-windows-x64.zip | head -n 1)"
