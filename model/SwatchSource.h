#pragma once

#include "MeasurementEnums.h"

namespace Ombrel {

class ColorLibraryColor;

// Which of a colour's data sets its swatch is painted from: one rule for the
// program's own colours (their lists, the value stored with them, the tiles,
// the entry dialogs) and for the standards and patches that stay on the
// instrument (InstrumentSwatch), so that a colour shows one swatch wherever it
// appears (the instrument keeps no illuminant with a spectrum: it paints a
// spectrum under D50/2, where the program paints it under its own).
//
// The swatch comes from the lowest measurement condition that holds colour
// data - a spectrum, L*a*b* or L*C*h - and under it from the spectrum, else the
// L*a*b*, else the L*C*h. A condition that holds only densities or tone values
// is passed over: they do not say which colour the patch has (a solid
// measured for its density under M0 and for its colour under M1 shows its M1
// colour).
class SwatchSource
{
public:
    // Whether data of `space` can paint a swatch (spectrum, L*a*b*, L*C*h).
    static bool paints(EColorSpace space);
    // Whether data of `space` under `filter` comes before data of `other`
    // under `otherFilter` as the source of a swatch. Data that paints nothing
    // never comes before anything; anything that paints comes before it.
    static bool precedes(EFilter filter, EColorSpace space, EFilter otherFilter, EColorSpace other);
    // The data set of `color` that paints its swatch: false, with the outputs
    // unchanged, when it holds none that can.
    static bool of(const ColorLibraryColor& color, EFilter* filter, EColorSpace* space);
};

} // namespace Ombrel
