#!/usr/bin/env python3
"""Tristimulus weighting factors for 10 nm data, 400-700 nm, times 1000.

Computes the weights of a 31-point reflectance spectrum for an illuminant and a
CIE standard observer by the ASTM E2022 practice:

  1. observer and illuminant at 1 nm. The 5 nm observers by Sprague
     interpolation (the CIE practice behind the 1 nm observer tables). CIE A
     is taken at 1 nm as it is. D65 by linear interpolation: its 1 nm CIE
     definition is the linear interpolation of the 5 nm table, and the white
     points of D65 are computed from that. The other illuminants, given only
     at 5 nm (C, the fluorescent lamps, and D50, D55 and D75 built at 5 nm from
     the daylight basis functions with M1, M2 rounded to three decimals), by
     third-order Lagrange interpolation over the four nearest 5 nm points;
  2. Lagrange-weighted summation onto the 10 nm nodes of 360-780 nm (cubic for
     inner intervals, quadratic for the first and the last interval), without
     a bandpass correction;
  3. normalisation to Y = 100 for the perfect white;
  4. the weights below 400 nm folded into 400 nm and those above 700 nm into
     700 nm; times 1000, rounded half away from zero.

The library's own D50 rows are the proof of the method: "compare" prints the
differences (at most one unit, i.e. rounding). "variants" recomputes the D50
rows and the row sums for the alternatives of step 1 and of the end
intervals of step 2 and prints the largest differences of each: a Sprague
interpolated daylight illuminant is off by up to 8 units around 430 nm, a
linearly interpolated one by up to 41, and a Lagrange interpolated D65 misses
its white point Z by more than 20.

Source data: the CIE observers, illuminants and daylight basis functions of
the colord-data package (/usr/share/colord). Standard library only.

  tristimulus_weights.py table   > huecalc/huecalc_tristimulus_generated.cpp
  tristimulus_weights.py compare   (D50 rows against the library's own rows)
  tristimulus_weights.py variants  (the same for the alternative methods)
"""

import math
import os
import sys

COLORD = "/usr/share/colord"
FIRST_NM, LAST_NM, STEP_NM = 360, 780, 10   # range of the summation
OUT_FIRST_NM, OUT_LAST_NM = 400, 700         # range of the delivered rows

# CIE daylight illuminants that are built from the daylight basis functions:
# nominal temperature (the CCT is nominal * 1.4388 / 1.4380).
DAYLIGHT_NOMINAL_K = {"D50": 5000, "D55": 5500, "D75": 7500}


class Method:
    """How the 1 nm data are obtained and the 10 nm weights summed.

    observer:   interpolation of the 5 nm observers ("sprague", "lagrange",
                "spline", "linear");
    illuminant: interpolation of the 5 nm illuminants other than D65;
    d65:        interpolation of the 5 nm D65 table;
    daylight:   D50, D55 and D75 from the basis functions ("basis") or, for D50,
                from colord's rounded relative table ("file");
    round_m:    M1 and M2 rounded to three decimals;
    ends:       Lagrange polynomial of the first and last 10 nm interval
                ("quadratic" through three nodes, "cubic" through four).
    """

    def __init__(self, observer="sprague", illuminant="lagrange", d65="linear", daylight="basis",
                 round_m=True, ends="quadratic"):
        self.observer = observer
        self.illuminant = illuminant
        self.d65 = d65
        self.daylight = daylight
        self.round_m = round_m
        self.ends = ends

    def label(self):
        return "observer %-8s illuminant %-8s D65 %-8s daylight %-5s M %-7s ends %s" % (
            self.observer, self.illuminant, self.d65, self.daylight,
            "rounded" if self.round_m else "exact", self.ends)


METHOD = Method()


