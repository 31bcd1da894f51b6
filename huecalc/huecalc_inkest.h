/*
 * Predicts printed ink colour along two parallel routes: one takes and returns 31-point
 * reflectance spectra, the other takes and returns L*a*b* triples for callers that hold no
 * spectrum. Inputs are const and each result goes to an array or value the caller supplies. The
 * compiler does not enforce the array sizes in these parameter lists, so a shorter buffer still
 * compiles and the caller must provide the full length.
 */
#ifndef HUECALC_INKEST_H
#define HUECALC_INKEST_H

// Ink combination and reflectance estimation for print planning.

#include "huecalc_types.h"

HUECALC_API double Saunderson(double reflectance, double k1, double k2);
// Takes the constants in the same order as Saunderson; a round trip needs the same pair in both
// calls.
HUECALC_API double UnSaunderson(double corrected, double k1, double k2);
HUECALC_API int EstimateReflsForThickness(const double ink[31], double thickness, const double paper[31],
                                          double out[31]);
HUECALC_API int EstimateReflsForTintColorForBestVisualColor(const double ink[31], int percent, const double paper[31],
                                                            double out[31]);
HUECALC_C_API int EstimateReflsForTintColor(const double ink[31], int percent, const double paper[31], double out[31]);
HUECALC_C_API int CombineInkColors(const double ink1[31], const double ink2[31], double out[31]);
HUECALC_C_API int Combine3InkColors(const double ink1[31], const double ink2[31], const double ink3[31],
                                    double out[31]);
HUECALC_C_API int CombineInkColorsEx(const double lab1[3], const double lab2[3], double out[3]);
HUECALC_C_API int Combine3InkColorsEx(const double lab1[3], const double lab2[3], const double lab3[3],
                                      double out[3]);
HUECALC_C_API int CalculateTintColor(const double ink[31], const double paper[31], int percent, int illumObs,
                                     unsigned int* rgb);
// The inks form one unbroken block of count rows of 31 doubles, so the third ink starts at double
// 62; percents runs parallel to it.
HUECALC_C_API int EstimateRefls(int count, const double inks[][31], const int percents[], const double paper[31],
                                double out[31]);
HUECALC_C_API int EstimateReflsForBestVisualColor(int count, const double inks[][31], const int percents[],
                                                  const double paper[31], double out[31]);
// Takes the inks as separate pointers, for spectra that do not lie in one block, while the
// percentages still share one array.
HUECALC_C_API int EstimateReflsEx(int count, const double* ink1, const double* ink2, const double* ink3,
                                  const int percents[], const double paper[31], double out[31]);
HUECALC_C_API int EstimateReflsExForBestVisualColor(int count, const double* ink1, const double* ink2,
                                                    const double* ink3, const int percents[], const double paper[31],
                                                    double out[31]);
HUECALC_C_API int EstimateTintColor(const double inkLab[3], int percent, const double paperLab[3], double out[3]);
HUECALC_C_API int EstimateColor(int count, const double inkLabs[][3], const int percents[], const double paperLab[3],
                                double out[3]);
HUECALC_C_API int ReflToABErrorWeights(const double reference[31], const double sample[31], int illumObs,
                                       double* aWeights, double* bWeights);

#endif  // HUECALC_INKEST_H
