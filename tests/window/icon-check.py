#!/usr/bin/env python3
"""The Windows icon holds every size it needs from the one drawing: 16, 24, 32
and 48 as bitmaps, 256 as PNG, each the size its directory entry says."""
import struct
import sys
from pathlib import Path

icon = Path(sys.argv[1]).read_bytes()
reserved, kind, count = struct.unpack("<HHH", icon[:6])
if (reserved, kind) != (0, 1):
    sys.exit("not an icon file")
found = {}
for i in range(count):
    width, height, _, _, _, bits, length, offset = struct.unpack(
        "<BBBBHHII", icon[6 + 16 * i:22 + 16 * i])
    size = width or 256
    image = icon[offset:offset + length]
    if image[:8] == b"\x89PNG\r\n\x1a\n":
        actual = struct.unpack(">II", image[16:24])
        found[size] = "png"
    else:
        _, w, h = struct.unpack("<Iii", image[:12])
        actual = (w, h // 2)
        found[size] = "bitmap"
    if (width or 256, height or 256) != actual or bits != 32:
        sys.exit(f"entry {i}: {width} x {height} in the directory, {actual} in the image")
expected = {16: "bitmap", 24: "bitmap", 32: "bitmap", 48: "bitmap", 256: "png"}
if found != expected:
    sys.exit(f"sizes {found}, expected {expected}")
