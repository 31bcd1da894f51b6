/*
 * libMorvexStandard: conversion of reflectance spectra between the
 * inter-instrument calibration standards.
 *
 * Standards (the values of MVCalSpaceType):
 *   0  PEHT, the former Morvex standard; defined from 400 nm to 700 nm only
 *   1  ZUWN, the former TesselKarnow standard; 380 nm to 730 nm
 *   2  VOKZ, the graphic-arts standard of the Ombrel; 380 nm to 730 nm
 *
 * Model. Each standard s reads a sample with a smooth spectral gain g_s(w)
 * relative to VOKZ, with x = (w - 550 nm) / 150 nm:
 *   g_VOKZ(w) = 1
 *   g_PEHT(w) = 1 + 0.018 x - 0.012 x^2
 *   g_ZUWN(w) = 1 - 0.010 x + 0.015 x^2 + 0.006 x^3
 * A polarisation filter suppresses half of the difference:
 *   g'(w) = 1 + (g(w) - 1) / 2.
 * Converting from standard a to standard b multiplies every value by
 * g_b(w) / g_a(w), so conversions compose and a round trip gives the input
 * back. The gain does not depend on the scale of the values (fraction or
 * percent).
 */
#ifndef MVCALTRANSFORM_H
#define MVCALTRANSFORM_H

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define MVCAL_EXPORT __attribute__((visibility("default")))
#else
#define MVCAL_EXPORT
#endif

/*
 * Converts `count` reflectance values from standard `source` to standard
 * `target`. `count` is 36 (380 nm to 730 nm in 10 nm steps) or 31 (400 nm to
 * 700 nm). `polarisation` tells that the values were measured through a
 * polarisation filter. `output` receives `count` values and may be the same
 * array as `input`.
 *
 * Returns 1 on success. Returns 0, and leaves `output` untouched, when a
 * pointer is null, `count` is neither 36 nor 31, a standard is not 0, 1 or 2,
 * PEHT (0) is asked for with 36 values (it does not cover 380, 390 and 710 to
 * 730 nm), or an input value is not finite. Equal standards copy the input.
 */
MVCAL_EXPORT int MVCalTransform(const double* input, int count, int source, int target,
                                bool polarisation, double* output);

#ifdef __cplusplus
}
#endif

#endif
