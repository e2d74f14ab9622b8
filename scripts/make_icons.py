#!/usr/bin/env python3
"""Draws the program's two 32 x 32, 16-colour icons and writes them as .ico files.

The program icon is a magnifying glass; the lens icon is a round cyan lens.
Run it again after changing the drawing: app/resources/*.ico are its output.
"""
import math
import struct
import sys

# The 16 colours of the standard palette, as (blue, green, red).
PALETTE = [(0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128),
           (128, 128, 0), (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0),
           (0, 255, 255), (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255)]
BLACK, MAROON, NAVY, GREY, SILVER, WHITE, CYAN, TEAL, OLIVE, BLUE = 0, 1, 4, 8, 7, 15, 14, 6, 3, 12
CLEAR = None


def glass():
    px = [[CLEAR] * 32 for _ in range(32)]
    cx, cy, r = 12.5, 12.5, 10.0
    for y in range(32):
        for x in range(32):
            d = math.hypot(x - cx, y - cy)
            if d <= r - 2:
                px[y][x] = CYAN if (x - cx) + (y - cy) > -6 else WHITE
            elif d <= r:
                px[y][x] = NAVY
    # The handle, down to the bottom-right corner.
    for t in range(0, 120):
        f = t / 119
        x0, y0 = 20 + f * 10, 20 + f * 10
        for dx in (-1.5, -0.5, 0.5, 1.5):
            for dy in (-1.5, -0.5, 0.5, 1.5):
                x, y = int(x0 + dx), int(y0 + dy)
                if 0 <= x < 32 and 0 <= y < 32 and math.hypot(x - cx, y - cy) > r:
                    px[y][x] = MAROON if abs(dx - dy) < 2 else OLIVE
    return px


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
    open(f'{out}/program.ico', 'wb').write(ico(glass()))
    open(f'{out}/lens.ico', 'wb').write(ico(lens()))
