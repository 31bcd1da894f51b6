/*
 * Offers most print attributes at two levels: from densities already at hand, or from spectra plus
 * a status and response that select the density. The density forms take the output pointer first,
 * the spectral forms take it after the inputs.
 */
#ifndef HUECALC_PRINTATTR_H
#define HUECALC_PRINTATTR_H

// Print attributes: dot area and gain, print contrast, trap, density ratio.

#include "huecalc_types.h"

HUECALC_C_API int DensityToDotArea(double* out, double dSolid, double dTint, double n);
// Takes a dot area where DensityToDotArea takes the tint density; going there and back needs the
// same dSolid and n.
HUECALC_C_API int DensityFromDotArea(double* out, double dSolid, double dotArea, double n);
HUECALC_C_API int ReflToDotArea(const double solid[31], const double tint[31], const double* paper, int status,
                                int response, double* out, double n);
HUECALC_C_API int ReflToDotGain(const double solid[31], const double tint[31], const double* paper, int status,
                                int response, int nominalPercent, double* out, double n);
HUECALC_C_API int DensityToPrintContrast(double* out, double dSolid, double dTint);
HUECALC_C_API int ReflToPrintContrast(const double solid[31], const double tint[31], const double* paper, int status,
                                      int response, double* out);
// The overprint density comes first here but the overprint spectrum comes last in ReflToTrap, and
// swapped doubles compile unnoticed.
HUECALC_C_API int DensityToTrap(double* out, double dOverprint, double dA, double dB);
HUECALC_C_API int ReflToTrap(const double inkA[31], const double inkB[31], const double overprint[31],
                             const double* paper, int status, int response, double* out);
// Strength of the second colour relative to the first, in percent.
HUECALC_API double DensityRatio(const double refl1[31], const double refl2[31], int status);
HUECALC_C_API int ColorAtEquivalentDensity(const double refl1[31], const double refl2[31], int status,
                                           double out[31]);

#endif  // HUECALC_PRINTATTR_H
