#pragma once

#include <QColor>
#include <QVector>

namespace Ombrel {

class ColorLibraryColor;

// The display colour (swatch) and the L*a*b* value of a colour, derived from
// its stored colour data through the colour-science library.
//
// Only the data of one measurement condition is consulted: the lowest that
// holds colour data (a spectrum, L*a*b* or L*C*h; SwatchSource), so that a
// condition holding only densities is passed over. A data set of the wrong
// kind or size, or holding a value that is not finite, counts as missing: the
// result is false, and no other condition or colour space is tried.
class ColorDisplay
{
public:
    // The swatch, from the data set SwatchSource names: the spectrum when the
    // condition holds one, else L*a*b*, else L*C*h, each under the
    // illuminant/observer of its specification (D50/2 without one). False,
    // with `out` unchanged, when nothing applies.
    static bool DidGetRGBColor(const ColorLibraryColor& color, QColor& out);
    // The swatch packed as red + 256 green + 65536 blue; 0 when there is none.
    static quint32 RGBValue(const ColorLibraryColor& color);
    // L*a*b* of the swatch's condition: the stored L*a*b* when there is one,
    // else from L*C*h, else from the spectrum (always under D50/2). `lab` is resized to three elements
    // first, also when the result is false.
    static bool DidGetLabValue(const ColorLibraryColor& color, QVector<double>& lab);

    // The swatch of the L*a*b* mixture lab1 * percent/100 + lab2 * (100 - percent)/100
    // under D50/2. A black mixture counts as no colour: false, `out` unchanged.
    static bool DidGetRGBForMixedColor(QColor& out, const QVector<double>& lab1, float percent,
                                       const QVector<double>& lab2);
    // The swatch of the mixture first * percent/100 + second * (100 - percent)/100
    // of two swatches, mixed in the L*a*b* they show on screen (SwatchLab), so
    // that it lies between them as the operator sees them. A black mixture
    // counts as no colour: false, `out` unchanged.
    static bool DidGetRGBForMixedSwatches(QColor& out, const QColor& first, float percent, const QColor& second);
};

} // namespace Ombrel
