#!/usr/bin/env python3
"""Draws the icons of the colour entry dialog and its tiles as PNG files.

The colour-standard mark of the dialog's header, the tolerance mark (header
and tile marker) and the device mark of a colour-data tile whose data name a
measuring device; same drawing helpers as the list pages' icons. Adds their
entries to resources/images.qrc when they are missing:

    tools/editing_icons.py resources/images resources/images.qrc
"""
import os
import re
import sys

from list_page_icons import DARK, GREY, SWATCHES, WHITE, disc, draw, frame, rect, ring, segment

ORANGE = (255, 85, 0, 255)

IMAGES = ["CMP_NEW_EZ_STANDARD_66px.png", "COM_ICN_STD_TOL_30px_SELECTED.png", "Device_Profile_button.png"]


def standard():
    """A swatch card with a colour patch and a check mark: the colour standard."""
    return [(rect(8, 4, 58, 62, 6), GREY), (rect(11, 7, 55, 59, 4.5), WHITE),
            (rect(16, 12, 50, 38, 3), SWATCHES[0]),
            (rect(16, 44, 42, 47), GREY), (rect(16, 51, 34, 54), GREY),
            (disc(48, 50, 8), ORANGE), (segment(44, 50, 47, 53.5, 2.4), WHITE), (segment(47, 53.5, 53, 46, 2.4), WHITE)]


def tolerance():
    """A target: rings around a centre with a plus-minus span."""
    return [(ring(15, 15, 13, 2.2), ORANGE), (ring(15, 15, 8, 2.0), WHITE), (disc(15, 15, 3), ORANGE),
            (segment(2, 15, 7, 15, 1.6), WHITE), (segment(23, 15, 28, 15, 1.6), WHITE)]


def device():
    """A handheld instrument with its display and measuring aperture."""
    return [(rect(9, 2, 21, 28, 3.5), GREY), (rect(10.5, 3.5, 19.5, 26.5, 2.5), DARK),
            (rect(12, 6, 18, 13, 1), WHITE), (disc(15, 21, 3), GREY), (disc(15, 21, 1.6), DARK),
            (frame(9, 2, 21, 28, 1, 3.5), GREY)]


def add_to_qrc(qrc):
    text = open(qrc, encoding="utf-8").read()
    lines = ""
    for name in IMAGES:
        entry = '<file alias="Images/%s">images/%s</file>' % (name, name)
        if entry not in text:
            lines += "    %s\n" % entry
    if lines:
        text = re.sub(r"(\s*</qresource>)", "\n" + lines.rstrip("\n") + r"\1", text, count=1)
        if "tools/editing_icons.py" not in text:
            text = text.replace(" the About box's logos and the help icon)",
                                " the About box's logos and the help icon, tools/editing_icons.py the colour"
                                " entry dialog's marks)")
        open(qrc, "w", encoding="utf-8").write(text)


def main(folder, qrc):
    os.makedirs(folder, exist_ok=True)
    draw(os.path.join(folder, IMAGES[0]), 66, 66, standard())
    draw(os.path.join(folder, IMAGES[1]), 30, 30, tolerance())
    draw(os.path.join(folder, IMAGES[2]), 30, 30, device())
    if qrc:
        add_to_qrc(qrc)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/images",
         sys.argv[2] if len(sys.argv) > 2 else "resources/images.qrc")
