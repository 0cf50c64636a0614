# The Release build and the whole CTest suite.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
ensure_packages "${core_packages[@]}"
ensure_packages "${window_packages[@]}"
build_preset release
ctest --preset release --parallel "$jobs"
