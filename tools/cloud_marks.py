#!/usr/bin/env python3
"""Draws the cloud-service marks of the palette picker as PNG files.

The coloured mark (a palette file is in the cache), its black-and-white twin
(not yet downloaded) and the larger logo beside the filters: a sun of colour
segments over a stylised cloud. Pure Python (zlib only), anti-aliased by
supersampling, so the images can be redrawn anywhere:

    tools/cloud_marks.py resources/images
"""
import math
import os
import struct
import sys
import zlib

SEGMENTS = [(0, 158, 224), (236, 0, 140), (255, 222, 0), (0, 166, 81), (237, 28, 36), (46, 49, 146)]


def png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def mark_colour(x, y, grey):
    """Colour (r, g, b) of the mark at (x, y) in a unit square, or None."""
    cx, cy = 0.5, 0.46
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    # Cloud: three discs and a flat base, under the sun.
    cloud = (math.hypot(x - 0.32, y - 0.78) < 0.16 or math.hypot(x - 0.55, y - 0.72) < 0.2
             or math.hypot(x - 0.76, y - 0.8) < 0.13 or (0.18 < x < 0.86 and 0.78 < y < 0.93))
    if cloud:
        return (235, 235, 235) if not grey else (200, 200, 200)
    if 0.17 < r < 0.36:
        angle = (math.atan2(dy, dx) + math.pi) / (2 * math.pi)
        segment = int(angle * len(SEGMENTS)) % len(SEGMENTS)
        # A thin gap between the segments.
        if (angle * len(SEGMENTS)) % 1.0 < 0.06:
            return None
        colour = SEGMENTS[segment]
    elif r <= 0.13:
        colour = (255, 196, 0)
    else:
        return None
    if grey:
        v = int(0.299 * colour[0] + 0.587 * colour[1] + 0.114 * colour[2])
        v = 40 + v * 3 // 4
        return (v, v, v)
    return colour


def draw(width, height, grey, box=None, samples=4):
    """The mark drawn into `box` (x, y, size) of a transparent image."""
    bx, by, size = box or (0, 0, min(width, height))
    pixels = [0] * (width * height * 4)
    for py in range(height):
        for px in range(width):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    u = (px + (sx + 0.5) / samples - bx) / size
                    v = (py + (sy + 0.5) / samples - by) / size
                    if not (0 <= u < 1 and 0 <= v < 1):
                        continue
                    c = mark_colour(u, v, grey)
                    if c:
                        acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 1
            n = acc[3]
            i = (py * width + px) * 4
            if n:
                pixels[i:i + 4] = [acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // (samples * samples)]
    return pixels


def logo(width, height):
    """The larger logo: the mark above a stack of colour bars, as on a swatch card."""
    pixels = draw(width, height, False, (0, 0, width))
    top = width + 6
    bar = max(6, (height - top - 6) // len(SEGMENTS) - 4)
    for k, colour in enumerate(SEGMENTS):
        y0 = top + k * (bar + 4)
        for y in range(y0, min(height, y0 + bar)):
            for x in range(14, width - 14):
                i = (y * width + x) * 4
                pixels[i:i + 4] = [colour[0], colour[1], colour[2], 255]
    return pixels


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "resources/images"
    os.makedirs(folder, exist_ok=True)
    png(os.path.join(folder, "Kolvane logo-tiny-30px.png"), 30, 30, draw(30, 30, False))
    png(os.path.join(folder, "Kolvane logo-BW.png"), 30, 30, draw(30, 30, True))
    png(os.path.join(folder, "Kolvanelogo_w-Sun.png"), 126, 203, logo(126, 203))


if __name__ == "__main__":
    main()
