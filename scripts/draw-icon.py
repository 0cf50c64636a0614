#!/usr/bin/env python3
"""Draws the program's 32 x 32 icon as an indexed (palette) PNG.

A stack of three event cards on a round-cornered indigo tile, each card
tagged with a number mark, and an amber arrow running down beside them:
events put in order. Run it again after changing the drawing and commit
the PNG it writes (window/icon/rumitaku.png).
"""
import struct
import sys
import zlib
from pathlib import Path

SIZE = 32
PALETTE = [
    (0, 0, 0),  # 0: transparent
    (47, 54, 153),  # 1: tile, indigo
    (33, 38, 110),  # 2: tile edge
    (250, 250, 252),  # 3: card
    (170, 176, 214),  # 4: card line
    (255, 179, 0),  # 5: arrow, amber
    (232, 93, 117),  # 6: number mark
]


def draw():
    px = [[0] * SIZE for _ in range(SIZE)]

    def rect(x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px[y][x] = c

    # Tile with corners cut to a radius of about three pixels.
    rect(0, 0, 31, 31, 2)
    rect(1, 1, 30, 30, 1)
    for (x, y) in [(0, 0), (1, 0), (0, 1), (2, 0), (0, 2), (1, 1)]:
        for cx, cy in [(x, y), (31 - x, y), (x, 31 - y), (31 - x, 31 - y)]:
            px[cy][cx] = 0
    for cx, cy in [(2, 1), (1, 2), (29, 1), (30, 2), (2, 30), (1, 29), (29, 30), (30, 29)]:
        px[cy][cx] = 2

    # Three cards, each a number mark and two text lines.
    for top in (4, 13, 22):
        rect(4, top, 21, top + 6, 3)
        rect(6, top + 2, 8, top + 4, 6)
        rect(10, top + 2, 19, top + 2, 4)
        rect(10, top + 4, 16, top + 4, 4)

    # The arrow: a shaft and a head pointing down.
    rect(25, 5, 27, 21, 5)
    for i, y in enumerate(range(20, 28)):
        half = 4 - (i + 1) // 2
        if half < 0:
            break
        rect(26 - half, y, 26 + half, y, 5)
    return px


def png(px):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 3, 0, 0, 0)
    plte = b"".join(struct.pack("BBB", *c) for c in PALETTE)
    trns = bytes([0] + [255] * (len(PALETTE) - 1))
    raw = b"".join(b"\x00" + bytes(row) for row in px)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", plte)
            + chunk(b"tRNS", trns) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else (
        Path(__file__).resolve().parent.parent / "window" / "icon" / "rumitaku.png")
    out.write_bytes(png(draw()))


if __name__ == "__main__":
    main()
