# Each fuzz target for a short, bounded time, all side by side.
set -euo pipefail
# The test run fuzzes from a fixed seed, so that what it finds can be replayed
# as it ran; scripts/fuzz by hand draws a new seed each time.
export RUMITAKU_FUZZ_SEED=${RUMITAKU_FUZZ_SEED:-1}
bash "$(dirname "$0")/../fuzz" "${RUMITAKU_FUZZ_SECONDS:-25}"
