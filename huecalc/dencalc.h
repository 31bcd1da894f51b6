#ifndef HUECALC_DENCALC_H
#define HUECALC_DENCALC_H

// Internal helpers of the density computations, shared by the status,
// spectral and print-attribute units. Not exported.

#include "huecalc_density.h"
#include "huecalc_tables.h"

#include <cmath>
#include <cstdint>

namespace huecalc {

// Smallest reflectance fraction a density is taken of: the largest density any
// function of the library reports is 5.
constexpr double kMinDensityFraction = 1e-5;
constexpr double kMaxDensity = 5.0;

// Optical density of a reflectance fraction (1 = perfect white), floored at
// kMinDensityFraction. Not-a-number stays not-a-number.
inline double DensityOfFraction(double fraction)
{
    // 0 - log10: a white reads +0, not -0.
    return 0.0 - std::log10(fraction < kMinDensityFraction ? kMinDensityFraction : fraction);
}

// Sum of refl[i] * den_weight[status][response][i]; the caller has checked
// status and response. A perfect white (31 x 100 %) gives about 1e7.
inline double WeightedDensitySum(const double refl[31], int status, int response)
{
    const std::int64_t* w = den_weight[status][response];
    double sum = 0.0;
    for (int i = 0; i < kNumWavelengths; ++i)
        sum += refl[i] * static_cast<double>(w[i]);
    return sum;
}

inline bool IsValidWavelengthIndex(int index) { return index >= 0 && index < kNumWavelengths; }

}  // namespace huecalc

#endif  // HUECALC_DENCALC_H
