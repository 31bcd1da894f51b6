#pragma once

#include <QString>
#include <QVariant>

// The swatch of a standard or a patch that stays on the instrument, by the
// rule of the program's own colours (SwatchSource): only the data of the
// lowest measurement condition that holds a spectrum, L*a*b* or L*C*h is
// consulted (densities are passed over), its spectrum before its L*a*b*
// before its L*C*h. A spectrum comes in percent and is
// taken under D50/2 (the instrument keeps no illuminant with it); an L*a*b*
// or L*C*h slot under its own illuminant/observer. So a colour shows the same
// swatch on the instrument's lists as in the program's, except one painted
// from a spectrum under another illuminant or observer, which the program
// paints under its own.
class InstrumentSwatch
{
public:
    // `family` is the command word ("STANDARD" or "PATCH"), `n` the item's
    // position (from 1), `spectra` the digits of the conditions that hold a
    // spectrum. The packed display colour (red in the lowest byte) as an
    // unsigned 32-bit number; an invalid QVariant when there is none.
    static QVariant of(const QString& family, int n, const QString& spectra);
    // The same for a caller that has read the spectra itself: `spectral` is
    // the swatch of the lowest condition (0..3) with a measured spectrum,
    // `condition` 4 when there is none.
    static QVariant of(const QString& family, int n, int condition, const QVariant& spectral);
    // The swatch of a "GET REFL" reply (31 values in percent); invalid when it
    // holds no measurement (all zeros) or is not 31 numbers.
    static QVariant fromSpectrum(const QString& reply);

    static constexpr int NoCondition = 4;
};
