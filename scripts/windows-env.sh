# Shared by the Windows scripts: the cross toolchain, wine and GoogleTest for Windows.
# The window's tests and screenshot also need an X server with a window manager,
# the tools that drive and photograph it, and a Japanese font for wine.
windows_packages=(g++-mingw-w64-x86-64-posix wine64 wine googletest zip locales
                  xvfb xauth openbox x11-utils xdotool imagemagick fonts-noto-cjk)
gtest_windows_dir=$root/build/windows-gtest

# Installs the cross compiler, wine and the GoogleTest sources; fails loudly,
# since without them the Windows build cannot be proven.
ensure_windows_packages() {
  if ! ensure_packages "${core_packages[@]}" "${windows_packages[@]}"; then
    echo "Could not install ${windows_packages[*]}; the Windows build and its tests cannot run." >&2
    return 1
  fi
  if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
    echo "wine is not installed and could not be installed; the Windows tests cannot run." >&2
    return 1
  fi
}

# A Unix locale ja_JP.UTF-8, so that wine can play a Japanese Windows (code
# page 932) and still map Japanese file names to UTF-8 on the disk.
ensure_japanese_locale() {
  locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  step "making the locale ja_JP.UTF-8" "${sudo[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
}

build_windows_gtest() {
  rm -rf "$gtest_windows_dir" &&
    cmake -S /usr/src/googletest -B "$gtest_windows_dir/build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$gtest_windows_dir/install" &&
    cmake --build "$gtest_windows_dir/build" --parallel "$jobs" &&
    cmake --install "$gtest_windows_dir/build"
}

# GoogleTest from Debian's sources, built with the cross compiler; rebuilt only
# when the sources or the toolchain file change.
ensure_windows_gtest() {
  local stamp
  stamp="$(dpkg-query -W -f='${Version}' googletest) $(sha256sum "$root/cmake/toolchain-mingw-w64.cmake" | cut -c1-16)"
  [ "$(cat "$gtest_windows_dir/stamp" 2>/dev/null)" = "$stamp" ] && return 0
  step "building GoogleTest for Windows" build_windows_gtest
  echo "$stamp" >"$gtest_windows_dir/stamp"
}

# run-clang-tidy's arguments for the cross build's sources: the Windows target, and
# the C++ headers of the cross compiler, which clang does not find by itself.
windows_tidy_args() {
  local dir
  echo -extra-arg=--target=x86_64-w64-mingw32
  echo -extra-arg=-nostdinc++
  x86_64-w64-mingw32-g++-posix -E -x c++ -v - </dev/null 2>&1 |
    sed -n '/<\.\.\.> search starts/,/End of/p' | sed -n 's|^ \(/.*/c++.*\)|\1|p' |
    while read -r dir; do echo "-extra-arg=-isystem$dir"; done
}

# Runs a wine command quietly; when it fails, says which, with its status and
# its output, so that a prefix that did not boot is never a failure without a word.
# (A file, not a pipe: the services wine starts keep what they inherit open.)
quiet_wine() {
  local out status=0
  out=$(mktemp)
  wine "$@" </dev/null >"$out" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "wine $* failed (exit $status) in $WINEPREFIX:" >&2
    cat "$out" >&2
  fi
  rm -f "$out"
  return "$status"
}

# Boots a wine prefix that shows Japanese: the Japanese faces of Windows and the
# fallback of its Latin UI fonts map to Noto Sans CJK JP, drawn smoothed (the
# first Japanese font wine finds on its own may draw from coarse bitmaps, which
# lose the underscore of "CE_" at small sizes); dpi becomes
# the display's LogPixels. Needs the prefix's wineserver up.
prepare_wine_prefix() {
  local dpi=$1 reg key
  mkdir -p "$WINEPREFIX"
  quiet_wine wineboot --init
  # One import for every value: each wine process started is one more chance
  # for wine to fail to start one under load, and costs its start-up time.
  reg=$(mktemp --suffix=.reg)
  {
    echo 'REGEDIT4'
    echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]'
    for key in "MS UI Gothic" "MS Gothic" "MS PGothic" "Yu Gothic UI" "Meiryo UI"; do
      echo "\"$key\"=\"Noto Sans CJK JP\""
    done
    echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]'
    for key in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Segoe UI"; do
      echo "\"$key\"=hex(7):$(printf 'NotoSansCJK-Regular.ttc,Noto Sans CJK JP' | od -An -tx1 -v | tr -s ' \n' ',' | sed 's/^,//')00,00"
    done
    echo '[HKEY_CURRENT_USER\Control Panel\Desktop]'
    echo '"FontSmoothing"="2"'
    echo '"FontSmoothingType"=dword:00000002'
    printf '"LogPixels"=dword:%08x\n' "$dpi"
    echo '[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts]'
    printf '"LogPixels"=dword:%08x\n' "$dpi"
    # A crash is a failed test, not a dialog waiting for a click.
    echo '[HKEY_CURRENT_USER\Software\Wine\WineDbg]'
    echo '"ShowCrashDialog"=dword:00000000'
  } >"$reg"
  quiet_wine regedit /S "Z:${reg//\//\\}"
  rm -f "$reg"
}
