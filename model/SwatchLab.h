#pragma once

#include <QColor>
#include <QVector>

// The CIE L*a*b* of a swatch as a screen shows it: its red, green and blue
// read as sRGB (D65 white, 2° observer), and back.
//
// The colour-science library paints swatches through a display conversion of
// its own that clips light colours (a D50 paper already reaches its limit in
// red); colours derived from other swatches are mixed here, on what the
// operator sees, so that they lie between the swatches they come from.
class SwatchLab
{
public:
    // L*, a*, b* of the swatch's red, green and blue; alpha plays no part.
    static QVector<double> fromSwatch(const QColor& swatch);
    // The opaque swatch of L*, a*, b*; channels the screen cannot show are
    // clipped to its range. Black for fewer than three values.
    static QColor toSwatch(const QVector<double>& lab);
};
