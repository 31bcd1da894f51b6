#!/usr/bin/env python3
"""Writes the About box's two logos and the help window's icon as SVG files.

The product logo (551 x 161): the instrument's measuring aperture as a ring of
spectral colours beside the product name. The maker's logo (191 x 41): the
maker's name and the colour-standards brand with its colour-segment sun. The
help icon (64 x 64): a question mark on a spectral ring. Plain text output,
so the images can be redrawn anywhere:

    tools/about_logos.py resources/images
"""
import math
import os
import sys

# Hues of the visible spectrum from violet to red, as the aperture ring shows them.
SPECTRUM = ["#5b2c83", "#2e3192", "#0072bc", "#00a99d", "#39b54a", "#d7df23", "#fbb040", "#f15a24", "#c1272d"]
BRAND = ["#009ee0", "#ec008c", "#ffde00", "#00a651", "#ed1c24", "#2e3192"]
FONT = "DejaVu Sans, Helvetica, Arial, sans-serif"


def ring(cx, cy, r_out, r_in, colours, start=-90.0):
    """Annular segments, one per colour, going clockwise from `start` degrees."""
    parts = []
    step = 360.0 / len(colours)
    for i, colour in enumerate(colours):
        a0 = math.radians(start + i * step)
        a1 = math.radians(start + (i + 1) * step)
        p = [(cx + r_out * math.cos(a0), cy + r_out * math.sin(a0)),
             (cx + r_out * math.cos(a1), cy + r_out * math.sin(a1)),
             (cx + r_in * math.cos(a1), cy + r_in * math.sin(a1)),
             (cx + r_in * math.cos(a0), cy + r_in * math.sin(a0))]
        parts.append(
            f'<path fill="{colour}" d="M{p[0][0]:.2f},{p[0][1]:.2f} A{r_out},{r_out} 0 0,1 {p[1][0]:.2f},{p[1][1]:.2f} '
            f'L{p[2][0]:.2f},{p[2][1]:.2f} A{r_in},{r_in} 0 0,0 {p[3][0]:.2f},{p[3][1]:.2f} Z"/>')
    return "\n  ".join(parts)


def product_logo():
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="551" height="161" viewBox="0 0 551 161">
  <defs>
    <linearGradient id="body" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#f4f4f4"/>
      <stop offset="1" stop-color="#b9b9b9"/>
    </linearGradient>
  </defs>
  {ring(80, 80, 70, 46, SPECTRUM)}
  <circle cx="80" cy="80" r="42" fill="url(#body)"/>
  <circle cx="80" cy="80" r="16" fill="#1a1a1a"/>
  <circle cx="74" cy="74" r="5" fill="#ffffff" fill-opacity="0.7"/>
  <text x="172" y="84" font-family="{FONT}" font-size="64" font-weight="bold" fill="#ffffff">Ombrel</text>
  <text x="176" y="128" font-family="{FONT}" font-size="34" fill="#d0d0d0" letter-spacing="6">MANAGER</text>
  <rect x="174" y="96" width="360" height="3" fill="#7f7f7f"/>
</svg>
'''


def maker_logo():
    sun = []
    for i, colour in enumerate(BRAND):
        a = math.radians(-90 + i * 60)
        x, y = 175 + 9 * math.cos(a), 20.5 + 9 * math.sin(a)
        sun.append(f'<circle cx="{x:.2f}" cy="{y:.2f}" r="4.5" fill="{colour}"/>')
    sun_text = "\n  ".join(sun)
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="191" height="41" viewBox="0 0 191 41">
  <text x="2" y="27" font-family="{FONT}" font-size="17" font-weight="bold" fill="#ffffff" letter-spacing="1">MORVEX</text>
  <rect x="92" y="7" width="1.5" height="27" fill="#9a9a9a"/>
  <text x="100" y="26" font-family="{FONT}" font-size="13" fill="#ffffff">Kolvane</text>
  {sun_text}
  <circle cx="175" cy="20.5" r="3.5" fill="#ffffff"/>
</svg>
'''


def help_icon():
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  {ring(32, 32, 31, 22, SPECTRUM)}
  <circle cx="32" cy="32" r="21" fill="#2b2b2b"/>
  <text x="32" y="44" text-anchor="middle" font-family="{FONT}" font-size="32" font-weight="bold" fill="#ffffff">?</text>
</svg>
'''


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "resources/images"
    for name, text in (("OmbrelManagerLogo.svg", product_logo()), ("MakerBrandLogo.svg", maker_logo()),
                       ("HelpIcon.svg", help_icon())):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
