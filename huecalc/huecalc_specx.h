#ifndef HUECALC_SPECX_H
#define HUECALC_SPECX_H

// Densities at single wavelengths (spectral, spectral-X), the choice of a
// sample's absorption band, and the achromatic test.

#include "huecalc_types.h"

HUECALC_API double CalculateSpectralDensity(double reflectance);
HUECALC_API double CalculateSpecialDensity(const double refl[31], int centreIndex, const double weights[], int n);
HUECALC_C_API int CalculateSpectralXDensity(const double refl[31], const double* paper, int index, double* density,
                                            int* chosenIndex);
// peaks: room for HUECALC_MAX_DENSITY_PEAKS + 1 records.
HUECALC_C_API int FindMaxDensityPoints(const double refl[31], DENSITYPEAK peaks[], int* count);
// The position in peaks of the chosen peak; 0 also when an argument is invalid
// (a count outside 1..HUECALC_MAX_DENSITY_PEAKS, a peak index outside 2..28).
HUECALC_C_API int ChooseBPWavelen(const double refl[31], const DENSITYPEAK peaks[], int count);
HUECALC_C_API int SetSpectralXConstants(const double* tolerance, const double* second, const double* centreWeight,
                                        const double* nearWeight, const double* farWeight);
HUECALC_C_API int GetSpectralXConstants(double* tolerance, double* second, double* centreWeight, double* nearWeight,
                                        double* farWeight);
HUECALC_API int AdjustForPaperRefls(const double refl[31], const double paper[31], double out[31]);
HUECALC_API int FindDensityMax(DENSITYSTRUCT* d, double& max, int& response, int includeVisual);
HUECALC_API int FindDensityMin(DENSITYSTRUCT* d, double& min, int& response, int includeVisual);
HUECALC_C_API int IsChromatic(const double refl[31], int illumObs);
HUECALC_C_API int IsChromaticLCH(const double lch[3]);
HUECALC_C_API int SetAChromaticConstants(const double* L1, const double* L2, const double* C1, const double* C2);
HUECALC_C_API int GetAChromaticConstants(double* L1, double* L2, double* C1, double* C2);
HUECALC_C_API int ReflToHueGray(const double refl[31], const double* paper, int status, double* grayness,
                                double* hueError);
HUECALC_C_API int DensityToHueGray(double* grayness, double* hueError, double d1, double d2, double d3);

#endif  // HUECALC_SPECX_H
