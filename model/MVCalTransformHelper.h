#pragma once

#include "MVCalSpaceType.h"

class Spectrum;

// The layer around the calibration-transform library: predicts the standard of
// a spectrum whose standard is not stated, and converts spectra between
// standards, filling the ends that the 400-700 nm standard (PEHT) does not cover.
class MVCalTransformHelper
{
public:
    // True when all 36 values (380 nm to 730 nm) compare equal to the first.
    static bool IsArtificial(const double* values);
    // The standard the spectrum was most likely measured in, from the shape of
    // its ends: PEHT, ZUWN or unknown (also for fewer than 36 values).
    static MVCalSpaceType PredictedSpace(const Spectrum& spectrum);
    // Converts the spectrum's values in place to `target`: 1 when nothing had to
    // be done, 0 when it cannot be converted, else the library's result. When
    // the library fails, the values are left as they were.
    static int TransformTo(Spectrum& spectrum, MVCalSpaceType target);
    static int TransformToVOKZ(Spectrum& spectrum);
};
