// Paper indices (blue-weighted brightness, ASTM E313-98 whiteness), the
// metamerism sum of a colour pair, and the run-time placement and shape of the
// extra 7-point density responses of the extended-gamut statuses 6 and 7.

#include "huecalc_paper.h"
#include "huecalc_colordiff.h"
#include "huecalc_colorimetry.h"
#include "huecalc_density.h"
#include "huecalc_internal.h"
#include "huecalc_tables.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace huecalc {

namespace {

// Blue-weighted brightness: weights at 400, 410, ..., 520 nm (sum 99.999).
constexpr int kBrightnessBands = 13;
constexpr double kBrightnessWeights[kBrightnessBands] = {0.225,  1.49,   3.923, 7.451, 12.333, 17.591, 21.028,
                                                         18.665, 11.402, 4.569, 1.264, 0.062,  -0.004};

// White chromaticities of the whiteness formula (single precision), for
// illuminant/observer indices 2..7: C/2, C/10, D50/2, D50/10, D65/2, D65/10.
constexpr int kFirstWhitenessIllumObs = ILLUM_C_2;
constexpr int kLastWhitenessIllumObs = ILLUM_D65_10;
constexpr float kWhitenessWhite[][2] = {
    {0.3101f, 0.3161f}, {0.3104f, 0.3191f}, {0.3457f, 0.3585f},
    {0.3477f, 0.3595f}, {0.3127f, 0.329f},  {0.3138f, 0.331f},
};
constexpr double kWhitenessInvalid = -999.0;

// An extra response has 7 weights centred on its wavelength; the centre must
// keep them inside 400..700 nm.
constexpr int kExtraResponseWidth = 7;
constexpr int kExtraResponseHalf = kExtraResponseWidth / 2;
constexpr double kFirstCentreNm = HUECALC_FIRST_NM + HUECALC_STEP_NM * kExtraResponseHalf;  // 430
constexpr double kLastCentreNm =
    HUECALC_FIRST_NM + HUECALC_STEP_NM * (kNumWavelengths - 1 - kExtraResponseHalf);  // 670
constexpr double kResponseSum = 100000.0;
// Scaled weights stay far inside the 64-bit range.
constexpr double kLargestScaledWeight = 1e15;

constexpr int kHiFiResponses[3] = {DENSITY_RESPONSE_HIFI_1, DENSITY_RESPONSE_HIFI_2, DENSITY_RESPONSE_HIFI_3};
constexpr int kSenaraResponses[2] = {DENSITY_RESPONSE_SENARA_1, DENSITY_RESPONSE_SENARA_2};

bool IsValidCentreNm(double nm)
{
    return nm >= kFirstCentreNm && nm <= kLastCentreNm;  // false for not-a-number
}

int CentreIndex(double nm)
{
    return static_cast<int>((nm - HUECALC_FIRST_NM) / HUECALC_STEP_NM);  // truncated toward zero
}

// Weights that SetDensityResponseWeights can scale to a row of integers: all
// finite, and either summing to zero or scaling to a representable row.
bool AreUsableWeights(const double* w)
{
    if (!w)
        return true;
    double sum = 0.0;
    for (int k = 0; k < kExtraResponseWidth; ++k) {
        if (!std::isfinite(w[k]))
            return false;
        sum += w[k];
    }
    if (!std::isfinite(sum))
        return false;
    if (sum == 0.0)
        return true;
    const double scale = kResponseSum / sum;
    for (int k = 0; k < kExtraResponseWidth; ++k) {
        if (!(std::fabs(w[k] * scale) < kLargestScaledWeight))
            return false;
    }
    return true;
}

// Moves the extra responses of a status to new centres and rewrites those
// whose weights are given. A centre outside 430..670 nm would put weights
// outside the row: the call is then refused and nothing changes.
template <int N>
int SetExtraResponses(int status, const int (&responses)[N], int (&centres)[N], const double centreNm[N],
                      const double* const (&weights)[N])
{
    if (!centreNm)
        return 0;
    for (int k = 0; k < N; ++k) {
        if (!IsValidCentreNm(centreNm[k]) || !AreUsableWeights(weights[k]))
            return 0;
    }
    for (int k = 0; k < N; ++k)
        centres[k] = CentreIndex(centreNm[k]);
    for (int k = 0; k < N; ++k) {
        if (weights[k])
            SetDensityResponseWeights(status, responses[k], kExtraResponseWidth, centres[k] - kExtraResponseHalf,
                                      weights[k]);
    }
    return 1;
}

// The centre wavelengths and the 7 weights of each extra response relative to
// its centre weight; every output is optional.
template <int N>
int GetExtraResponses(int status, const int (&responses)[N], const int (&centres)[N], double* centreNm,
                      double* const (&weights)[N])
{
    for (int k = 0; k < N; ++k) {
        if (centreNm)
            centreNm[k] = HUECALC_FIRST_NM + HUECALC_STEP_NM * centres[k];
        if (!weights[k])
            continue;
        const std::int64_t* row = den_weight[status][responses[k]];
        const int start = centres[k] - kExtraResponseHalf;
        const double centreWeight = static_cast<double>(row[centres[k]]);
        for (int j = 0; j < kExtraResponseWidth; ++j)
            weights[k][j] = static_cast<double>(row[start + j]) / centreWeight;
    }
    return 1;
}

}  // namespace

