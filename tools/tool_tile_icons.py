#!/usr/bin/env python3
"""Draws the images of the tool tiles as PNG files.

One image per tool type of the user-profile tool grids (basic, compare,
search, auto patch, the two quick tools) and the plus sign that marks the
first free square of a grid. The jobs, G7, PSO and Japan Color tiles show the
images of the job-template editor. Flat white or coloured shapes on a
transparent ground, drawn with the shapes of tools/list_page_icons.py:

    tools/tool_tile_icons.py resources/images
"""
import math
import os
import sys

from list_page_icons import DARK, GREY, SWATCHES, WHITE, disc, draw, polygon, rect, ring, segment

SIZE = 64
CYAN, MAGENTA, YELLOW, GREEN = SWATCHES


def basic():
    """A measuring aperture: a target over one colour patch."""
    return [(rect(14, 14, 50, 50, 5), MAGENTA), (ring(32, 32, 14, 3.5), WHITE), (disc(32, 32, 4), WHITE),
            (segment(32, 6, 32, 16, 3), WHITE), (segment(32, 48, 32, 58, 3), WHITE),
            (segment(6, 32, 16, 32, 3), WHITE), (segment(48, 32, 58, 32, 3), WHITE)]


def compare():
    """A reference and a sample side by side, with the difference between them."""
    return [(rect(6, 14, 30, 50, 4), CYAN), (rect(34, 14, 58, 50, 4), (0, 130, 200, 255)),
            (segment(26, 32, 38, 32, 3), WHITE), (polygon([(38, 26), (44, 32), (38, 38)]), WHITE),
            (polygon([(26, 26), (20, 32), (26, 38)]), WHITE)]


def search():
    """A magnifier over a fan of colour swatches."""
    layers = []
    for i, colour in enumerate(SWATCHES):
        x = 6 + i * 8
        layers.append((rect(x, 8, x + 12, 40, 2.5), colour))
    layers += [(disc(36, 34, 13), DARK), (ring(36, 34, 15, 4), WHITE),
               (segment(47, 45, 58, 56, 6), WHITE)]
    return layers


def densitometer():
    """A colour bar of solids read patch by patch."""
    layers = [(rect(4, 36, 60, 54, 3), GREY)]
    for i, colour in enumerate([CYAN, MAGENTA, YELLOW, DARK]):
        x = 7 + i * 13.5
        layers.append((rect(x, 39, x + 10.5, 51, 1.5), colour))
    layers += [(polygon([(26, 10), (38, 10), (38, 22), (44, 22), (32, 32), (20, 22), (26, 22)]), WHITE)]
    return layers


def density_tv():
    """A tone wedge: patches from light to solid, with the density mark D."""
    layers = []
    for i in range(5):
        shade = int(235 - i * 50)
        x = 5 + i * 11
        layers.append((rect(x, 30, x + 9.5, 56, 1.5), (shade, shade, shade, 255)))
    layers += [(rect(20, 6, 24, 24), WHITE),
               (lambda x, y: x >= 22 and 4 <= math.hypot((x - 26) / 1.25, y - 15) <= 9 and x <= 38, WHITE)]
    return layers


def cielab():
    """The a*b* plane: its two axes over the four hue quadrants, one point marked."""
    def quadrant(colour, sx, sy):
        return (lambda x, y: math.hypot(x - 32, y - 32) <= 24 and (x - 32) * sx >= 0 and (y - 32) * sy >= 0, colour)
    return [quadrant(MAGENTA, 1, -1), quadrant(YELLOW, 1, 1), quadrant(GREEN, -1, 1), quadrant(CYAN, -1, -1),
            (segment(6, 32, 58, 32, 2.5), WHITE), (segment(32, 6, 32, 58, 2.5), WHITE),
            (disc(42, 22, 5), WHITE), (disc(42, 22, 3), DARK)]


def plus():
    """A plus in a ring: a free square takes a new tool here."""
    return [(ring(32, 32, 28, 3.5), WHITE), (rect(29, 14, 35, 50, 2), WHITE), (rect(14, 29, 50, 35, 2), WHITE)]


def main(folder):
    os.makedirs(folder, exist_ok=True)
    images = {
        "Basic_button.png": basic(),
        "Compare_button.png": compare(),
        "Search_button.png": search(),
        "Densitometer_button.png": densitometer(),
        "DensityTVQuickTool.png": density_tv(),
        "CIELabQuickTool.png": cielab(),
        "Plus_button.png": plus(),
    }
    for name, layers in images.items():
        draw(os.path.join(folder, name), SIZE, SIZE, layers)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "images"))
