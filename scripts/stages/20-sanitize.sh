# The whole CTest suite again, built with AddressSanitizer and UBSan.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
ensure_packages "${core_packages[@]}"
build_preset sanitize
# The Qt window's tests run on an X server with a window manager; under load
# a box was seen, once in several whole runs, to report a frame past the screen
# for seconds. A test gets one more run before it fails, and each test that
# needed it is named and counted in the summary and the log.
test_preset sanitize --repeat until-pass:2
