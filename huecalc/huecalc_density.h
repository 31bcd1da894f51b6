#ifndef HUECALC_DENSITY_H
#define HUECALC_DENSITY_H

// Densitometry by status and response. Densities are base-10 optical
// densities; with a paper reflectance they are paper-relative.

#include "huecalc_types.h"

// Density weights [status 0..9][response 0..8][wavelength 0..30]; a used
// response sums to about 100000. The extra responses of statuses 6 and 7 can
// be rewritten with SetHiFiConstants and SetSenaraConstants.
extern "C" HUECALC_API std::int64_t den_weight[HUECALC_NUM_STATUSES][HUECALC_NUM_RESPONSES][HUECALC_NUM_WAVELENGTHS];

// Response-weighted reflectance in percent.
HUECALC_C_API int ReflToReflDensity(const double refl[31], int status, int response, double* out);
HUECALC_C_API int ReflToDensity(const double refl[31], const double* paper, int status, int response, double* out);
HUECALC_C_API int ReflToDensities(const double refl[31], const double* paper, int status, DENSITYSTRUCT* out);
HUECALC_C_API int ReflToDensitiesNoPaper(const double refl[31], int status, DENSITYSTRUCT* out);
// Corrected densities of statuses 8 and 9.
HUECALC_C_API int CalculateCCRDensities(const double refl[31], const double* paper, int status, DENSITYSTRUCT* out);
// Dominant response: status 4 a wavelength in nm, status 5 a wavelength index,
// otherwise a response 0..8; 0 for a neutral sample, 9 when undetermined.
HUECALC_C_API int DetermineDensityResponse(const double refl[31], int status, const double* paper);
HUECALC_C_API int GetNumStatuses(void);   // 10
HUECALC_C_API int GetNumResponses(void);  // 9
HUECALC_C_API int GetNumStatusResponses(int status);
HUECALC_C_API int GetNormalizedDensityWeights(int status, int response, double out[31], double* firstNm,
                                              double* peakNm, double* lastNm);
HUECALC_C_API int DensitytoIntegratedRefl(int status, int response, double* out, double density);
HUECALC_C_API int ReflToPolIntercept(const double refl[31], double* out, double densityC, double densityM,
                                     double densityY);

#endif  // HUECALC_DENSITY_H
