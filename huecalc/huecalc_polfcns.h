/*
 * Mirrors the density, hue, dot area, contrast and trap calls for polarised measurements. Every
 * spectrum travels with its own four-value target, the optional paper included, while one
 * POLWEIGHTSTRUCT serves all spectra of a call. Spectrum and target are both pointers to double,
 * so the compiler accepts them in swapped places, and a target read as a spectrum would run past
 * its four values.
 */
#ifndef HUECALC_POLFCNS_H
#define HUECALC_POLFCNS_H

// Density functions for measurements through a polarisation filter: each
// spectrum is first scaled (darkened only) to its four polarised targets.

#include "huecalc_types.h"

// Works for one response named by the caller; PolReflAutoAdjust has no such parameter.
HUECALC_C_API int PolReflAdjust(const double refl[31], int response, const double target[4], double out[31],
                                const POLWEIGHTSTRUCT* w);
HUECALC_C_API int PolReflAutoAdjust(const double refl[31], const double target[4], double out[31],
                                    const POLWEIGHTSTRUCT* w);
// The response, 0 on failure.
HUECALC_C_API int PolDetermineDensityResponse(const double refl[31], const double target[4], int status,
                                              const double* paper, const double* paperTarget,
                                              const POLWEIGHTSTRUCT* w);
// Status and response come after the weights here, whereas ReflToDensity has them straight after
// the paper.
HUECALC_C_API int PolReflToDensity(const double refl[31], const double target[4], const double* paper,
                                   const double* paperTarget, const POLWEIGHTSTRUCT* w, int status, int response,
                                   double* out);
HUECALC_C_API int PolReflToDensities(const double refl[31], const double target[4], const double* paper,
                                     const double* paperTarget, const POLWEIGHTSTRUCT* w, int status,
                                     DENSITYSTRUCT* out);
// Both outputs are pointers to double, with grayness first; swapping them still compiles.
HUECALC_C_API int PolReflToHueGray(const double refl[31], const double target[4], const double* paper,
                                   const double* paperTarget, const POLWEIGHTSTRUCT* w, int status, double* grayness,
                                   double* hueError);
HUECALC_C_API int PolReflToDotArea(const double solid[31], const double solidTarget[4], const double tint[31],
                                   const double tintTarget[4], const double* paper, const double* paperTarget,
                                   const POLWEIGHTSTRUCT* w, int status, int response, double* out, double n);
// The nominal percentage is a whole number and sits between two other parameters, response and
// out, as in ReflToDotGain.
HUECALC_C_API int PolReflToDotGain(const double solid[31], const double solidTarget[4], const double tint[31],
                                   const double tintTarget[4], const double* paper, const double* paperTarget,
                                   const POLWEIGHTSTRUCT* w, int status, int response, int nominalPercent, double* out,
                                   double n);
HUECALC_C_API int PolReflToPrintContrast(const double solid[31], const double solidTarget[4], const double tint[31],
                                         const double tintTarget[4], const double* paper, const double* paperTarget,
                                         const POLWEIGHTSTRUCT* w, int status, int response, double* out);
// The order is first ink, second ink, overprint, each followed directly by its target, with one
// paper and one weight set for all three.
HUECALC_C_API int PolReflToTrap(const double inkA[31], const double inkATarget[4], const double inkB[31],
                                const double inkBTarget[4], const double overprint[31],
                                const double overprintTarget[4], const double* paper, const double* paperTarget,
                                const POLWEIGHTSTRUCT* w, int status, int response, double* out);

#endif  // HUECALC_POLFCNS_H
