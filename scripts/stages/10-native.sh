# The Release build, the whole CTest suite and the lint (as scripts/lint).
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
ensure_packages "${core_packages[@]}" "${window_packages[@]}" "${lint_packages[@]}"
build_preset release
test_preset release
step "checking the format" check_format
step "running clang-tidy" run_clang_tidy release
