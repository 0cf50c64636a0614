# The Windows build (mingw-w64, statically linked) and its tests under wine: core, CLI and window.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
source "$root/scripts/windows-env.sh"
cd "$root"

ensure_windows_packages
ensure_japanese_locale
ensure_windows_gtest
build_preset windows-cross

# Every wine test on one X server with a window manager, big enough for the
# file dialog at 144 DPI; the window's tests need it, the others do not mind.
RUMITAKU_X_SCREEN=1280x1024x24 tests/window/with-x.sh bash scripts/windows-tests

step "packaging for Windows" bash scripts/package-windows
step "checking the zip's user guide" python3 tests/cli/check-windows-readme.py "$(ls -t out/*-windows-x64.zip | head -n 1)" \
  --changelog CHANGELOG.md
