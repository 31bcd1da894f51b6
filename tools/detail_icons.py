#!/usr/bin/env python3
"""Draws the icons of the library detail tables as PNG files.

The data kinds of a colour (spectral, Lab, RGB) and the patch types of a job
template (paper, solid, tint, overprint, grey balance); same drawing helpers
as the list pages' icons:

    tools/detail_icons.py resources/images
"""
import os
import sys

from list_page_icons import DARK, GREY, WHITE, disc, draw, rect, segment

SPECTRUM = [(120, 40, 200, 255), (40, 90, 230, 255), (0, 170, 220, 255), (40, 180, 60, 255),
            (240, 220, 0, 255), (250, 140, 0, 255), (230, 30, 30, 255)]
CYAN = (0, 158, 224, 255)
MAGENTA = (236, 0, 140, 255)
BLUE = (46, 49, 146, 255)


def spectral():
    layers = []
    heights = [8, 13, 17, 19, 16, 12, 9]
    for i, (h, colour) in enumerate(zip(heights, SPECTRUM)):
        x = 2 + i * 3
        layers.append((rect(x, 22 - h, x + 2.4, 22, 0.6), colour))
    return layers


def lab():
    return [(disc(12, 12, 10), GREY), (disc(12, 12, 8.6), DARK),
            (segment(12, 4, 12, 20, 1.4), WHITE), (segment(4, 12, 20, 12, 1.4), WHITE),
            (disc(16, 8, 2.2), (230, 60, 60, 255))]


def rgb():
    return [(disc(9, 9, 6.5), (230, 30, 30, 220)), (disc(15, 9, 6.5), (40, 180, 60, 220)),
            (disc(12, 15, 6.5), (40, 90, 230, 220))]


def patch(kind):
    if kind == "Paper":
        return [(rect(4, 4, 28, 28, 2), GREY), (rect(5, 5, 27, 27, 1.5), WHITE)]
    if kind == "Solids":
        return [(rect(4, 4, 28, 28, 2), CYAN)]
    if kind == "Tints":
        return [(rect(4, 4, 12, 28), (0, 158, 224, 255)), (rect(12, 4, 20, 28), (100, 196, 238, 255)),
                (rect(20, 4, 28, 28, 0), (190, 230, 248, 255))]
    if kind == "Overprints":
        return [(rect(3, 3, 20, 20, 2), CYAN), (rect(12, 12, 29, 29, 2), MAGENTA), (rect(12, 12, 20, 20), BLUE)]
    return [(rect(4, 4, 12, 28), (70, 70, 70, 255)), (rect(12, 4, 20, 28), (128, 128, 128, 255)),
            (rect(20, 4, 28, 28), (200, 200, 200, 255))]


def main(folder):
    draw(os.path.join(folder, "SpectralIcon.png"), 24, 24, spectral())
    draw(os.path.join(folder, "LabIcon.png"), 24, 24, lab())
    draw(os.path.join(folder, "RgbIcon.png"), 24, 24, rgb())
    os.makedirs(os.path.join(folder, "PatchTypes"), exist_ok=True)
    for kind in ["Paper", "Solids", "Tints", "Overprints", "GrayBal"]:
        draw(os.path.join(folder, "PatchTypes", kind + ".png"), 32, 32, patch(kind))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/images")
