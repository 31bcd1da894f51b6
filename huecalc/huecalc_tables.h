#ifndef HUECALC_TABLES_H
#define HUECALC_TABLES_H

// Constant tables and the process-wide settable constant blocks of the
// library. Internal: not part of the public interface (den_weight, the one
// exported table, is declared in huecalc_density.h).

#include "huecalc_types.h"

#include <cstdint>

namespace huecalc {

constexpr int kNumWavelengths = HUECALC_NUM_WAVELENGTHS;
constexpr int kNumIllumObs = HUECALC_NUM_ILLUM_OBS;
constexpr int kNumStatuses = HUECALC_NUM_STATUSES;
constexpr int kNumResponses = HUECALC_NUM_RESPONSES;

inline bool IsValidIllumObs(int illumObs) { return illumObs >= 0 && illumObs < kNumIllumObs; }
inline bool IsValidStatus(int status) { return status >= 0 && status < kNumStatuses; }
inline bool IsValidResponse(int response) { return response >= 0 && response < kNumResponses; }

// Tristimulus weights of one illuminant/observer: [X, Y, Z][400..700 nm],
// 1000 times the weighting factors.
using TristimulusRows = std::int32_t[3][kNumWavelengths];

// Rows by illuminant/observer index 0..19.
extern const TristimulusRows* const kTristimulusWeights[kNumIllumObs];

// Rows computed from the CIE data (tools/tristimulus_weights.py):
// [A, C, D65, F2, F7, F11, D75, D55][2 deg, 10 deg].
extern const std::int32_t kTristimulusGenerated[8][2][3][kNumWavelengths];

// The weight of one wavelength. The X weight at 610 nm of F12 (indices 14
// and 15) is stored as its 16-bit two's complement, 65536 less than its
// value; a stored X weight of those rows below -1000 is read raised by 65536.
// The genuinely negative weights are all above -1000.
inline double TristimulusWeight(int illumObs, int axis, int i)
{
    std::int32_t w = (*kTristimulusWeights[illumObs])[axis][i];
    if (axis == 0 && (illumObs == ILLUM_F12_2 || illumObs == ILLUM_F12_10) && w < -1000)
        w += 65536;
    return static_cast<double>(w);
}

// White points Xn, Yn, Zn (Y = 100 scale), stored as delivered.
extern const double kWhitePoints[kNumIllumObs][3];

// Hunter Lab coefficients Ka, Kb.
extern const double kHunterCoefficients[kNumIllumObs][2];

// Per status: element 0 the number of responses, then the responses.
extern const std::int32_t kStatusResponses[kNumStatuses][10];

// Settable constant blocks. Process-wide and unsynchronised: a setter must
// not run while another thread computes.
struct HiFiConstants {
    int centres[3];  // wavelength indices of responses 4, 5, 6 of status 6
};
struct SenaraConstants {
    int centres[2];  // wavelength indices of responses 7, 8 of status 7
};
struct SpectralXConstants {
    double tolerance;  // percent reflectance
    double second;     // stored and returned only
    double kernel[5];  // far, near, centre, near, far
    int kernelLength;  // always 5
};
struct AChromaticConstants {
    double L1, L2, C1, C2;
    double slope;
    double intercept;
};

extern HiFiConstants g_hiFi;
extern SenaraConstants g_senara;
extern SpectralXConstants g_spectralX;
extern AChromaticConstants g_achromatic;

}  // namespace huecalc

#endif  // HUECALC_TABLES_H
