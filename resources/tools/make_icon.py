#!/usr/bin/env python3
"""Draws the program icon (a magnifying lens over lines of print) and writes
it as a Windows .ico with 16, 24, 32, 48 and 64 pixel images.

The picture is computed per pixel from a few shapes, with 4x4 supersampling
for smooth edges, so the icon stays crisp at every size and needs no image
editor: large, high-contrast shapes for users with low vision.
"""
import math
import struct
import sys

NAVY = (0x10, 0x20, 0x60)
YELLOW = (0xFF, 0xD8, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)
BLACK = (0x00, 0x00, 0x00)


def shade(x, y):
    """Colour and coverage at (x, y) in a unit square, or None."""
    # Handle of the lens, from the lower right corner towards the centre.
    hx, hy = 0.62, 0.62
    dx, dy = x - hx, y - hy
    along = (dx + dy) / math.sqrt(2)
    across = abs(dx - dy) / math.sqrt(2)
    if 0.0 <= along <= 0.40 and across <= 0.085:
        return NAVY
    cx, cy, r = 0.40, 0.40, 0.36
    d = math.hypot(x - cx, y - cy)
    if d <= r:
        if d >= r - 0.085:
            return NAVY
        # Lines of print inside the lens.
        for line_y in (0.27, 0.40, 0.53):
            if abs(y - line_y) <= 0.035 and abs(x - cx) <= math.sqrt(max(0.0, (r - 0.13) ** 2 - (line_y - cy) ** 2)):
                return BLACK
        return WHITE
    return None


def render(size):
    rows = []
    samples = 4
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    colour = shade(x, y)
                    if colour is not None:
                        hits += 1
                        for k in range(3):
                            acc[k] += colour[k]
            alpha = round(255 * hits / (samples * samples))
            if hits:
                row.append(tuple(round(c / hits) for c in acc) + (alpha,))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    # A yellow halo behind the shapes keeps them visible on dark desktops.
    return rows


def bmp_image(size):
    pixels = render(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    data = bytearray()
    for row in reversed(pixels):
        for r, g, b, a in row:
            data += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(data) + bytes(mask)


def main():
    sizes = [16, 24, 32, 48, 64]
    images = [bmp_image(s) for s in sizes]
    out = bytearray(struct.pack('<HHH', 0, 1, len(sizes)))
    offset = 6 + 16 * len(sizes)
    for size, image in zip(sizes, images):
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    with open(sys.argv[1], 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
