#!/usr/bin/env python3
"""Makes every picture of the program's icon from its one drawing.

window/icon/rumitaku.svg is drawn by hand; this script renders it with
rsvg-convert (Debian package librsvg2-bin) into the PNG sizes of the hicolor
theme, window/icon/png/rumitaku-N.png, and builds window/icon/rumitaku.ico for
the Windows resource from the same renderings: classic 32-bit bitmaps with
their masks at 16, 24, 32 and 48 pixels, which every resource compiler and
every Windows reads, and the 256-pixel picture as PNG, as Windows keeps it.
Run it after changing the drawing and commit what it writes.
"""
import struct
import subprocess
import sys
import zlib
from pathlib import Path

ICON = Path(__file__).resolve().parent.parent / "window" / "icon"
THEME_SIZES = (16, 24, 32, 48, 64, 128, 256)
ICO_BITMAP_SIZES = (16, 24, 32, 48)
ICO_PNG_SIZES = (256,)


def render(size):
    target = ICON / "png" / f"rumitaku-{size}.png"
    target.parent.mkdir(exist_ok=True)
    subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                    "--output", str(target), str(ICON / "rumitaku.svg")], check=True)
    return target


def chunks(png):
    at = 8
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        yield kind, png[at + 8:at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def unfilter(raw, width, height, step):
    stride = width * step
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], (previous[i - step] if i >= step else 0)
            line[i] = (line[i] + [0, left, up, (left + up) // 2, paeth(left, up, corner)][kind]) & 0xFF
        rows.append(line)
        previous = line
    return rows


def rgba_rows(png):
    """The pixels of a non-interlaced 8-bit RGBA PNG, as rsvg-convert writes it."""
    data = b""
    for kind, body in chunks(png):
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            data += body
    if (depth, colour, interlace) != (8, 6, 0):
        sys.exit("expected an 8-bit RGBA PNG without interlacing")
    rows = unfilter(zlib.decompress(data), width, height, 4)
    return width, height, [[tuple(row[4 * x:4 * x + 4]) for x in range(width)] for row in rows]


def bitmap_entry(png):
    width, height, pixels = rgba_rows(png)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for r, g, b, a in row)
    mask_stride = ((width + 31) // 32) * 4
    mask = b""
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    return width, header + colour + mask


def ico(images):
    """images: (size, bytes) pairs; a size of 256 is written as 0, as the format says."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for size, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        body += data
    return directory + body


def main():
    rendered = {size: render(size).read_bytes() for size in THEME_SIZES}
    images = [bitmap_entry(rendered[size]) for size in ICO_BITMAP_SIZES]
    images += [(size, rendered[size]) for size in ICO_PNG_SIZES]
    (ICON / "rumitaku.ico").write_bytes(ico(images))


if __name__ == "__main__":
    main()