def daylight_m(nominal_k, rounded=True):
    """CIE daylight M1, M2 for a nominal temperature (CIE: rounded to three decimals)."""
    t = nominal_k * 1.4388 / 1.4380
    if t <= 7000:
        x = -4.6070e9 / t ** 3 + 2.9678e6 / t ** 2 + 0.09911e3 / t + 0.244063
    else:
        x = -2.0064e9 / t ** 3 + 1.9018e6 / t ** 2 + 0.24748e3 / t + 0.237040
    y = -3.000 * x * x + 2.870 * x - 0.275
    m = 0.0241 + 0.2562 * x - 0.7341 * y
    m1 = (-1.3515 - 1.7703 * x + 5.9114 * y) / m
    m2 = (0.0300 - 31.4424 * x + 30.0717 * y) / m
    return (round(m1, 3), round(m2, 3)) if rounded else (m1, m2)


def read_cgats(path):
    """Returns (start_nm, step_nm, [row, ...]) of a colord .cmf/.sp file."""
    keys, rows, in_data = {}, [], False
    with open(path, encoding="ascii") as f:
        for line in f:
            text = line.strip()
            if text == "BEGIN_DATA":
                in_data = True
                continue
            if text == "END_DATA":
                in_data = False
                continue
            if in_data:
                rows.append([float(v) for v in text.split()])
                continue
            parts = text.split(None, 1)
            if len(parts) == 2:
                keys[parts[0]] = parts[1].strip().strip('"')
    start = float(keys["SPECTRAL_START_NM"])
    end = float(keys["SPECTRAL_END_NM"])
    bands = int(keys["SPECTRAL_BANDS"])
    step = (end - start) / (bands - 1)
    for row in rows:
        if len(row) != bands:
            raise ValueError("%s: %d values, %d expected" % (path, len(row), bands))
    return start, step, rows


def sprague(values, step):
    """Sprague (1880) interpolation of uniformly spaced values to 1 nm."""
    n = len(values) - 1
    y = list(values)
    head = [(884 * y[0] - 1960 * y[1] + 3033 * y[2] - 2648 * y[3] + 1080 * y[4] - 180 * y[5]) / 209,
            (508 * y[0] - 540 * y[1] + 488 * y[2] - 367 * y[3] + 144 * y[4] - 24 * y[5]) / 209]
    tail = [(-24 * y[n - 5] + 144 * y[n - 4] - 367 * y[n - 3] + 488 * y[n - 2] - 540 * y[n - 1] + 508 * y[n]) / 209,
            (-180 * y[n - 5] + 1080 * y[n - 4] - 2648 * y[n - 3] + 3033 * y[n - 2] - 1960 * y[n - 1] + 884 * y[n]) / 209]
    p = head + y + tail  # p[k + 2] = y[k]
    out = []
    for i in range(n):
        ym2, ym1, y0, y1, y2, y3 = (p[i + k] for k in range(6))
        a0 = y0
        a1 = (2 * ym2 - 16 * ym1 + 16 * y1 - 2 * y2) / 24
        a2 = (-ym2 + 16 * ym1 - 30 * y0 + 16 * y1 - y2) / 24
        a3 = (-9 * ym2 + 39 * ym1 - 70 * y0 + 66 * y1 - 33 * y2 + 7 * y3) / 24
        a4 = (13 * ym2 - 64 * ym1 + 126 * y0 - 124 * y1 + 61 * y2 - 12 * y3) / 24
        a5 = (-5 * ym2 + 25 * ym1 - 50 * y0 + 50 * y1 - 25 * y2 + 5 * y3) / 24
        for j in range(int(step)):
            x = j / step
            out.append(a0 + x * (a1 + x * (a2 + x * (a3 + x * (a4 + x * a5)))))
    out.append(y[n])
    return out


def linear(values, step):
    out = []
    for i in range(len(values) - 1):
        for j in range(int(step)):
            out.append(values[i] + (values[i + 1] - values[i]) * j / step)
    out.append(values[-1])
    return out


def lagrange(values, step):
    """Third-order Lagrange interpolation to 1 nm over the four nearest points
    (the first and last interval use the first and last four points)."""
    n = len(values) - 1
    out = []
    for i in range(n):
        first = min(max(i - 1, 0), n - 3)
        for j in range(int(step)):
            x = i + j / step - first  # position among the nodes 0..3
            out.append(sum(c * values[first + m] for m, c in enumerate(lagrange_cubic(x))))
    out.append(values[n])
    return out


