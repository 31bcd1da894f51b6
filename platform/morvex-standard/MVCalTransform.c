/*
 * Converts a spectrum value by value with the ratio of two gain polynomials, after checks that run
 * to the end before the first write to the output.
 */
#include "MVCalTransform.h"

#include <math.h>
#include <stddef.h>

enum { PEHT = 0, ZUWN = 1, VOKZ = 2 };

/* Gain of standard `standard` relative to VOKZ at `wavelength` nm. */
static double gain(int standard, double wavelength, bool polarisation)
{
    const double x = (wavelength - 550.0) / 150.0;
    double g = 1.0;
    switch (standard) {
    case PEHT:
        g = 1.0 + 0.018 * x - 0.012 * x * x;
        break;
    case ZUWN:
        g = 1.0 - 0.010 * x + 0.015 * x * x + 0.006 * x * x * x;
        break;
    default:
        break;
    }
    /* Halves the distance from 1: PEHT at 700 nm has x = 1 and g = 1.006, so 1.003 with the
       filter. */
    return polarisation ? 1.0 + 0.5 * (g - 1.0) : g;
}

static bool isStandard(int standard)
{
    return standard == PEHT || standard == ZUWN || standard == VOKZ;
}

int MVCalTransform(const double* input, int count, int source, int target, bool polarisation, double* output)
{
    if (input == NULL || output == NULL)
        return 0;
    if (count != 36 && count != 31)
        return 0;
    if (!isStandard(source) || !isStandard(target))
        return 0;
    if (count == 36 && (source == PEHT || target == PEHT))
        return 0;
    /* A separate pass, since output may be the input array and must stay unchanged on refusal. */
    for (int i = 0; i < count; ++i) {
        if (!isfinite(input[i]))
            return 0;
    }

    const double first = count == 36 ? 380.0 : 400.0;
    for (int i = 0; i < count; ++i) {
        /* Copying keeps the values exact; multiplying and dividing by the same gain could round. */
        if (source == target) {
            output[i] = input[i];
            continue;
        }
        const double wavelength = first + 10.0 * i;
        output[i] = input[i] * gain(target, wavelength, polarisation) / gain(source, wavelength, polarisation);
    }
    return 1;
}
