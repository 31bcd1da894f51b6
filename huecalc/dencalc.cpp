// Densitometry by status and response: weighted reflectances and densities of
// the filter statuses, the corrected densities of statuses 8 and 9, and the
// dominant response of a sample.

#include "dencalc.h"
#include "huecalc_colorimetry.h"
#include "huecalc_density.h"
#include "huecalc_specx.h"
#include "huecalc_tables.h"

#include <cmath>
#include <cstdint>

namespace huecalc {

namespace {

// Constants given in single precision are used widened to double.
constexpr double kReflDensityScale = static_cast<double>(1e-5f);
constexpr double kMinReflDensity = static_cast<double>(0.0009999999f);
constexpr double kDensityScale = 1e-7;  // weights sum to 1e5, reflectance in percent

// Status 4: a wavelength in nm selects the element (nm - 400) / 10, truncated
// toward zero, so 391..409 nm all select 400 nm.
constexpr int kFirstSpectralNm = HUECALC_FIRST_NM - HUECALC_STEP_NM + 1;                                  // 391
constexpr int kLastSpectralNm = HUECALC_FIRST_NM + HUECALC_STEP_NM * (kNumWavelengths - 1) + HUECALC_STEP_NM - 1;  // 709

// Statuses 8 and 9: reflectance of density 0.1, below which the densities are
// corrected.
constexpr double kCorrectionThreshold = 0.794328234;

constexpr int kStatusCCR8 = 8;
constexpr int kStatusCCR9 = 9;

// The hue error above which status 6 reads a sample through its third extra
// response and status 7 through its first.
constexpr double kHiFiHueErrorLimit = 39.5;
constexpr double kSenaraHueErrorLimit = 30.0;

// Status 5 and 9 take a wavelength index as their response.
bool IsSpectralResponse(int status)
{
    return status == DENSITY_STATUS_SPECTRAL_X || status == kStatusCCR9;
}

// Density of one response of a filter status (0..3, 6, 7, 8) from the weights.
double FilterDensity(const double refl[31], int status, int response)
{
    return DensityOfFraction(WeightedDensitySum(refl, status, response) * kDensityScale);
}

double WeightedReflectance(const double refl[31], int status, int response)
{
    const double r = WeightedDensitySum(refl, status, response) * kReflDensityScale;
    return r < kMinReflDensity ? kMinReflDensity : r;
}

// Corrected densities of status 8 or 9 without paper; values 4..8 are 0.
void CorrectedDensities(const double refl[31], int status, double d[HUECALC_NUM_RESPONSES])
{
    const double r1 = WeightedReflectance(refl, status, DENSITY_RESPONSE_CYAN) / 100.0;
    const double r2 = WeightedReflectance(refl, status, DENSITY_RESPONSE_MAGENTA) / 100.0;
    const double r3 = WeightedReflectance(refl, status, DENSITY_RESPONSE_YELLOW) / 100.0;

    double k1, k2, k3;
    if (status == kStatusCCR8) {
        k1 = static_cast<double>(0.8368225f) + 0.1 * std::pow(r1 / r2, 0.33333333)
             + static_cast<double>(0.06171608f) * std::pow(r2 / r1, 0.33333333);
        k2 = static_cast<double>(0.97772217f) + static_cast<double>(0.05f) * r3 / (r1 + r2)
             + static_cast<double>(0.001581192f) * (r1 / r2);
        k3 = static_cast<double>(0.9998779f) + static_cast<double>(0.000102996f) * (r2 / r3);
    } else {
        k1 = static_cast<double>(0.9293f) - 0.003 * (r1 / r2) + static_cast<double>(0.01002f) * (r2 / r1);
        k2 = static_cast<double>(0.952f) - static_cast<double>(0.0006f) * (r1 / r2);
        k3 = static_cast<double>(0.8988f) + static_cast<double>(0.05f) * r2 / (r1 + r3)
             + static_cast<double>(0.02164f) * (r2 / r3);
    }

    // The darkest of the three channels decides how much of the correction
    // applies; ties go to the third.
    double rMin;
    if (r2 > r1 && r3 > r1)
        rMin = r1;
    else if (r1 > r2 && r3 > r2)
        rMin = r2;
    else
        rMin = r3;

    if (rMin < kCorrectionThreshold) {
        // Fades the correction out as the darkest channel approaches density 0.1.
        const double t = std::pow(1.0 - (kCorrectionThreshold - rMin) / kCorrectionThreshold, 8);
        k1 = k1 - k1 * t + t;
        k2 = k2 - k2 * t + t;
        k3 = k3 - k3 * t + t;
    } else {
        k1 = k2 = k3 = 1.0;
    }

    const double visual = status == kStatusCCR8 ? 0.75 * r2 + 0.25 * r1 : 0.763 * k2 * r2 + 0.237 * k1 * r1;
    d[0] = -std::log10(visual);
    d[1] = -std::log10(k1 * r1);
    d[2] = -std::log10(k2 * r2);
    d[3] = -std::log10(k3 * r3);
    for (int r = 4; r < kNumResponses; ++r)
        d[r] = 0.0;
}

}  // namespace

}  // namespace huecalc

