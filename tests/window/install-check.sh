#!/usr/bin/env bash
# cmake --install (the tests' install, into the prefix given) makes a complete
# desktop install: the program, its menu entry (valid, opening .snr files), the
# MIME type of .snr files known to the desktop's database, and the icon at every
# size of the hicolor theme and as SVG.
set -euo pipefail
prefix=$1
fail() { echo "$*" >&2; exit 1; }

share=$prefix/share

[ -x "$prefix/bin/rumitaku" ] || fail "bin/rumitaku is missing or not executable"

entry=$share/applications/rumitaku.desktop
[ -f "$entry" ] || fail "the desktop entry is not installed"
desktop-file-validate "$entry"
grep -qx 'Exec=rumitaku %f' "$entry" || fail "the entry does not hand rumitaku the file"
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

# The console tool's manual page.
page=$share/man/man1/rumitaku-cli.1
[ -f "$page" ] || fail "the manual page is not installed"
warnings=$(man -l "$page" 2>&1 >/dev/null) || fail "man -l failed on the manual page"
[ -z "$warnings" ] || fail "man -l: $warnings"
echo "installed: the program, its entry, the $type type, the icon at every size and the manual page"
