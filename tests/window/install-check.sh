#!/usr/bin/env bash
# cmake --install puts the program, its desktop entry and its icon where a
# desktop looks for them, and the entry is valid and names both.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/rumitaku.desktop"
for f in "$prefix/bin/rumitaku" "$entry" "$prefix/share/icons/hicolor/32x32/apps/rumitaku.png"; do
  [ -e "$f" ] || { echo "not installed: ${f#"$prefix"/}"; exit 1; }
done
[ -x "$prefix/bin/rumitaku" ] || { echo "bin/rumitaku is not executable"; exit 1; }
desktop-file-validate "$entry"
grep -qx 'Exec=rumitaku' "$entry" && grep -qx 'Icon=rumitaku' "$entry" ||
  { echo "the entry does not start rumitaku with its icon"; exit 1; }
echo "installed: bin/rumitaku, share/applications/rumitaku.desktop, the 32x32 icon"