def spline(values, step):
    """Natural cubic spline interpolation to 1 nm."""
    n = len(values) - 1
    # second derivatives (unit node spacing) by the tridiagonal system
    c_prime, d_prime = [0.0] * (n + 1), [0.0] * (n + 1)
    for i in range(1, n):
        rhs = 6 * (values[i + 1] - 2 * values[i] + values[i - 1])
        pivot = 4 - c_prime[i - 1]
        c_prime[i] = 1 / pivot
        d_prime[i] = (rhs - d_prime[i - 1]) / pivot
    m = [0.0] * (n + 1)
    for i in range(n - 1, 0, -1):
        m[i] = d_prime[i] - c_prime[i] * m[i + 1]
    out = []
    for i in range(n):
        for j in range(int(step)):
            x = j / step
            out.append((1 - x) * values[i] + x * values[i + 1]
                       + ((1 - x) ** 3 - (1 - x)) * m[i] / 6 + (x ** 3 - x) * m[i + 1] / 6)
    out.append(values[n])
    return out


INTERPOLATION = {"sprague": sprague, "lagrange": lagrange, "spline": spline, "linear": linear}


class Spectrum:
    """Values at 1 nm from start_nm on; outside the data: the nearest value or 0."""

    def __init__(self, start_nm, values, outside="zero"):
        self.start = int(round(start_nm))
        self.values = values
        self.outside = outside

    def at(self, nm):
        i = nm - self.start
        if 0 <= i < len(self.values):
            return self.values[i]
        if self.outside == "nearest":
            return self.values[0] if i < 0 else self.values[-1]
        return 0.0


def to_1nm(start, step, values, method):
    if step == 1:
        return Spectrum(start, list(values))
    return Spectrum(start, INTERPOLATION[method](values, step))


def observer(degrees, method=METHOD):
    name = "CIE1931-2deg-XYZ.cmf" if degrees == 2 else "CIE1964-10deg-XYZ.cmf"
    start, step, rows = read_cgats(os.path.join(COLORD, "cmf", name))
    return [to_1nm(start, step, row, method.observer) for row in rows]


def illuminant(name, method=METHOD):
    if name in DAYLIGHT_NOMINAL_K and not (name == "D50" and method.daylight == "file"):
        # The basis functions at 5 nm are linear between their 10 nm points;
        # the CIE tables of D50, D55 and D75 are these sums at 5 nm.
        start, step, basis = read_cgats(os.path.join(COLORD, "ref", "CIE-1986-daylight-SPD.cmf"))
        m1, m2 = daylight_m(DAYLIGHT_NOMINAL_K[name], method.round_m)
        values = [s0 + m1 * s1 + m2 * s2 for s0, s1, s2 in zip(*basis)]
        return to_1nm(start, step, values, method.illuminant)
    start, step, rows = read_cgats(os.path.join(COLORD, "illuminant", "CIE-%s.sp" % name))
    # CIE C below 380 nm is not in the source; its 380 nm value is carried on.
    # The fluorescent lamps are defined from 380 nm only and are 0 below.
    spectrum = to_1nm(start, step, rows[0], method.d65 if name == "D65" else method.illuminant)
    spectrum.outside = "nearest" if name == "C" else "zero"
    return spectrum


def lagrange_cubic(x):
    """Cubic Lagrange coefficients for nodes 0, 1, 2, 3 at x."""
    return (-(x - 1) * (x - 2) * (x - 3) / 6, x * (x - 2) * (x - 3) / 2,
            -x * (x - 1) * (x - 3) / 2, x * (x - 1) * (x - 2) / 6)


def lagrange_quadratic(x):
    """Quadratic Lagrange coefficients for nodes 0, 1, 2 at x."""
    return ((x - 1) * (x - 2) / 2, -x * (x - 2), x * (x - 1) / 2)


