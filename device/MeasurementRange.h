#pragma once

// What a number the instrument measured can be, and what a number computed
// from such numbers can be, before either is used or written back: a reply
// that reads as numbers may still be none (a sign slipped in, a value of
// another unit or a number no detector gives), and a number computed from it
// is then none either.
//
// A read-out value, a detector count or a reflectance in percent on the
// detector's count scale, is not negative and below Ceiling: a value at the
// detector's full count is saturated and says nothing of the light it
// received. A value that divides is at least LowestDivisor, one count: below
// that (0, 0.000001, a denormal) the detector received no light and the
// quotient is none. A UV factor, the share of the UV light in a white's
// read-out in percent, is not negative and below HighestUvFactor: a white's
// read-out is never all UV light, and 100 is the factor's ceiling as 65535 is
// the detector's.
//
// The computed numbers follow from these bounds and the formulas:
// - a lamp compensation table entry, a reference read-out value over a
//   series value, lies above 0 (the instrument takes no entry of 0) and below
//   HighestCompensationEntry = Ceiling / LowestDivisor;
// - the M1 factor UVFLU is 0.1 to 0.225 by its own rule; UVCR, the
//   difference of two UV factors over a spot read-out value, lies within
//   ±HighestUvcr = HighestUvFactor / LowestDivisor; CRUVFLU, UVFLU less UVCR
//   times a read-out value times a quotient of two read-out values, within
//   ±HighestCrUvFlu.
// Anything else fails the step that read or computed it, and nothing is
// written from it.
class MeasurementRange
{
public:
    // The detector's full count: a value there is saturated.
    static constexpr double Ceiling = 65535.0;
    // The least value that divides: one count.
    static constexpr double LowestDivisor = 1.0;
    static constexpr double HighestUvFactor = 100.0;

    static constexpr double HighestCompensationEntry = Ceiling / LowestDivisor;
    static constexpr double HighestUvFlu = 0.225;
    static constexpr double HighestUvcr = HighestUvFactor / LowestDivisor;
    static constexpr double HighestCrUvFlu = HighestUvFlu + HighestUvcr * Ceiling * (Ceiling / LowestDivisor);

    // Whether a read-out value: 0 or more, below Ceiling.
    static bool isReadOut(double value);
    // Whether a read-out value may divide: at least LowestDivisor, below Ceiling.
    static bool isDivisor(double value);
    // Whether a UV factor: 0 or more, below HighestUvFactor.
    static bool isUvFactor(double value);
    // Whether a lamp compensation table entry: above 0, below HighestCompensationEntry.
    static bool isCompensationEntry(double value);
    // Whether the M1 factors UVCR and CRUVFLU are within their bounds.
    static bool isUvcr(double value);
    static bool isCrUvFlu(double value);
};
