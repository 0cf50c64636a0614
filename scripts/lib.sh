# Shared by the project's scripts: where things are, and installing what is missing.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# Installs the named Debian packages that are not installed yet.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The packages every build needs.
core_packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev python3)

# The main window and its GUI tests: Qt, its Japanese translation, a Japanese
# font, an X server with a window manager and the tools that drive it, and the
# desktop's tools that the install check and scripts/make-icons.py use.
window_packages=(qt6-base-dev qt6-translations-l10n fonts-noto-cjk xvfb xauth openbox x11-utils
                 wmctrl xdotool desktop-file-utils shared-mime-info librsvg2-bin)

# Configures and builds one preset.
build_preset() {
  local preset=$1
  cmake --preset "$preset" -S "$root" >/dev/null
  cmake --build --preset "$preset" --parallel "$jobs"
}