def e2022_weights(cmf, spd, ends="quadratic"):
    """Weights of 360..780 nm in 10 nm steps, normalised to Y = 100."""
    nodes = list(range(FIRST_NM, LAST_NM + 1, STEP_NM))
    n = len(nodes)
    end_coefficients = lagrange_quadratic if ends == "quadratic" else lagrange_cubic
    weights = []
    for component in cmf:
        w = [spd.at(nm) * component.at(nm) for nm in nodes]
        for k in range(n - 1):  # interval between node k and node k+1
            for j in range(1, STEP_NM):
                nm = nodes[k] + j
                p = spd.at(nm) * component.at(nm)
                x = j / STEP_NM
                if k == 0:
                    for m, c in enumerate(end_coefficients(x)):
                        w[m] += c * p
                elif k == n - 2:
                    for m, c in enumerate(end_coefficients(1 - x)):
                        w[n - 1 - m] += c * p
                else:  # nodes k-1 .. k+2
                    for m, c in enumerate(lagrange_cubic(1 + x)):
                        w[k - 1 + m] += c * p
        weights.append(w)
    k = 100.0 / sum(weights[1])
    return [[v * k for v in w] for w in weights]


def fold(w):
    first = (OUT_FIRST_NM - FIRST_NM) // STEP_NM
    last = (OUT_LAST_NM - FIRST_NM) // STEP_NM
    out = list(w[first:last + 1])
    out[0] += sum(w[:first])
    out[-1] += sum(w[last + 1:])
    return out


def round_half_away(v):
    return int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


def rows_for(name, degrees, method=METHOD):
    raw = e2022_weights(observer(degrees, method), illuminant(name, method), method.ends)
    return [[round_half_away(1000 * v) for v in fold(w)] for w in raw]


# The library's own D50 rows, for proving the method.
D50_ROWS = {
    2: [[76, 234, 775, 1610, 2453, 2777, 2500, 1717, 861, 283, 40, 88, 593, 1590, 2799, 4207, 5657, 7132, 8540, 9255,
         9835, 9469, 8009, 5926, 4171, 2609, 1541, 855, 434, 194, 191],
        [2, 6, 23, 66, 162, 313, 514, 798, 1239, 1839, 2948, 4632, 6587, 8308, 9197, 9650, 9471, 8902, 8112, 6829, 5838,
         4753, 3573, 2443, 1629, 984, 570, 313, 158, 70, 68],
        [361, 1113, 3723, 7862, 12309, 14647, 14346, 11299, 7309, 4128, 2466, 1447, 736, 401, 196, 85, 37, 20, 15, 10, 7,
         4, 2, 1, 0, 0, 0, 0, 0, 0, 0]],
    10: [[87, 427, 1049, 1668, 2487, 2814, 2404, 1565, 671, 135, 35, 317, 1010, 2098, 3341, 4745, 6183, 7560, 8733, 9273,
          9586, 8959, 7419, 5471, 3721, 2268, 1316, 728, 354, 155, 142],
         [9, 44, 110, 204, 403, 677, 1012, 1490, 2108, 2779, 3850, 5143, 6513, 7791, 8525, 8877, 8742, 8222, 7485, 6449,
          5613, 4592, 3452, 2392, 1550, 910, 519, 285, 138, 60, 55],
         [386, 1966, 4989, 8231, 12758, 15129, 13886, 10528, 6442, 3392, 1824, 960, 513, 269, 120, 35, 1, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0, 0, 0]],
}

# The combinations generated into the library, in the order of its table.
GENERATED = [("A", "A"), ("C", "C"), ("D65", "D65"), ("F2", "F2"), ("F7", "F7"), ("F11", "F11"), ("D75", "D75"),
             ("D55", "D55")]


# White points of the library (X, Z; Y is 100), for the row-sum check.
WHITE = {("A", 2): (109.850, 35.585), ("A", 10): (111.144, 35.200), ("C", 2): (98.074, 118.232),
         ("C", 10): (97.285, 116.145), ("D50", 2): (96.422, 82.521), ("D50", 10): (96.720, 81.427),
         ("D65", 2): (95.047, 108.883), ("D65", 10): (94.811, 107.304), ("F2", 2): (99.186, 67.393),
         ("F2", 10): (103.279, 69.027), ("F7", 2): (95.041, 108.747), ("F7", 10): (95.792, 107.686),
         ("F11", 2): (100.962, 64.350), ("F11", 10): (103.863, 65.607), ("D75", 2): (94.972, 122.638),
         ("D75", 10): (94.416, 120.641),
         ("D55", 2): (95.682, 92.149), ("D55", 10): (95.799, 90.926)}


