# Shared by the Windows scripts: the cross toolchain, wine and GoogleTest for Windows.
windows_packages=(g++-mingw-w64-x86-64-posix wine64 wine googletest zip locales)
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
  step "building GoogleTest for Windows" build_windows_gtest || return
  echo "$stamp" >"$gtest_windows_dir/stamp"
}

# The project's version, as CMake knows it.
project_version() {
  sed -n 's/^project(rumitaku VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt"
}
