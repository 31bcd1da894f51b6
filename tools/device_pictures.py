#!/usr/bin/env python3
"""Draws the two pictures of the device settings page's instrument button.

A handheld instrument seen from the front: a dark body with a light rim, a
measuring-head accent at the top, the screen (the page lays its battery symbol
over the screen's upper band, at (50, 45) to (105, 65)) and a round navigation
key. "Device selected.png" is the same instrument with an orange rim, shown
while the button is hovered or pressed. The script also lists both files in
resources/images.qrc when they are not listed yet:

    tools/device_pictures.py resources/images
"""
import os
import sys

from list_page_icons import disc, draw, rect, ring

SIZE = 150
RIM = (190, 196, 204, 255)
SELECTED_RIM = (255, 137, 4, 255)
BODY = (52, 56, 64, 255)
SELECTED_BODY = (66, 70, 80, 255)
SCREEN_FRAME = (120, 126, 136, 255)
SCREEN = (16, 20, 28, 255)
SCREEN_BAND = (34, 40, 52, 255)
ACCENT = (255, 137, 4, 255)
KEY = (150, 156, 166, 255)
KEY_CENTRE = (90, 96, 106, 255)
PICTURES = ["device.png", "Device selected.png"]


def instrument(selected):
    rim = SELECTED_RIM if selected else RIM
    body = SELECTED_BODY if selected else BODY
    return [
        (rect(28, 3, 122, 147, 18), rim),
        (rect(31, 6, 119, 144, 15.5), body),
        (rect(58, 11, 92, 17, 3), ACCENT),
        (rect(39, 27, 111, 99, 5), SCREEN_FRAME),
        (rect(41, 29, 109, 97, 4), SCREEN),
        (rect(44, 40, 106, 70, 3), SCREEN_BAND),
        (disc(75, 122, 14), KEY),
        (ring(75, 122, 14, 2), rim),
        (disc(75, 122, 6), KEY_CENTRE),
    ]


def list_in_qrc(qrc, names):
    text = open(qrc, encoding="utf-8").read()
    lines = ""
    for name in names:
        entry = f'    <file alias="Images/{name}">images/{name}</file>\n'
        if entry not in text:
            lines += entry
    if lines:
        text = text.replace("  </qresource>", lines + "  </qresource>", 1)
        marker = "tools/about_logos.py the About box's logos and the help icon"
        if marker in text and "tools/device_pictures.py" not in text:
            text = text.replace(marker, marker + ", tools/device_pictures.py the device settings page's instrument", 1)
        open(qrc, "w", encoding="utf-8").write(text)


def main(folder):
    draw(os.path.join(folder, PICTURES[0]), SIZE, SIZE, instrument(False))
    draw(os.path.join(folder, PICTURES[1]), SIZE, SIZE, instrument(True))
    list_in_qrc(os.path.join(os.path.dirname(os.path.abspath(folder)), "images.qrc"), PICTURES)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/images")