def d50_differences(method=METHOD):
    """{(observer, axis): [generated - library, ...]} for the D50 rows."""
    out = {}
    for degrees in (2, 10):
        for axis, got, ref in zip("XYZ", rows_for("D50", degrees, method), D50_ROWS[degrees]):
            out[(degrees, axis)] = [g - r for g, r in zip(got, ref)]
    return out


def sum_differences(method=METHOD):
    """{(illuminant, observer): [row sum - 1000 x white point for X, Y, Z]}."""
    out = {}
    for name, _ in GENERATED + [("D50", "D50")]:
        for degrees in (2, 10):
            xn, zn = WHITE[(name, degrees)]
            sums = [sum(r) for r in rows_for(name, degrees, method)]
            out[(name, degrees)] = [s - round(1000 * w) for s, w in zip(sums, (xn, 100.0, zn))]
    return out


def largest(differences):
    return max(abs(d) for diff in differences.values() for d in diff)


def compare():
    d50 = d50_differences()
    for (degrees, axis), diff in d50.items():
        print("D50/%-2d %s: largest difference %2d: %s"
              % (degrees, axis, max(abs(d) for d in diff), " ".join(str(d) for d in diff)))
    print("largest difference against the library's D50 rows: %d" % largest(d50))
    sums = sum_differences()
    for (name, degrees), diff in sums.items():
        print("%s/%d row sums against 1000 x white point: %s" % (name, degrees, diff))
    print("largest row-sum difference against 1000 x white point: %d" % largest(sums))


def variants():
    """The largest D50 difference and row-sum difference of each alternative method."""
    candidates = []
    for obs in ("sprague", "lagrange", "spline", "linear"):
        for ill in ("lagrange", "sprague", "spline", "linear"):
            candidates.append(Method(observer=obs, illuminant=ill))
    candidates += [Method(d65="lagrange"), Method(d65="sprague"),
                   Method(round_m=False), Method(daylight="file"), Method(ends="cubic"),
                   Method(illuminant="sprague", round_m=False), Method(illuminant="sprague", daylight="file")]
    print("D50  sums  method")
    for method in candidates:
        print("%3d  %4d  %s%s" % (largest(d50_differences(method)), largest(sum_differences(method)),
                                 method.label(), "   (chosen)" if vars(method) == vars(METHOD) else ""))


def table():
    out = []
    out.append("// Generated by tools/tristimulus_weights.py from the CIE observers and illuminants")
    out.append("// of the colord-data package (ASTM E2022 practice, 10 nm, folded into 400-700 nm,")
    out.append("// times 1000). Do not edit; run the generator instead.")
    out.append("")
    out.append('#include "huecalc_tables.h"')
    out.append("")
    out.append("namespace huecalc {")
    out.append("")
    out.append("// [illuminant %s][observer 2, 10][X, Y, Z][400..700 nm]" % ", ".join(n for n, _ in GENERATED))
    out.append("const std::int32_t kTristimulusGenerated[%d][2][3][31] = {" % len(GENERATED))
    for name, source in GENERATED:
        out.append("    {   // %s" % name)
        for degrees in (2, 10):
            rows = rows_for(source, degrees)
            sums = " ".join("%d" % sum(r) for r in rows)
            out.append("        {   // %s/%d, sums %s" % (name, degrees, sums))
            for row in rows:
                out.append("            {" + ", ".join(str(v) for v in row) + "},")
            out.append("        },")
        out.append("    },")
    out.append("};")
    out.append("")
    out.append("}  // namespace huecalc")
    print("\n".join(out))


if __name__ == "__main__":
    commands = {"table": table, "compare": compare, "variants": variants}
    if len(sys.argv) != 2 or sys.argv[1] not in commands:
        sys.exit("usage: tristimulus_weights.py table|compare|variants")
    commands[sys.argv[1]]()
