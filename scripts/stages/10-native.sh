# The Release build, the whole CTest suite and the lint.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
ensure_packages "${core_packages[@]}" "${window_packages[@]}" "${lint_packages[@]}"
build_preset release
test_preset release
bash "$root/scripts/lint"
