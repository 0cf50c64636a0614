# The whole CTest suite again, built with AddressSanitizer and UBSan.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
ensure_packages "${core_packages[@]}"
build_preset sanitize
test_preset sanitize
