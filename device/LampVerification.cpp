/*
 * Cuts a flat series into spectra, converts each to L*a*b* through a replaceable function and
 * compares it with the first, stopping at the first spectrum that fails.
 */
#include "LampVerification.h"

#include "LampCompensation.h"
#include "Utilities.h"
#include <huecalc_colorimetry.h>

#include <array>

bool LampVerification::cielab(const double* spectrum, double* lab)
{
    return ReflToCIELAB(spectrum, D50TenDegrees, lab) == 1;
}

bool LampVerification::verify(const QVector<float>& series, double& failure, const LabOf& labOf)
{
    constexpr int n = LampCompensation::SpectrumLength;
    // 62 values make two spectra and pass; 31 leave nothing to compare, and 70 are not whole
    // spectra.
    if (series.size() % n != 0 || series.size() < 2 * n)
        return false;
    const int blocks = series.size() / n;
    std::array<double, 3> reference{};
    for (int b = 0; b < blocks; ++b) {
        std::array<double, n> spectrum{};
        for (int w = 0; w < n; ++w)
            spectrum[w] = series.at(b * n + w);
        std::array<double, 3> lab{};
        if (!labOf(spectrum.data(), lab.data()))
            return false;
        if (b == 0) {
            reference = lab;
            continue;
        }
        const double dE = Utilities::dELab(reference.data(), lab.data());
        // Written as a negation so that a NaN difference fails too.
        if (!(dE < Limit)) {
            failure = dE;
            return false;
        }
    }
    return true;
}
