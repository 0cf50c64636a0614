# The Release build, the whole CTest suite, the Debian package installed and
# removed again, and the lint (as scripts/lint).
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
ensure_packages "${core_packages[@]}" "${window_packages[@]}" "${lint_packages[@]}" \
  "${linux_package_packages[@]}" "${robust_packages[@]}"
build_preset release
# The Qt window's tests run on an X server with a window manager; under load
# a box was seen, once in several whole runs, to report a frame past the screen
# for seconds. A test gets one more run before it fails, and each test that
# needed it is named and counted in the summary and the log.
test_preset release --repeat until-pass:2
version=$(project_version)
step "packaging for Linux" bash "$root/scripts/package-linux"
step "checking the Debian package" bash "$root/tests/package/check-deb.sh" \
  "$root/out/rumitaku_${version}_$(dpkg --print-architecture).deb" "$version"
step "checking the format" check_format
step "checking the layers" bash "$root/scripts/check-core"
step "running clang-tidy" run_clang_tidy release