using namespace huecalc;

int ReflToReflDensity(const double refl[31], int status, int response, double* out)
{
    if (!refl || !out || !IsValidStatus(status) || !IsValidResponse(response))
        return 0;
    *out = WeightedReflectance(refl, status, response);
    return 1;
}

int ReflToDensity(const double refl[31], const double* paper, int status, int response, double* out)
{
    if (!refl || !out || !IsValidStatus(status))
        return 0;

    if (status == DENSITY_STATUS_SPECTRAL) {
        // The response is a wavelength in nm; the paper is not used.
        if (response < kFirstSpectralNm || response > kLastSpectralNm)
            return 0;
        const int index = (response - HUECALC_FIRST_NM) / HUECALC_STEP_NM;
        const double d = CalculateSpectralDensity(refl[index]);
        *out = d < 0.0 ? 0.0 : (d > kMaxDensity ? kMaxDensity : d);
        return 1;
    }

    if (IsSpectralResponse(status)) {
        if (!IsValidWavelengthIndex(response))
            return 0;
        if (status == DENSITY_STATUS_SPECTRAL_X) {
            double d = 0.0;
            if (!CalculateSpectralXDensity(refl, paper, response, &d, nullptr))
                return 0;
            *out = d < 0.0 ? 0.0 : (d > kMaxDensity ? kMaxDensity : d);
            return 1;
        }
        DENSITYSTRUCT densities;
        if (!CalculateCCRDensities(refl, paper, status, &densities))
            return 0;
        *out = IsValidResponse(response) ? densities.density[response] : 0.0;
        return 1;
    }

    if (!IsValidResponse(response))
        return 0;
    double d = FilterDensity(refl, status, response);
    if (paper)
        d -= FilterDensity(paper, status, response);
    *out = d;
    return 1;
}

int ReflToDensities(const double refl[31], const double* paper, int status, DENSITYSTRUCT* out)
{
    if (!refl || !out || !IsValidStatus(status))
        return 0;
    for (double& d : out->density)
        d = 0.0;

    switch (status) {
    case DENSITY_STATUS_SPECTRAL: {
        const int nm = DetermineDensityResponse(refl, status, paper);
        double d = 0.0;
        if (!ReflToDensity(refl, paper, status, nm, &d))
            return 0;
        for (double& v : out->density)
            v = d;
        return 1;
    }
    case DENSITY_STATUS_SPECTRAL_X: {
        double d = 0.0;
        if (!ReflToDensity(refl, paper, status, 0, &d))
            return 0;
        for (double& v : out->density)
            v = d;
        return 1;
    }
    case kStatusCCR8:
    case kStatusCCR9:
        return CalculateCCRDensities(refl, paper, status, out);
    default: {
        // Filter statuses: their responses in the order of the status table;
        // the first failure ends the call.
        const std::int32_t* row = kStatusResponses[status];
        for (int k = 1; k <= row[0]; ++k) {
            if (!ReflToDensity(refl, paper, status, row[k], &out->density[row[k]]))
                return 0;
        }
        return 1;
    }
    }
}

int ReflToDensitiesNoPaper(const double refl[31], int status, DENSITYSTRUCT* out)
{
    return ReflToDensities(refl, nullptr, status, out);
}

int CalculateCCRDensities(const double refl[31], const double* paper, int status, DENSITYSTRUCT* out)
{
    if (!refl || !out || (status != kStatusCCR8 && status != kStatusCCR9))
        return 0;
    double d[kNumResponses];
    CorrectedDensities(refl, status, d);
    if (paper) {
        double p[kNumResponses];
        CorrectedDensities(paper, status, p);
        for (int r = 0; r <= DENSITY_RESPONSE_YELLOW; ++r)
            d[r] -= p[r];
    }
    for (int r = 0; r < kNumResponses; ++r)
        out->density[r] = d[r];
    return 1;
}

