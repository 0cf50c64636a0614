#!/usr/bin/env bash
# cmake --install (the tests' install, into the prefix given) makes a complete
# desktop install: the program, its menu entry (valid, opening .snr files,
# naming the program by its installed path), the MIME type of .snr files known
# to the desktop's database, and the icon at every size of the hicolor theme and
# as SVG (the manual pages: check-man-page.sh). The prefix holds a blank and its bin is not on PATH, as for an install
# into a folder of one's own.
set -euo pipefail
prefix=$1
source=$2
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
fail() { echo "$*" >&2; exit 1; }

share=$prefix/share

[ -x "$prefix/bin/rumitaku" ] || fail "bin/rumitaku is missing or not executable"

entry=$share/applications/rumitaku.desktop
[ -f "$entry" ] || fail "the desktop entry is not installed"
desktop-file-validate "$entry"
grep -qxF "Exec=\"$prefix/bin/rumitaku\" %F" "$entry" ||
  fail "the entry does not hand the installed rumitaku every file: $(grep ^Exec= "$entry")"
grep -qxF "TryExec=$prefix/bin/rumitaku" "$entry" || fail "the entry's TryExec is not the program"
grep -qx 'GenericName=[ -~]*' "$entry" || fail "the entry has no Latin GenericName"
grep -q '^Keywords=[ -~]*;$' "$entry" || fail "the entry has no Latin Keywords"
grep -qx 'Icon=rumitaku' "$entry" || fail "the entry does not name the icon"

# The MIME type the entry opens is the one the XML declares for *.snr, and the
# database built from it (at install) gives *.snr that type and the entry.
xml=$share/mime/packages/rumitaku.xml
[ -f "$xml" ] || fail "the MIME XML is not installed"
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$xml")
[ -n "$type" ] || fail "the MIME XML declares no type"
grep -qx "MimeType=$type;" "$entry" || fail "the entry does not open $type"
grep -q "^[0-9]*:$type:\*\.snr$" "$share/mime/globs2" || fail "*.snr is not $type in the database"
[ -f "$share/mime/$type.xml" ] || fail "the database holds no $type"
grep -q "^$type=.*rumitaku.desktop" "$share/applications/mimeinfo.cache" ||
  fail "the desktop's cache does not offer rumitaku for $type"

# What a desktop sees of this prefix beside a text editor's entry, with the
# prefix's bin off PATH: a .snr file has the type, and both the editor (the type
# is text) and ルミタク are offered for it. A desktop hides an entry whose
# program it cannot find.
desktop=$top/desktop
mkdir -p "$desktop/editor/applications" "$desktop/config" "$desktop/home"
printf '[Desktop Entry]\nType=Application\nName=Editor\nExec=true %%F\nMimeType=text/plain;\n' \
  >"$desktop/editor/applications/editor.desktop"
update-desktop-database "$desktop/editor/applications"
printf 'x\r\n' >"$desktop/scene.snr"
as_desktop() {
  env -i HOME="$desktop/home" PATH=/usr/bin:/bin XDG_DATA_DIRS="$share:$desktop/editor:/usr/share" \
    XDG_DATA_HOME="$desktop/home" XDG_CONFIG_HOME="$desktop/config" \
    XDG_CONFIG_DIRS="$desktop/config" "$@"
}
seen=$(as_desktop gio info -a standard::content-type "$desktop/scene.snr"; as_desktop gio mime "$type")
echo "$seen" | grep -q "content-type: $type\$" || fail "a .snr file is not $type: $seen"
registered=$(echo "$seen" | sed -n '/^Registered applications:/,/^[A-Z]/p')
echo "$registered" | grep -q 'rumitaku.desktop' || fail "ルミタク is not offered for $type: $seen"
echo "$registered" | grep -q 'editor.desktop' || fail "the text editor is not offered for $type: $seen"
# The program the entry names answers without a display.
[ "$("$prefix/bin/rumitaku" --version)" = "rumitaku $(sed -n 's/^project(rumitaku VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" ] ||
  fail "the installed rumitaku does not tell its version"

# Every size is a PNG of that size, and the scalable icon is an SVG drawing.
python3 - "$share/icons/hicolor" <<'PY'
import struct, sys, xml.etree.ElementTree as ET
from pathlib import Path
theme = Path(sys.argv[1])
for size in (16, 24, 32, 48, 64, 128, 256):
    png = theme / f"{size}x{size}" / "apps" / "rumitaku.png"
    if not png.is_file():
        sys.exit(f"no {size}x{size} icon")
    head = png.read_bytes()[:24]
    if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (size, size):
        sys.exit(f"the {size}x{size} icon is not a {size} x {size} PNG")
svg = theme / "scalable" / "apps" / "rumitaku.svg"
if not svg.is_file() or ET.parse(svg).getroot().tag != "{http://www.w3.org/2000/svg}svg":
    sys.exit("no scalable SVG icon")
PY

echo "installed: the program, its entry, the $type type and the icon at every size"
