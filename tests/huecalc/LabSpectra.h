#ifndef TESTS_HUECALC_LABSPECTRA_H
#define TESTS_HUECALC_LABSPECTRA_H

// Test fixtures: smooth 31-point reflectance spectra (percent) made to have a
// chosen colour, so that tests can state their cases in L*, C*, h.

#include "huecalc.h"

#include <cmath>

namespace labspectra {

// A smooth spectrum with one absorption band: paper-white base, a Gaussian dip.
inline void bandSpectrum(double refl[31], double centreNm, double widthNm, double depth, double base = 90.0)
{
    for (int i = 0; i < 31; ++i) {
        const double nm = 400.0 + 10.0 * i;
        refl[i] = base * (1.0 - depth * std::exp(-0.5 * std::pow((nm - centreNm) / widthNm, 2.0))) + 2.0;
    }
}

inline void fill(double refl[31], double value)
{
    for (int i = 0; i < 31; ++i)
        refl[i] = value;
}

// A spectrum whose L*a*b* under illumObs is lab (up to the millionth rounding
// of LabToXYZ): a combination of three broad bands, blue, green and red,
// solved for the tristimulus values. Returns false when no such combination
// exists for the colour.
inline bool spectrumForLab(const double lab[3], int illumObs, double refl[31])
{
    double target[3];
    if (!LabToXYZ(lab, illumObs, target))
        return false;
    static const double centres[3] = {450.0, 540.0, 620.0};
    double basis[3][31];
    double m[3][3];  // m[row = X, Y, Z][column = band]
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 31; ++i) {
            const double nm = 400.0 + 10.0 * i;
            basis[k][i] = 100.0 * std::exp(-0.5 * std::pow((nm - centres[k]) / 45.0, 2.0));
        }
        double xyz[3];
        ReflToXYZ(basis[k], illumObs, xyz);
        for (int r = 0; r < 3; ++r)
            m[r][k] = xyz[r];
    }
    // Cramer's rule.
    auto det = [](const double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double d = det(m);
    if (d == 0.0)
        return false;
    double coeff[3];
    for (int k = 0; k < 3; ++k) {
        double mk[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                mk[r][c] = c == k ? target[r] : m[r][c];
        coeff[k] = det(mk) / d;
    }
    for (int i = 0; i < 31; ++i)
        refl[i] = coeff[0] * basis[0][i] + coeff[1] * basis[1][i] + coeff[2] * basis[2][i];
    return true;
}

inline bool spectrumForLch(double L, double C, double hDegrees, int illumObs, double refl[31])
{
    const double h = hDegrees * M_PI / 180.0;
    const double lab[3] = {L, C * std::cos(h), C * std::sin(h)};
    return spectrumForLab(lab, illumObs, refl);
}

}  // namespace labspectra

#endif  // TESTS_HUECALC_LABSPECTRA_H
