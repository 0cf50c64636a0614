# The tests of runs side by side (the core's runs on several threads, the
# batch's pool, the parts of one run), built with ThreadSanitizer.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
ensure_packages "${core_packages[@]}"
build_preset threads --target renumber_tests cli_tests
test_preset threads -R '^(ConcurrentRuns|Pool|Rows/PoolBoundsTest|PartsSideBySide)\.'
