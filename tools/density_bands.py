#!/usr/bin/env python3
"""Density response weights for the filter bands that have no published row.

Each band is given by its first and last wavelength with a non-zero weight and
its peak. Its shape is a Gaussian on each side of the peak (the spectral
products of densitometric statuses are near-parabolic in log10), the two
half-widths chosen so that the band edges carry 2 % of the peak weight. The
31 weights (400..700 nm) sum to exactly 100000; the rounding remainder goes to
the peak.

  density_bands.py   prints the rows as C++ initialisers
"""

import math

EDGE_FRACTION = 0.02

# (name, first nm, peak nm, last nm)
BANDS = [
    ("status 0 red", 600, 620, 700),
    ("status 0 green", 500, 530, 590),
    ("status 0 blue", 420, 440, 500),
    ("status 3 blue", 400, 460, 550),
    ("status 8 red", 570, 610, 700),
    ("status 8 green", 470, 530, 640),
    ("status 8 blue", 400, 440, 530),
    ("status 9 red", 570, 610, 700),
    ("status 9 green", 470, 530, 630),
    ("status 9 blue", 400, 460, 540),
]


def band(first, peak, last):
    k = math.sqrt(2 * math.log(1 / EDGE_FRACTION))
    shape = []
    for i in range(31):
        nm = 400 + 10 * i
        if nm < first or nm > last:
            shape.append(0.0)
        elif nm == peak:
            shape.append(1.0)
        else:
            sigma = (peak - first if nm < peak else last - peak) / k
            shape.append(math.exp(-0.5 * ((nm - peak) / sigma) ** 2))
    total = sum(shape)
    weights = [int(math.floor(100000 * s / total + 0.5)) for s in shape]
    weights[(peak - 400) // 10] += 100000 - sum(weights)
    return weights


if __name__ == "__main__":
    for name, first, peak, last in BANDS:
        w = band(first, peak, last)
        print("// %s: %d..%d nm, peak %d nm" % (name, first, last, peak))
        print("{" + ", ".join(str(v) for v in w) + "},")
