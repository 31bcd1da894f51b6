#pragma once

#include "MVCalSpaceType.h"

#include <QVector>

// A reflectance spectrum on its way through the calibration-standard transform:
// 36 values from 380 nm to 730 nm in 10 nm steps (index i is 380 + 10 i nm),
// the polarisation filter it was measured through (M3) and its standard.
class Spectrum
{
public:
    static constexpr int TransformCount = 36;
    static constexpr int FirstWavelength = 380;
    static constexpr int WavelengthStep = 10;

    explicit Spectrum(const QVector<double>& values);

    void SetPolFilter(bool polarised) { m_PolFilter = polarised; }

    // Index of a wavelength (nm) in the 36-value layout.
    static constexpr int IndexOf(int wavelength) { return (wavelength - FirstWavelength) / WavelengthStep; }

    QVector<double> m_Values;
    bool m_PolFilter = false;
    int m_CalSpace = MVCalSpaceUnknown; // an MVCalSpaceType
};
