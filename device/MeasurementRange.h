#pragma once

#include <QVector>

// What a number the instrument measured can be, before anything is computed
// from it or written back: a reply that reads as numbers may still be none
// (a sign slipped in, a value of another unit or a number no detector
// gives). A read-out value, a detector count or a reflectance in percent, is
// not negative and at most HighestReadOut, the count range of the detector;
// a UV factor, the share of the UV light in a white's read-out, is not
// negative and at most HighestUvFactor (the bounds its reader is given). Anything else fails the step that
// read it, and nothing is computed from it.
class MeasurementRange
{
public:
    static constexpr double HighestReadOut = 65535.0;
    static constexpr double HighestUvFactor = 100.0;

    // Whether every value is a read-out value.
    static bool isReadOut(const QVector<double>& values);
};
