# The Windows build (mingw-w64, statically linked) and its tests under wine: core, CLI and window;
# the zip; clang-tidy over the sources as the cross build compiles them.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
source "$root/scripts/windows-env.sh"
cd "$root"

ensure_windows_packages
ensure_packages "${lint_packages[@]}"
ensure_japanese_locale
ensure_windows_gtest
build_preset windows-cross

# Every wine test on one X server with a window manager, big enough for the
# file dialog at 144 DPI; the window's tests need it, the others do not mind.
RUMITAKU_X_SCREEN=1280x1024x24 tests/window/with-x.sh bash scripts/windows-tests

step "packaging for Windows" bash scripts/package-windows
zip=out/rumitaku-$(project_version)-windows-x64.zip
step "checking the zip" python3 tests/package/check-zip.py "$zip" LICENSE
step "checking the zip's user guide" python3 tests/cli/check-windows-readme.py "$zip" --changelog CHANGELOG.md
mapfile -t tidy_args < <(windows_tidy_args)
step "running clang-tidy on the Windows build" run_clang_tidy windows-cross "${tidy_args[@]}"
