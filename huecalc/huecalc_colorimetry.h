#ifndef HUECALC_COLORIMETRY_H
#define HUECALC_COLORIMETRY_H

// CIE colorimetry of reflectance spectra: tristimulus values for one of the 20
// illuminant/observer combinations and the colour coordinates derived from
// them. XYZ is on the scale Y = 100 for the perfect white.

#include "huecalc_types.h"

HUECALC_C_API int ReflToXYZ(const double refl[31], int illumObs, double xyz[3]);
// The contribution of each wavelength to X, Y and Z.
HUECALC_C_API int ReflToXYZs(const double refl[31], int illumObs, double x[31], double y[31], double z[31]);

HUECALC_C_API int XYZToCIELab(const double xyz[3], int illumObs, double lab[3]);
HUECALC_C_API int ReflToCIELAB(const double refl[31], int illumObs, double lab[3]);
// L*C*h from a*, b* rounded to hundredths.
HUECALC_C_API int XYZToCIELCH(const double xyz[3], int illumObs, double lch[3]);
HUECALC_C_API int ReflToCIELCH(const double refl[31], int illumObs, double lch[3]);
HUECALC_C_API int XYZToCIELUV(const double xyz[3], int illumObs, double luv[3]);
HUECALC_C_API int ReflToCIELUV(const double refl[31], int illumObs, double luv[3]);
// Output order Y, x, y. Zero tristimulus sum: writes 0, 0, 0 and returns 0.
HUECALC_C_API int XYZToCIEYxy(const double xyz[3], int illumObs, double yxy[3]);
HUECALC_C_API int ReflToCIEYxy(const double refl[31], int illumObs, double yxy[3]);
HUECALC_C_API int XYZToxyz(const double xyz[3], double* x, double* y, double* z);
HUECALC_C_API int ReflToHunterLAB(const double refl[31], int illumObs, double hunterLab[3]);

// L*C*h of an L*a*b* record; with roundAb set, a* and b* are first rounded to
// hundredths. The input record is not changed.
HUECALC_API int CIELabToCIELCh(CIELABCOORD* lab, CIELCHCOORD* lch, bool roundAb);
HUECALC_C_API int CIELabToCIELChEx(const double lab[3], double lch[3], int roundAb);
HUECALC_C_API int CIELabToCIELCH(const double lab[3], double lch[3]);  // always rounds
HUECALC_C_API int CIELChToCIELab(const double lch[3], double lab[3]);

HUECALC_C_API int LabToXYZ(const double lab[3], int illumObs, double xyz[3]);
// Packed display colour R + 256 * G + 65536 * B.
HUECALC_C_API int XYZtoRGB(const double xyz[3], unsigned int* rgb);
HUECALC_C_API int ReflToRGB(const double refl[31], int illumObs, unsigned int* rgb);

// L*, a*, b*, C*, h in single precision (C*, h from a*, b* rounded to hundredths).
HUECALC_API int CalcLabch(const double refl[31], ILLUM_OBS illumObs, float out[5]);

HUECALC_C_API int GetNumIlluminantObservers(void);  // 20

#endif  // HUECALC_COLORIMETRY_H
