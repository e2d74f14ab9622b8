#!/usr/bin/env python3
"""Draws the program's two 32 x 32, 16-colour icons and writes them as .ico files,
and the program icon at the Linux desktop's icon sizes as PNG files.

The program icon is a magnifying glass; the lens icon is a round cyan lens.
Run it again after changing the drawing: app/resources/*.ico and
packaging/linux/icons/*/vizzel.png are its output.
"""
import math
import struct
import sys
import zlib

# The 16 colours of the standard palette, as (blue, green, red).
PALETTE = [(0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128),
           (128, 128, 0), (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0),
           (0, 255, 255), (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255)]
BLACK, MAROON, NAVY, GREY, SILVER, WHITE, CYAN, TEAL, OLIVE, BLUE = 0, 1, 4, 8, 7, 15, 14, 6, 3, 12
CLEAR = None


def glass(n=32):
    """The glass drawn on an n x n grid: the 32 x 32 drawing, every length
    scaled by n / 32."""
    k = n / 32
    px = [[CLEAR] * n for _ in range(n)]
    cx, cy, r = 12.5 * k, 12.5 * k, 10.0 * k
    for y in range(n):
        for x in range(n):
            d = math.hypot(x - cx, y - cy)
            if d <= r - 2 * k:
                px[y][x] = CYAN if (x - cx) + (y - cy) > -6 * k else WHITE
            elif d <= r:
                px[y][x] = NAVY
    # The handle, down to the bottom-right corner.
    offsets = [(i + 0.5) / k - 2 for i in range(int(4 * k))] if k > 1 else [-1.5, -0.5, 0.5, 1.5]
    steps = int(120 * k)
    for t in range(0, steps):
        f = t / (steps - 1)
        x0, y0 = (20 + f * 10) * k, (20 + f * 10) * k
        for dx in offsets:
            for dy in offsets:
                x, y = int(x0 + dx * k), int(y0 + dy * k)
                if 0 <= x < n and 0 <= y < n and math.hypot(x - cx, y - cy) > r:
                    px[y][x] = MAROON if abs(dx - dy) < 2 else OLIVE
    return px


def png(px):
    """An RGBA PNG of the drawing: the palette's colours, clear stays clear."""
    raw = bytearray()
    for row in px:
        raw.append(0)  # no filter
        for c in row:
            if c is None:
                raw += b'\0\0\0\0'
            else:
                b, g, r = PALETTE[c]
                raw += bytes((r, g, b, 255))
    n = len(px)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', n, n, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def halved(px):
    """Every second pixel of every second row (the 16 x 16 icon from the 32 x 32 drawing)."""
    return [row[1::2] for row in px[1::2]]


def lens():
    px = [[CLEAR] * 32 for _ in range(32)]
    cx, cy, r = 15.5, 15.5, 14.0
    for y in range(32):
        for x in range(32):
            d = math.hypot(x - cx, y - cy)
            if d <= r - 2:
                shine = math.hypot(x - 11, y - 10) < 3.5
                px[y][x] = WHITE if shine else (CYAN if d < r - 5 else TEAL)
            elif d <= r:
                px[y][x] = BLUE
    return px


def ico(px):
    xor = bytearray()
    mask = bytearray()
    for row in reversed(px):  # bottom-up
        line = bytearray()
        for x in range(0, 32, 2):
            hi = row[x] if row[x] is not None else 0
            lo = row[x + 1] if row[x + 1] is not None else 0
            line.append((hi << 4) | lo)
        xor += line
        bits = 0
        for x in range(32):
            bits = (bits << 1) | (1 if row[x] is None else 0)
        mask += struct.pack('>I', bits)
    header = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (b, g, r) in PALETTE)
    image = header + palette + bytes(xor) + bytes(mask)
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 32, 32, 16, 0, 1, 4, len(image), 22) + image


if __name__ == '__main__':
    out = sys.argv[1] if len(sys.argv) > 1 else 'app/resources'
    icons = sys.argv[2] if len(sys.argv) > 2 else 'packaging/linux/icons'
    open(f'{out}/program.ico', 'wb').write(ico(glass()))
    open(f'{out}/lens.ico', 'wb').write(ico(lens()))
    import os
    for size in (16, 32, 48, 64, 128, 256):
        os.makedirs(f'{icons}/{size}', exist_ok=True)
        drawing = halved(glass()) if size == 16 else glass(size)
        open(f'{icons}/{size}/vizzel.png', 'wb').write(png(drawing))
