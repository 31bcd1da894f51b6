/*
 * Answers, for one number at a time and without any state, whether it lies within the fixed limits
 * of its kind.
 */
#include "MeasurementRange.h"

#include <cmath>

// NaN fails every comparison below: it is never within a bound.

bool MeasurementRange::isReadOut(double value)
{
    return value >= 0.0 && value < Ceiling;
}

bool MeasurementRange::isDivisor(double value)
{
    // 0.5 passes isReadOut() but not this test; 1 passes both, and 65535 passes neither.
    return value >= LowestDivisor && value < Ceiling;
}

bool MeasurementRange::isUvFactor(double value)
{
    return value >= 0.0 && value < HighestUvFactor;
}

bool MeasurementRange::isCompensationEntry(double value)
{
    return value > 0.0 && value < HighestCompensationEntry;
}

bool MeasurementRange::isUvcr(double value)
{
    return std::fabs(value) <= HighestUvcr;
}

bool MeasurementRange::isCrUvFlu(double value)
{
    return std::fabs(value) <= HighestCrUvFlu;
}
