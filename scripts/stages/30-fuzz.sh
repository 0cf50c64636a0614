# Each fuzz target for a short, bounded time, all side by side.
set -euo pipefail
bash "$(dirname "$0")/../fuzz" "${RUMITAKU_FUZZ_SECONDS:-25}"