std::int64_t RoundToLong(double x)
{
    constexpr double kLimit = 9.2e18;  // just inside the 64-bit range
    if (!(x > -kLimit && x < kLimit))
        return x > 0.0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    std::int64_t n = static_cast<std::int64_t>(x);
    const double fraction = x - static_cast<double>(n);
    if (fraction >= 0.5)
        ++n;
    else if (fraction <= -0.5)
        --n;
    return n;
}

void SetDensityResponseWeights(int status, int response, int n, int startIndex, const double w[])
{
    if (!w || !IsValidStatus(status) || !IsValidResponse(response) || n <= 0 || startIndex < 0 ||
        startIndex + n > kNumWavelengths)
        return;
    std::int64_t* row = den_weight[status][response];
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
        sum += w[k];
    for (int i = 0; i < kNumWavelengths; ++i)
        row[i] = 0;
    if (sum == 0.0)
        return;
    const double scale = kResponseSum / sum;
    std::int64_t total = 0;
    for (int k = 0; k < n; ++k) {
        row[startIndex + k] = RoundToLong(w[k] * scale);
        total += row[startIndex + k];
    }
    // The rounding remainder lands on the centre, so the row sums to 100000.
    row[startIndex + n / 2] += static_cast<std::int64_t>(kResponseSum) - total;
}

}  // namespace huecalc

using namespace huecalc;

int ReflToBrightness(const double refl[31], double* out)
{
    if (!refl || !out)
        return 0;
    double sum = 0.0;
    for (int i = 0; i < kBrightnessBands; ++i)
        sum += refl[i] * kBrightnessWeights[i];
    *out = sum / 100.0;
    return 1;
}

int Metamerism(const double stdRefl[31], const double sampleRefl[31], int illumObs1, int illumObs2, double* out)
{
    if (!stdRefl || !sampleRefl || !out || !IsValidIllumObs(illumObs1) || !IsValidIllumObs(illumObs2))
        return 0;
    double std1[3], sample1[3], std2[3], sample2[3];
    if (!ReflToCIELAB(stdRefl, illumObs1, std1) || !ReflToCIELAB(sampleRefl, illumObs1, sample1) ||
        !ReflToCIELAB(stdRefl, illumObs2, std2) || !ReflToCIELAB(sampleRefl, illumObs2, sample2))
        return 0;
    double dE1 = 0.0;
    double dE2 = 0.0;
    LabToDElab(std1, sample1, &dE1);
    LabToDElab(std2, sample2, &dE2);
    *out = dE1 + dE2;
    return 1;
}

int CIEYxyToWhiteE313_98(const double yxy[3], int illumObs, double* out)
{
    if (!yxy || !out)
        return 0;
    if (illumObs < kFirstWhitenessIllumObs || illumObs > kLastWhitenessIllumObs) {
        *out = kWhitenessInvalid;
        return 0;
    }
    const float* white = kWhitenessWhite[illumObs - kFirstWhitenessIllumObs];
    const double Y = yxy[0];
    const double x = yxy[1];
    const double y = yxy[2];
    const double w = Y + 800.0 * (white[0] - x) + 1700.0 * (white[1] - y);
    if (w > 40.0 && w < 5.0 * Y - 280.0) {
        *out = w;
        return 1;
    }
    *out = kWhitenessInvalid;
    return 0;
}

int ReflToWhiteE313_98(const double refl[31], int illumObs, double* out)
{
    if (!refl || !out || !IsValidIllumObs(illumObs))
        return 0;
    double yxy[3];
    if (!ReflToCIEYxy(refl, illumObs, yxy))
        return 0;
    return CIEYxyToWhiteE313_98(yxy, illumObs, out);
}

int SetHiFiConstants(const double centreNm[3], const double* weights4, const double* weights5,
                     const double* weights6)
{
    const double* const weights[3] = {weights4, weights5, weights6};
    return SetExtraResponses(DENSITY_STATUS_HIFI, kHiFiResponses, g_hiFi.centres, centreNm, weights);
}

int GetHiFiConstants(double* centreNm, double* weights4, double* weights5, double* weights6)
{
    double* const weights[3] = {weights4, weights5, weights6};
    return GetExtraResponses(DENSITY_STATUS_HIFI, kHiFiResponses, g_hiFi.centres, centreNm, weights);
}

int SetSenaraConstants(const double centreNm[2], const double* weights7, const double* weights8)
{
    const double* const weights[2] = {weights7, weights8};
    return SetExtraResponses(DENSITY_STATUS_SENARA, kSenaraResponses, g_senara.centres, centreNm, weights);
}

int GetSenaraConstants(double* centreNm, double* weights7, double* weights8)
{
    double* const weights[2] = {weights7, weights8};
    return GetExtraResponses(DENSITY_STATUS_SENARA, kSenaraResponses, g_senara.centres, centreNm, weights);
}
