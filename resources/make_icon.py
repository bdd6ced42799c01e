#!/usr/bin/env python3
"""Draws kestrane.ico: a white die showing five, 32x32 and 16x16, 16 colours.

The .ico is committed, so the build does not need this script; run it again only
to change the picture:  python3 resources/make_icon.py resources/kestrane.ico
"""
import struct
import sys

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_RED, GREY, RED, WHITE = 0, 1, 8, 9, 15
CLEAR = None  # transparent: drawn from the AND mask


def draw_die(size):
    """Rows top to bottom of palette indices (or CLEAR)."""
    pixels = [[CLEAR] * size for _ in range(size)]
    big = size >= 32
    lo, hi = (2, size - 5) if big else (1, size - 3)  # die face bounds; room for the shadow
    corner = 3 if big else 1
    shadow = 2 if big else 1

    def inside(x, y, a, b):
        if x < a or y < a or x > b or y > b:
            return False
        # Cut the corners to round the die.
        dx = max(a + corner - x, x - (b - corner), 0)
        dy = max(a + corner - y, y - (b - corner), 0)
        return dx * dx + dy * dy <= corner * corner

    for y in range(size):
        for x in range(size):
            if inside(x - shadow, y - shadow, lo, hi):
                pixels[y][x] = GREY
    for y in range(size):
        for x in range(size):
            if inside(x, y, lo, hi):
                edge = not (inside(x - 1, y, lo, hi) and inside(x + 1, y, lo, hi)
                            and inside(x, y - 1, lo, hi) and inside(x, y + 1, lo, hi))
                pixels[y][x] = BLACK if edge else WHITE

    span = hi - lo
    centres = [(0.22, 0.22), (0.78, 0.22), (0.5, 0.5), (0.22, 0.78), (0.78, 0.78)]
    radius = 2.3 if big else 1.0
    for fx, fy in centres:
        cx, cy = lo + fx * span, lo + fy * span
        for y in range(size):
            for x in range(size):
                d2 = (x - cx) ** 2 + (y - cy) ** 2
                if d2 <= radius * radius:
                    pixels[y][x] = RED if big and d2 <= (radius - 1) ** 2 else (DARK_RED if big else RED)
    return pixels


def icon_image(pixels):
    """A 4-bit BMP without file header, height doubled for the AND mask, bottom-up."""
    size = len(pixels)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    xor_rows, and_rows = [], []
    for row in reversed(pixels):
        nibbles = [0 if p is CLEAR else p for p in row]
        packed = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, size, 2))
        xor_rows.append(packed + b'\0' * (-len(packed) % 4))
        bits = 0
        for x, p in enumerate(row):
            if p is CLEAR:
                bits |= 1 << (size - 1 - x)
        mask = bits.to_bytes(size // 8, 'big')
        and_rows.append(mask + b'\0' * (-len(mask) % 4))
    return header + palette + b''.join(xor_rows) + b''.join(and_rows)


def main(path):
    images = [icon_image(draw_die(32)), icon_image(draw_die(16))]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((32, 16), images):
        out += struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'kestrane.ico')
