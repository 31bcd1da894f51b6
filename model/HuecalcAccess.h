#pragma once

#include <huecalc_types.h>

#include <QVector>

// The one gate through which the application reaches the colour-science
// library. The model holds reflectance as fractions (1.0 = white); the library
// takes percent. The conversion happens here, exactly once, and a spectrum
// that is not the library's 31 values (400..700 nm in 10 nm steps) is refused
// rather than handed over, so the library never reads past the data. Values
// that are not finite (not a number, infinite) are refused in both directions:
// such a spectrum or L*a*b* value has no colour, and a result that is not
// finite is a failure, never a colour.
//
// One process-wide instance, created on first use and never destroyed.
class HuecalcAccess
{
public:
    static constexpr int SpectrumSize = HUECALC_NUM_WAVELENGTHS;

    // The single instance; never null. Safe to reach first from any thread.
    static HuecalcAccess* Instance();

    HuecalcAccess(const HuecalcAccess&) = delete;
    HuecalcAccess& operator=(const HuecalcAccess&) = delete;

    // L*a*b* to a packed display colour (red + 256 green + 65536 blue) under the
    // illuminant/observer index illumObs (0..17). False, with *rgb unchanged,
    // when a pointer is null or the library refuses the conversion.
    bool LabToRGB(const CIELABCOORD* lab, int illumObs, unsigned long* rgb) const;

    // Packed display colour of a reflectance spectrum held as fractions.
    bool ReflToRGB(const QVector<double>& reflectance, int illumObs, unsigned long* rgb) const;
    // CIE L*a*b* of a reflectance spectrum held as fractions.
    bool ReflToCIELAB(const QVector<double>& reflectance, int illumObs, CIELABCOORD* lab) const;
    // The dominant density response of a spectrum held as fractions under a
    // density status (for status 4 the wavelength in nm of its spectral
    // density), relative to `paper` when one is given. HUECALC_UNDETERMINED (9)
    // when a spectrum does not hold 31 values, as the library answers invalid
    // arguments.
    int DetermineDensityResponse(const QVector<double>& reflectance, int status,
                                 const QVector<double>* paper = nullptr) const;

    // True when every value is a finite number (not NaN, not infinite). Values
    // that bypass the library (stored L*a*b*, L*C*h) pass this same test.
    static bool AreFinite(const QVector<double>& values);
    static bool AreFinite(const double* values, int count);

private:
    HuecalcAccess() = default;
    ~HuecalcAccess() = default;

    // The spectrum in percent, as the library takes it; false when it does not
    // hold exactly SpectrumSize values or one of them is not finite.
    static bool toPercent(const QVector<double>& reflectance, double percent[SpectrumSize]);
};
