#ifndef HUECALC_INTERNAL_H
#define HUECALC_INTERNAL_H

// Helpers shared by several computation families; not exported.

#include "huecalc_types.h"

#include <cstdint>

namespace huecalc {

// exp(0.3333333333 * ln x).
double CubeRoot(double x);
// Half away from zero, 32-bit.
int RoundToInt(double x);
// Integer part of x * 1e6 + 0.5, divided by 1e6.
double RoundToMillionths(double x);
// Half away from zero to hundredths.
double RoundToHundredths(double x);
// Half away from zero, 64-bit.
std::int64_t RoundToLong(double x);

// Rewrites one extra response of den_weight from n relative weights starting at
// startIndex, scaled to sum to 100000.
void SetDensityResponseWeights(int status, int response, int n, int startIndex, const double w[]);

// Spectral-X kernel helpers.
double CalculateWeightedRefl(const double refl[31], int index);
double CalculateSpectralXDensityAtIndex(const double refl[31], int index);

}  // namespace huecalc

#endif  // HUECALC_INTERNAL_H
