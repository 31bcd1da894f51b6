#!/usr/bin/env python3
"""Draws the instrument picture of the remote-screen dialog: the handheld
instrument lying on its side, 889 x 385 pixels, its display window at x 112,
y 73, 324 wide and 240 high (the dialog lays the live screen over exactly that
window, so the window stays a plain dark area). Also lists the file in
resources/images.qrc when it is not listed yet:

    tools/remote_screen_frame.py resources/images
"""
import os
import sys

import list_page_icons
from device_pictures import list_in_qrc
from list_page_icons import disc, draw, rect, ring

WIDTH, HEIGHT = 889, 385
WINDOW = (112, 73, 324, 240)
RIM = (190, 196, 204, 255)
BODY = (52, 56, 64, 255)
BEZEL = (30, 33, 38, 255)
SCREEN = (8, 10, 14, 255)
ACCENT = (255, 137, 4, 255)
KEY = (150, 156, 166, 255)
KEY_CENTRE = (90, 96, 106, 255)
HEAD = (70, 74, 84, 255)
APERTURE = (20, 22, 26, 255)
NAME = "ksv.png"


def instrument():
    x, y, w, h = WINDOW
    return [
        (rect(14, 14, 874, 370, 60), RIM),
        (rect(19, 19, 869, 365, 56), BODY),
        (rect(88, 49, x + w + 24, y + h + 24, 14), BEZEL),
        (rect(x, y, x + w - 1, y + h - 1, 0), SCREEN),
        (rect(540, 150, 566, 234, 6), KEY),
        (disc(605, 192, 30), KEY),
        (ring(605, 192, 30, 3), RIM),
        (disc(605, 192, 12), KEY_CENTRE),
        (rect(668, 40, 856, 344, 40), HEAD),
        (ring(762, 192, 62, 6), ACCENT),
        (disc(762, 192, 40), APERTURE),
        (rect(40, 172, 58, 212, 6), ACCENT),
    ]


def main(folder):
    list_page_icons.SUPERSAMPLE = 2
    draw(os.path.join(folder, NAME), WIDTH, HEIGHT, instrument())
    list_in_qrc(os.path.join(os.path.dirname(os.path.abspath(folder)), "images.qrc"), [NAME])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/images")
