#!/usr/bin/env python3
"""Draws the account icons of the user-profile editor as PNG files.

Six avatars, one per colour the instrument offers for a user account (blue,
magenta, orange, cyan, red, green): a white head and shoulders in a coloured
disc, drawn with the shapes of tools/list_page_icons.py:

    tools/avatar_icons.py resources/images
"""
import os
import sys

from list_page_icons import WHITE, disc, draw, rect

SIZE = 64

COLOURS = {
    "blue_icon.png": (30, 80, 200, 255),
    "pink_icon.png": (226, 0, 140, 255),
    "orange_icon.png": (245, 130, 20, 255),
    "cyan_icon.png": (0, 170, 230, 255),
    "red_icon.png": (215, 30, 40, 255),
    "green_icon.png": (20, 160, 70, 255),
}


def avatar(colour):
    """A person's head and shoulders, white on a disc of the account's colour."""
    inside = disc(32, 32, 30)

    def shoulders(x, y):
        return inside(x, y) and rect(12, 40, 52, 64, 14)(x, y)

    return [(inside, colour), (disc(32, 24, 11), WHITE), (shoulders, WHITE)]


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for name, colour in COLOURS.items():
        draw(os.path.join(folder, name), SIZE, SIZE, avatar(colour))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "images"))
