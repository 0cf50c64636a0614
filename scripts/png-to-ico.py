#!/usr/bin/env python3
"""Turns a square PNG into a Windows .ico file for the .rc icon resource.

The icon holds one classic 32-bit bitmap (colour with alpha plus the mask),
which every version of Windows and every resource compiler reads. The PNG is
read here without any library: 8 bits per sample, palette, RGB or RGBA.
Usage: png-to-ico.py IN.png OUT.ico
"""
import struct
import sys
import zlib
from pathlib import Path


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


def read_png(path):
    png = Path(path).read_bytes()
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path} is not a PNG file")
    data, palette, alpha = b"", [], b""
    for kind, body in chunks(png):
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            data += body
    if depth != 8 or colour not in (2, 3, 6):
        sys.exit(f"{path}: only 8-bit palette, RGB or RGBA images are read")
    step = {2: 3, 3: 1, 6: 4}[colour]
    pixels = []
    for line in unfilter(zlib.decompress(data), width, height, step):
        row = []
        for x in range(width):
            if colour == 3:
                index = line[x]
                row.append(palette[index] + ((alpha[index] if index < len(alpha) else 255),))
            elif colour == 2:
                row.append(tuple(line[3 * x:3 * x + 3]) + (255,))
            else:
                row.append(tuple(line[4 * x:4 * x + 4]))
        pixels.append(row)
    return width, height, pixels


def icon_bytes(width, height, pixels):
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for r, g, b, a in row)
    mask_stride = ((width + 31) // 32) * 4
    mask = b""
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    image = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0,
                        len(colour) + len(mask), 0, 0, 0, 0) + colour + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(image), 6 + 16)
    return header + entry + image


def main(source, target):
    width, height, pixels = read_png(source)
    if width != height or width > 256:
        sys.exit(f"{source} is {width} x {height}; an icon needs a square of at most 256")
    Path(target).write_bytes(icon_bytes(width, height, pixels))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
