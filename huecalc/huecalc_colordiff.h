#ifndef HUECALC_COLORDIFF_H
#define HUECALC_COLORDIFF_H

// Colour differences between L*a*b* values, the DIN 6172 metamerism index of
// a pair of spectra and a verbal sample-versus-standard description.

#include "huecalc_types.h"
#include "CIEDE2000.h"

#include <cwchar>

HUECALC_C_API int LabToDElab(const double lab1[3], const double lab2[3], double* out);
// CIE94; the second value is the reference.
HUECALC_C_API int LabToDE94(const double lab1[3], const double labRef[3], double* out, double kL, double kC);
HUECALC_C_API int CIELChToDE94(const double lch1[3], const double lchRef[3], double* out, double kL, double kC);
// CMC(l:c); the second value is the standard. Writes 999 or -999 on failure.
HUECALC_C_API int LabToDEcmc(const double lab1[3], const double labStd[3], double* out, double l, double c);
HUECALC_C_API int LabToDE2000(const double lab1[3], const double lab2[3], double* out, double kL, double kC);
HUECALC_C_API int LabToDE2000Ex(const double lab1[3], const double lab2[3], double* out, double kL, double kC,
                                double kH);
// Signed metric hue difference, second minus first.
HUECALC_C_API int LabToDH(const double lab1[3], const double lab2[3], double* out);
HUECALC_C_API int ReflToDIN6172(const double refl1[31], const double refl2[31], int illumObsRef, int illumObsTest,
                                double* out);
// Text buffers of at least HUECALC_VERBAL_TEXT_LENGTH wide characters.
HUECALC_C_API int VerbalColorDifference(const double stdRefl[31], const double sampleRefl[31], int illumObs, int mode,
                                        wchar_t* lightness, wchar_t* text2, wchar_t* text3);

#endif  // HUECALC_COLORDIFF_H
