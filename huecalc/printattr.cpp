// Print attributes read from densities: dot area and dot gain (Yule-Nielsen),
// print contrast, apparent trap, the density ratio of two colours and a colour
// brought to the strength of another (Kubelka-Munk).

#include "huecalc_density.h"
#include "huecalc_printattr.h"
#include "huecalc_tables.h"

#include <cmath>

using namespace huecalc;

namespace {

constexpr double kMaxDensityRatio = 1000.0;
constexpr double kUnlitAbsorption = 1000.0;  // K/S of a zero reflectance
constexpr double kLog10E = 0.4342945;

// The densities of several spectra for one status and response; fails for a
// missing spectrum or a status out of range before computing anything, and on
// the first density that cannot be computed.
bool Densities(const double* const spectra[], int count, const double* paper, int status, int response,
               double densities[])
{
    if (!IsValidStatus(status))
        return false;
    for (int k = 0; k < count; ++k) {
        if (!spectra[k])
            return false;
    }
    for (int k = 0; k < count; ++k) {
        if (!ReflToDensity(spectra[k], paper, status, response, &densities[k]))
            return false;
    }
    return true;
}

}  // namespace

int DensityToDotArea(double* out, double dSolid, double dTint, double n)
{
    if (!out || n == 0.0)
        return 0;
    const double denominator = 1.0 - std::pow(10.0, -dSolid / n);
    *out = denominator == 0.0 ? 100.0 : 100.0 * (1.0 - std::pow(10.0, -dTint / n)) / denominator;
    return 1;
}

int DensityFromDotArea(double* out, double dSolid, double dotArea, double n)
{
    if (!out || n == 0.0)
        return 0;
    const double a = dotArea / 100.0;
    *out = -kLog10E * n * std::log(a * std::pow(10.0, -dSolid / n) - a + 1.0);
    return 1;
}

int ReflToDotArea(const double solid[31], const double tint[31], const double* paper, int status, int response,
                  double* out, double n)
{
    const double* const spectra[] = {solid, tint};
    double d[2];
    if (!out || !Densities(spectra, 2, paper, status, response, d))
        return 0;
    return DensityToDotArea(out, d[0], d[1], n);
}

int ReflToDotGain(const double solid[31], const double tint[31], const double* paper, int status, int response,
                  int nominalPercent, double* out, double n)
{
    if (!out)
        return 0;
    double dotArea = 0.0;
    if (!ReflToDotArea(solid, tint, paper, status, response, &dotArea, n))
        return 0;
    *out = dotArea < nominalPercent ? 0.0 : dotArea - nominalPercent;
    return 1;
}

int DensityToPrintContrast(double* out, double dSolid, double dTint)
{
    if (!out || dSolid == 0.0)
        return 0;
    *out = 100.0 * (dSolid - dTint) / dSolid;
    return 1;
}

int ReflToPrintContrast(const double solid[31], const double tint[31], const double* paper, int status, int response,
                        double* out)
{
    const double* const spectra[] = {solid, tint};
    double d[2];
    if (!out || !Densities(spectra, 2, paper, status, response, d))
        return 0;
    return DensityToPrintContrast(out, d[0], d[1]);
}

int DensityToTrap(double* out, double dOverprint, double dA, double dB)
{
    if (!out || dA == 0.0)
        return 0;
    *out = 100.0 * (dOverprint - dB) / dA;
    return 1;
}

int ReflToTrap(const double inkA[31], const double inkB[31], const double overprint[31], const double* paper,
               int status, int response, double* out)
{
    const double* const spectra[] = {inkA, inkB, overprint};
    double d[3];
    if (!out || !Densities(spectra, 3, paper, status, response, d))
        return 0;
    return DensityToTrap(out, d[2], d[0], d[1]);
}

double DensityRatio(const double refl1[31], const double refl2[31], int status)
{
    if (!refl1 || !refl2 || !IsValidStatus(status))
        return 0.0;
    // Both colours are read through the dominant response of the first (a
    // wavelength for statuses 4 and 5), passed on as found.
    const int response = DetermineDensityResponse(refl1, status, nullptr);
    double d1 = 0.0, d2 = 0.0;
    ReflToDensity(refl1, nullptr, status, response, &d1);
    ReflToDensity(refl2, nullptr, status, response, &d2);
    const double ratio = 100.0 * d2 / d1;
    return ratio > kMaxDensityRatio ? kMaxDensityRatio : ratio;
}

int ColorAtEquivalentDensity(const double refl1[31], const double refl2[31], int status, double out[31])
{
    if (!refl1 || !refl2 || !out || !IsValidStatus(status))
        return 0;
    const double ratio = DensityRatio(refl1, refl2, status);
    // Without a positive strength (no density to compare, or a second colour
    // that reads lighter than white) the second colour stays as it is.
    const bool rescale = ratio > 0.0;
    for (int i = 0; i < kNumWavelengths; ++i) {
        const double percent = refl2[i];  // out may be refl2
        if (!rescale) {
            out[i] = percent;
            continue;
        }
        // Kubelka-Munk, single constant: K/S of the reflectance, scaled by the
        // strength, back to reflectance.
        const double r = percent / 100.0;
        const double k = r == 0.0 ? kUnlitAbsorption : (1.0 - r) * (1.0 - r) / (2.0 * r) * 100.0 / ratio;
        const double root = std::sqrt(k * k + 2.0 * k);
        // K/S has two reflectances, r and 1/r; a fluorescent value above 100 %
        // keeps to the branch above 1.
        out[i] = 100.0 * (r > 1.0 ? 1.0 + k + root : 1.0 + k - root);
    }
    return 1;
}
