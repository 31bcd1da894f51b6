#!/usr/bin/env python3
"""Draws the icons of the list pages as PNG files.

The buttons above the list and the detail (plus, minus, duplicate, update,
edit, the two view modes) and the row icons of the item kinds (colour library,
job template, job, user profile; a padlock marks the read-only kinds). Flat
white or coloured shapes on a transparent ground, anti-aliased by
supersampling, pure Python (zlib only):

    tools/list_page_icons.py resources/images
"""
import math
import os
import sys

from cloud_marks import png

WHITE = (255, 255, 255, 255)
GREY = (190, 196, 204, 255)
DARK = (60, 64, 72, 255)
GOLD = (240, 184, 40, 255)
SWATCHES = [(0, 158, 224, 255), (236, 0, 140, 255), (255, 222, 0, 255), (0, 166, 81, 255)]
SUPERSAMPLE = 4


# Shapes: functions (x, y) -> bool over the icon's own coordinates (pixels).
def rect(x0, y0, x1, y1, radius=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return math.hypot(x - cx, y - cy) <= radius
    return inside


def frame(x0, y0, x1, y1, width, radius=0.0):
    outer = rect(x0, y0, x1, y1, radius)
    inner = rect(x0 + width, y0 + width, x1 - width, y1 - width, max(0.0, radius - width))
    return lambda x, y: outer(x, y) and not inner(x, y)


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def ring(cx, cy, r, width):
    return lambda x, y: r - width <= math.hypot(x - cx, y - cy) <= r


def segment(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def draw(path, width, height, layers):
    """layers: (shape, rgba) pairs, later ones over earlier ones."""
    pixels = []
    n = SUPERSAMPLE
    for py in range(height):
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    x, y = px + (sx + 0.5) / n, py + (sy + 0.5) / n
                    colour = None
                    for shape, rgba in layers:
                        if shape(x, y):
                            colour = rgba
                    if colour:
                        a = colour[3] / 255.0
                        acc[0] += colour[0] * a
                        acc[1] += colour[1] * a
                        acc[2] += colour[2] * a
                        acc[3] += a
            alpha = acc[3] / (n * n)
            if acc[3] > 0:
                pixels += [int(acc[0] / acc[3] + 0.5), int(acc[1] / acc[3] + 0.5), int(acc[2] / acc[3] + 0.5),
                           int(alpha * 255 + 0.5)]
            else:
                pixels += [0, 0, 0, 0]
    png(path, width, height, pixels)


def padlock(x, y, size):
    """A small padlock whose body's top-left corner is at (x, y)."""
    return [
        (ring(x + size / 2, y, size * 0.32, size * 0.14), GOLD),
        (rect(x, y, x + size, y + size * 0.75, size * 0.1), GOLD),
        (disc(x + size / 2, y + size * 0.33, size * 0.1), DARK),
    ]


def swatch_fan():
    layers = []
    for i, colour in enumerate(SWATCHES):
        x = 3 + i * 5
        layers.append((rect(x - 0.8, 4 - 0.8, x + 9.8, 26.8, 2.2), DARK))
        layers.append((rect(x, 4, x + 9, 26, 1.8), colour))
    return layers


def template_sheet():
    layers = [(rect(4, 2, 24, 28, 2.5), WHITE)]
    for row in range(3):
        for col in range(3):
            x, y = 7 + col * 5.5, 6 + row * 6.5
            layers.append((rect(x, y, x + 4, y + 4.5, 0.8), SWATCHES[(row + col) % len(SWATCHES)]))
    layers.append((rect(7, 25, 21, 26.2), GREY))
    return layers


def main(folder):
    os.makedirs(folder, exist_ok=True)

    def out(name):
        return os.path.join(folder, name)

    draw(out("PlusSign.png"), 24, 24, [(rect(10.5, 4, 13.5, 20, 1.2), WHITE), (rect(4, 10.5, 20, 13.5, 1.2), WHITE)])
    draw(out("MinusSign.png"), 24, 24, [(rect(4, 10.5, 20, 13.5, 1.2), WHITE)])
    draw(out("POP_ICN_COPY_30px_DEFAULT.png"), 30, 30,
         [(frame(5, 5, 19, 21, 2, 2.5), WHITE), (rect(11, 10, 25, 26, 2.5), (40, 44, 52, 255)),
          (frame(11, 10, 25, 26, 2, 2.5), WHITE)])
    draw(out("ICN_IMPORT_24px.png"), 24, 24,
         [(segment(12, 3, 12, 13, 2.6), WHITE), (polygon([(6.5, 10), (17.5, 10), (12, 16.5)]), WHITE),
          (segment(4, 15, 4, 20, 2.4), WHITE), (segment(20, 15, 20, 20, 2.4), WHITE),
          (segment(4, 20, 20, 20, 2.4), WHITE)])
    draw(out("COM_ICN_STD_NOTES_30px_DEFAULT.png"), 30, 30,
         [(frame(5, 4, 22, 26, 2, 2), WHITE), (rect(9, 10, 18, 11.6), WHITE), (rect(9, 14, 18, 15.6), WHITE),
          (rect(9, 18, 14, 19.6), WHITE), (segment(14, 25, 26, 11, 3.2), GOLD),
          (polygon([(12.2, 27.8), (12.8, 23.4), (15.8, 26.2)]), WHITE)])
    draw(out("DetailView.png"), 48, 24,
         [(rect(8, 5, 20, 7), WHITE), (rect(8, 11, 20, 13), WHITE), (rect(8, 17, 20, 19), WHITE),
          (frame(24, 4, 40, 20, 1.6, 1.5), WHITE), (rect(27, 7.5, 37, 9), GREY), (rect(27, 11.5, 37, 13), GREY),
          (rect(27, 15.5, 33, 17), GREY)])
    draw(out("ListView.png"), 48, 24,
         [(rect(12, 4, 22, 11, 1.2), WHITE), (rect(26, 4, 36, 11, 1.2), WHITE), (rect(12, 13, 22, 20, 1.2), WHITE),
          (rect(26, 13, 36, 20, 1.2), WHITE)])

    draw(out("Color_Libraries_writeable_button.png"), 30, 30, swatch_fan())
    draw(out("Color_Libraries_button.png"), 30, 30, swatch_fan() + padlock(18, 19, 10))
    draw(out("Job_Libraries_writeable_button.png"), 30, 30, template_sheet())
    draw(out("Job_Libraries_button.png"), 30, 30, template_sheet() + padlock(18, 19, 10))
    draw(out("Jobs_writeable_button.png"), 30, 30,
         [(rect(5, 4, 25, 28, 2.5), WHITE), (rect(10, 2, 20, 7, 1.5), GREY), (rect(9, 11, 21, 12.6), GREY),
          (rect(9, 16, 21, 17.6), GREY), (segment(10, 22.5, 13, 25.5, 2.4), (0, 166, 81, 255)),
          (segment(13, 25.5, 20, 19, 2.4), (0, 166, 81, 255))])
    draw(out("User_Profiles_writeable_button.png"), 30, 30,
         [(disc(15, 10, 5.5), WHITE),
          (lambda x, y: y >= 17 and y <= 27 and math.hypot((x - 15) / 10.5, (y - 27) / 10) <= 1.0, WHITE)])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "images"))
