#!/usr/bin/env python3
"""Draws the four process tool-type images as PNG files.

The job-template editor offers them beside the tool types of its combo box
(Standard, PSO, Japan Color, G7); the tool grid reuses them. Same drawing
helpers as the list pages' icons. Adds their entries to resources/images.qrc
when they are missing:

    tools/tool_type_icons.py resources/images resources/images.qrc
"""
import os
import re
import sys

from list_page_icons import DARK, GREY, SWATCHES, WHITE, disc, draw, frame, polygon, rect, ring, segment

RED = (214, 32, 48, 255)
GREEN = (0, 166, 81, 255)

IMAGES = ["Colorimeter_button.png", "PSO.png", "JC.png", "G7.png"]


def sheet():
    """A printed sheet with a control strip of the four process inks."""
    layers = [(rect(6, 3, 34, 37, 2.5), GREY), (rect(7.5, 4.5, 32.5, 35.5, 1.5), WHITE)]
    for i, colour in enumerate(SWATCHES[:3] + [DARK]):
        layers.append((rect(10 + 5.5 * i, 28, 14.5 + 5.5 * i, 32.5), colour))
    return layers


def colorimeter():
    """A handheld instrument over a colour swatch: plain measurement."""
    return [(rect(6, 24, 34, 36, 2), SWATCHES[0]),
            (rect(12, 2, 28, 30, 4), GREY), (rect(13.5, 3.5, 26.5, 28.5, 3), DARK),
            (rect(15.5, 6.5, 24.5, 14, 1), WHITE), (disc(20, 22, 3.2), GREY), (disc(20, 22, 1.6), DARK)]


def pso():
    """A sheet with its control strip and a check mark: a print standard met."""
    return sheet() + [(disc(20, 15, 8), GREEN), (segment(15.5, 15, 19, 18.5, 2.4), WHITE),
                      (segment(19, 18.5, 25, 11, 2.4), WHITE)]


def japan_color():
    """A sheet with its control strip and a red disc."""
    return sheet() + [(disc(20, 15, 7.5), RED)]


def g7():
    """A grey ramp under a neutral curve: grey balance by the curve."""
    layers = [(rect(4, 4, 36, 36, 3), GREY), (rect(5.5, 5.5, 34.5, 34.5, 2), WHITE)]
    for i in range(5):
        shade = 235 - 45 * i
        layers.append((rect(8 + 5 * i, 27, 13 + 5 * i, 32), (shade, shade, shade, 255)))
    points = [(8, 24), (13, 21), (18, 17.5), (23, 14), (28, 11), (32, 8)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        layers.append((segment(x0, y0, x1, y1, 2.2), DARK))
    return layers


def add_to_qrc(qrc):
    text = open(qrc, encoding="utf-8").read()
    lines = ""
    for name in IMAGES:
        entry = '<file alias="Images/%s">images/%s</file>' % (name, name)
        if entry not in text:
            lines += "    %s\n" % entry
    if lines:
        text = re.sub(r"(\s*</qresource>)", "\n" + lines.rstrip("\n") + r"\1", text, count=1)
        if "tools/tool_type_icons.py" not in text:
            text = text.replace(" the colour entry dialog's marks,",
                                " the colour entry dialog's marks, tools/tool_type_icons.py the process tool types,")
        open(qrc, "w", encoding="utf-8").write(text)


def main(folder, qrc):
    os.makedirs(folder, exist_ok=True)
    for name, layers in zip(IMAGES, [colorimeter(), pso(), japan_color(), g7()]):
        draw(os.path.join(folder, name), 40, 40, layers)
    if qrc:
        add_to_qrc(qrc)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/images",
         sys.argv[2] if len(sys.argv) > 2 else "resources/images.qrc")
