/*
 * Groups measures of paper quality with the setters and getters of the extra density responses.
 * The setters change state shared by the whole process, so later density results for statuses 6
 * and 7 depend on them.
 */
#ifndef HUECALC_PAPER_H
#define HUECALC_PAPER_H

// Paper indices and the process constants of the extended-gamut statuses.

#include "huecalc_types.h"

HUECALC_C_API int ReflToBrightness(const double refl[31], double* out);
HUECALC_C_API int Metamerism(const double stdRefl[31], const double sampleRefl[31], int illumObs1, int illumObs2,
                             double* out);
HUECALC_C_API int ReflToWhiteE313_98(const double refl[31], int illumObs, double* out);
HUECALC_C_API int CIEYxyToWhiteE313_98(const double yxy[3], int illumObs, double* out);
// Serves status 6, whose extra responses are 4, 5 and 6; centres are given in nm.
HUECALC_C_API int SetHiFiConstants(const double centreNm[3], const double* weights4, const double* weights5,
                                   const double* weights6);
HUECALC_C_API int GetHiFiConstants(double* centreNm, double* weights4, double* weights5, double* weights6);
// Serves status 7, whose extra responses are 7 and 8.
HUECALC_C_API int SetSenaraConstants(const double centreNm[2], const double* weights7, const double* weights8);
HUECALC_C_API int GetSenaraConstants(double* centreNm, double* weights7, double* weights8);

#endif  // HUECALC_PAPER_H