int DetermineDensityResponse(const double refl[31], int status, const double* paper)
{
    if (!refl || !IsValidStatus(status))
        return HUECALC_UNDETERMINED;

    // The sample with its absorption deepened relative to the paper; everything
    // below works on it without paper.
    double sample[kNumWavelengths];
    if (paper) {
        AdjustForPaperRefls(refl, paper, sample);
    } else {
        for (int i = 0; i < kNumWavelengths; ++i)
            sample[i] = refl[i];
    }

    if (status == DENSITY_STATUS_SPECTRAL) {
        // Every second wavelength from 420 nm; the first one wins unless a
        // later one is strictly denser than it and than white. Density falls
        // as the floored reflectance fraction rises, so the fractions are
        // compared without taking their logarithms.
        int best = 2;
        double bestFraction = 1.0;  // density 0
        for (int i = 2; i < kNumWavelengths; i += 2) {
            double fraction = sample[i] / 100.0;
            if (fraction < kMinDensityFraction)
                fraction = kMinDensityFraction;
            if (fraction < bestFraction) {
                bestFraction = fraction;
                best = i;
            }
        }
        return HUECALC_FIRST_NM + HUECALC_STEP_NM * best;
    }

    if (!IsChromatic(sample, ILLUM_D65_10))
        return DENSITY_RESPONSE_VISUAL;

    if (status == DENSITY_STATUS_SPECTRAL_X) {
        // Automatic choice of the absorption band. A sample without any
        // absorption band (no positive spectral-X density) is undetermined.
        int index = 0;
        if (!CalculateSpectralXDensity(sample, nullptr, -1, nullptr, &index))
            return HUECALC_UNDETERMINED;
        return index;
    }

    DENSITYSTRUCT densities;
    if (!ReflToDensities(sample, nullptr, status, &densities))
        return HUECALC_UNDETERMINED;
    double max = 0.0;
    int response = DENSITY_RESPONSE_VISUAL;
    FindDensityMax(&densities, max, response, 1);

    if (status == DENSITY_STATUS_HIFI && (response == DENSITY_RESPONSE_HIFI_3 || response == DENSITY_RESPONSE_CYAN)) {
        double grayness = 0.0, hueError = 0.0;
        ReflToHueGray(sample, nullptr, 1, &grayness, &hueError);
        response = hueError > kHiFiHueErrorLimit ? DENSITY_RESPONSE_HIFI_3 : DENSITY_RESPONSE_CYAN;
    }
    if (status == DENSITY_STATUS_SENARA) {
        if (response == DENSITY_RESPONSE_SENARA_1 || response == DENSITY_RESPONSE_YELLOW) {
            double grayness = 0.0, hueError = 0.0;
            ReflToHueGray(sample, nullptr, 1, &grayness, &hueError);
            response = hueError > kSenaraHueErrorLimit ? DENSITY_RESPONSE_SENARA_1 : DENSITY_RESPONSE_YELLOW;
        }
        if (response == DENSITY_RESPONSE_SENARA_1 || response == DENSITY_RESPONSE_SENARA_2) {
            double lch[3];
            if (ReflToCIELCH(sample, ILLUM_D65_10, lch))
                response = lch[2] > 90.0 && lch[2] < 270.0 ? DENSITY_RESPONSE_SENARA_2 : DENSITY_RESPONSE_SENARA_1;
        }
    }
    return response;
}

int GetNumStatuses(void)
{
    return kNumStatuses;
}

int GetNumResponses(void)
{
    return kNumResponses;
}

int GetNumStatusResponses(int status)
{
    return IsValidStatus(status) ? kStatusResponses[status][0] : 0;
}

int GetNormalizedDensityWeights(int status, int response, double out[31], double* firstNm, double* peakNm,
                                double* lastNm)
{
    if (!out || !IsValidStatus(status) || !IsValidResponse(response))
        return 0;
    const std::int64_t* w = den_weight[status][response];
    double peak = 0.0;
    int peakIndex = -1, first = -1, last = -1;
    for (int i = 0; i < kNumWavelengths; ++i) {
        const double v = static_cast<double>(w[i]);
        if (v > peak) {
            peak = v;
            peakIndex = i;
        }
        if (w[i] != 0) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (peakIndex < 0)
        return 0;
    for (int i = 0; i < kNumWavelengths; ++i)
        out[i] = 100.0 * static_cast<double>(w[i]) / peak;
    auto nm = [](int index) { return static_cast<double>(HUECALC_FIRST_NM + HUECALC_STEP_NM * index); };
    if (firstNm)
        *firstNm = nm(first);
    if (peakNm)
        *peakNm = nm(peakIndex);
    if (lastNm)
        *lastNm = nm(last);
    return 1;
}

int DensitytoIntegratedRefl(int status, int response, double* out, double density)
{
    if (!out || !(density > 0.0) || !IsValidStatus(status) || status == DENSITY_STATUS_SPECTRAL_X
        || response <= DENSITY_RESPONSE_VISUAL || response >= kNumResponses)
        return 0;
    double peak = 0.0;
    for (const std::int64_t w : den_weight[status][response]) {
        if (static_cast<double>(w) > peak)
            peak = static_cast<double>(w);
    }
    // A row without weights (status 4) gives infinity.
    *out = 1e7 / (peak * std::pow(10.0, density));
    return 1;
}

int ReflToPolIntercept(const double refl[31], double* out, double densityC, double densityM, double densityY)
{
    if (!refl || !out)
        return 0;
    constexpr int kStatus = 1;
    const double given[3] = {densityC, densityM, densityY};
    double delta[3];
    for (int k = 0; k < 3; ++k) {
        const double measured = WeightedDensitySum(refl, kStatus, k + 1) / 100.0;
        const double expected = std::pow(10.0, -given[k]) * 100000.0;
        delta[k] = (measured - expected) / 10.0;
    }
    const int response = DetermineDensityResponse(refl, kStatus, nullptr);
    if (response == DENSITY_RESPONSE_VISUAL)
        *out = (delta[0] + delta[1] + delta[2]) / 3.0;
    else if (response >= DENSITY_RESPONSE_CYAN && response <= DENSITY_RESPONSE_YELLOW)
        *out = delta[response - 1];
    return 1;
}
