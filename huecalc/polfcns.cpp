// Density functions for measurements through a polarisation filter. Each
// spectrum is first scaled by one factor so that its response-weighted sums
// meet its four polarised target values (the factor may only darken); the
// ordinary density, dot-area, print-contrast, trap and hue-error functions
// then run on the scaled spectra.

#include "huecalc_polfcns.h"
#include "huecalc_density.h"
#include "huecalc_printattr.h"
#include "huecalc_specx.h"
#include "huecalc_tables.h"

#include <cstdint>

using namespace huecalc;

namespace {

// Every entry point scales its spectra through PolReflAdjust, which turns the four targets into
// one factor: target 0 serves cyan, 1 magenta, 2 and 3 together yellow, and all four the neutral
// case. Most functions let each spectrum pick its own response through PolReflAutoAdjust and hold
// the result in an AdjustedSpectrum; the density sets behind PolReflToDensities and
// PolReflToHueGray instead rescale the sample for each filter response. Paper is optional
// throughout, and a failed adjustment ends the call before any density of that spectrum is
// computed. No state is kept between calls.
constexpr int kNumTargets = 4;

// Response whose adjustment the polarised densities use for each density
// response: the process responses their own; the extra responses of
// statuses 6 and 7 that of the process filter they lie under (530 nm green,
// 630 and 620 nm red; 440 nm blue, 630 nm red).
constexpr int kAdjustmentResponse[HUECALC_NUM_RESPONSES] = {
    DENSITY_RESPONSE_VISUAL, DENSITY_RESPONSE_CYAN, DENSITY_RESPONSE_MAGENTA,
    DENSITY_RESPONSE_YELLOW, DENSITY_RESPONSE_MAGENTA, DENSITY_RESPONSE_CYAN,
    DENSITY_RESPONSE_CYAN,   DENSITY_RESPONSE_YELLOW,  DENSITY_RESPONSE_CYAN,
};

// target / (weights . refl); 1 when the weighted sum is 0.
double TargetFactor(const double refl[31], const double* weights, double target)
{
    // The sum is not divided by the total of the weights, so targets must be on the same scale as
    // this raw sum: a sum of 50 against a target of 40 gives 0.8.
    double sum = 0.0;
    for (int i = 0; i < kNumWavelengths; ++i)
        sum += weights[i] * refl[i];
    return sum != 0.0 ? target / sum : 1.0;
}

// A spectrum scaled to its targets, or nothing when no spectrum was given.
class AdjustedSpectrum {
public:
    // False when the spectrum cannot be adjusted (missing targets, or a
    // factor above 1). An absent spectrum stays absent and succeeds.
    bool adjustOptional(const double* refl, const double* target, const POLWEIGHTSTRUCT* w)
    {
        if (!refl)
            return true;
        // The response is detected from the spectrum itself, so a paper and a sample in the same
        // call may be scaled through different weights.
        m_present = PolReflAutoAdjust(refl, target, m_values, w) == 1;
        return m_present;
    }

    // For spectra the calculation cannot do without: here a null spectrum is a failure, whereas
    // adjustOptional accepts it.
    bool adjust(const double* refl, const double* target, const POLWEIGHTSTRUCT* w)
    {
        return refl && adjustOptional(refl, target, w);
    }

    // Null stands for "no paper" in the ordinary density functions. The pointer leads into this
    // object and must not outlive it.
    const double* values() const { return m_present ? m_values : nullptr; }

private:
    // Holds no defined values until an adjustment succeeds; read it through values(), which checks
    // m_present.
    double m_values[kNumWavelengths];
    bool m_present = false;
};

// The polarised densities of a status, the paper already adjusted.
int PolarisedDensities(const double refl[31], const double target[4], const double* adjustedPaper,
                       const POLWEIGHTSTRUCT* w, int status, DENSITYSTRUCT* out)
{
    // Collected locally so that out stays untouched on failure. Responses the status lacks remain
    // 0, which FindDensityMin skips.
    DENSITYSTRUCT d = {};
    // The spectral statuses read wavelengths rather than filter responses, so the whole spectrum
    // takes the one automatically chosen factor.
    if (status == DENSITY_STATUS_SPECTRAL || status == DENSITY_STATUS_SPECTRAL_X) {
        AdjustedSpectrum sample;
        if (!sample.adjust(refl, target, w) || !ReflToDensities(sample.values(), adjustedPaper, status, &d))
            return 0;
    } else {
        // Each response with the adjustment of its own filter. A response whose
        // adjustment fails has no polarised density: the call fails.
        const std::int32_t* responses = kStatusResponses[status];
        // Entry 0 of the list is its length and the responses follow from entry 1. The status
        // indexes the table unchecked here, so callers must validate it first.
        for (int k = 1; k <= responses[0]; ++k) {
            const int response = responses[k];
            double adjusted[kNumWavelengths];
            // Each pass starts again from the unscaled refl; the factors do not accumulate from
            // one response to the next.
            if (!PolReflAdjust(refl, kAdjustmentResponse[response], target, adjusted, w))
                return 0;
            double density = 0.0;
            // Unlike a failed adjustment, a density that cannot be computed does not end the call:
            // its entry stays 0.
            if (ReflToDensity(adjusted, adjustedPaper, status, response, &density))
                d.density[response] = density;
        }
    }
    *out = d;
    return 1;
}

}  // namespace

int PolReflAdjust(const double refl[31], int response, const double target[4], double out[31],
                  const POLWEIGHTSTRUCT* w)
{
    if (!refl || !target || !out || !w)
        return 0;
    const bool all = response == DENSITY_RESPONSE_VISUAL;
    // Only the weight sets that the response uses are required, so a cyan adjustment works with
    // weights1 alone, while the visual one needs all four.
    if (((all || response == DENSITY_RESPONSE_CYAN) && !w->weights1) ||
        ((all || response == DENSITY_RESPONSE_MAGENTA) && !w->weights2) ||
        ((all || response == DENSITY_RESPONSE_YELLOW) && (!w->weights3 || !w->weights4)))
        return 0;

    double f[kNumTargets] = {1.0, 1.0, 1.0, 1.0};
    if (all || response == DENSITY_RESPONSE_CYAN)
        f[0] = TargetFactor(refl, w->weights1, target[0]);
    if (all || response == DENSITY_RESPONSE_MAGENTA)
        f[1] = TargetFactor(refl, w->weights2, target[1]);
    if (all || response == DENSITY_RESPONSE_YELLOW) {
        f[2] = TargetFactor(refl, w->weights3, target[2]);
        f[3] = TargetFactor(refl, w->weights4, target[3]);
    }

    double factor = 1.0;
    switch (response) {
    case DENSITY_RESPONSE_VISUAL:
        // Only the mean has to stay within 1: factors 1.1, 0.9, 0.8 and 0.8 give 0.9 and pass,
        // although the first alone would be refused.
        factor = (f[0] + f[1] + f[2] + f[3]) / 4.0;
        break;
    case DENSITY_RESPONSE_CYAN:
        factor = f[0];
        break;
    case DENSITY_RESPONSE_MAGENTA:
        factor = f[1];
        break;
    case DENSITY_RESPONSE_YELLOW:
        // Yellow has two weight sets, whose factors count equally: 0.6 and 0.8 give 0.7.
        factor = (f[2] + f[3]) / 2.0;
        break;
    default:
        break;
    }
    // A zero factor, as from a zero target, would turn the whole spectrum black; it is read as no
    // adjustment instead.
    if (factor == 0.0)
        factor = 1.0;
    // The filter only takes light away.
    if (factor > 1.0)
        return 0;
    // The factor is settled before the first write, so out may be the same array as refl.
    for (int i = 0; i < kNumWavelengths; ++i)
        out[i] = refl[i] * factor;
    return 1;
}

int PolReflAutoAdjust(const double refl[31], const double target[4], double out[31], const POLWEIGHTSTRUCT* w)
{
    if (!refl)
        return 0;
    // 0 neutral, 1..3 a process ink, 9 undetermined (factor 1).
    const int response = DetermineDensityResponse(refl, 1, nullptr);
    // A response outside the four handled ones still needs target and w, but then copies the
    // spectrum unchanged.
    return PolReflAdjust(refl, response, target, out, w);
}

int PolDetermineDensityResponse(const double refl[31], const double target[4], int status, const double* paper,
                                const double* paperTarget, const POLWEIGHTSTRUCT* w)
{
    AdjustedSpectrum sample, adjustedPaper;
    if (!sample.adjust(refl, target, w) || !adjustedPaper.adjustOptional(paper, paperTarget, w))
        return 0;
    // The caller's status and paper count only in this second determination; the one that chose
    // the scaling used status 1 without paper.
    return DetermineDensityResponse(sample.values(), status, adjustedPaper.values());
}

int PolReflToDensity(const double refl[31], const double target[4], const double* paper, const double* paperTarget,
                     const POLWEIGHTSTRUCT* w, int status, int response, double* out)
{
    AdjustedSpectrum sample, adjustedPaper;
    if (!sample.adjust(refl, target, w) || !adjustedPaper.adjustOptional(paper, paperTarget, w))
        return 0;
    // The factor follows the sample's dominant ink, not the requested response. The magenta
    // density of a cyan sample is thus scaled through weights1 here, but through weights2 in
    // PolReflToDensities.
    return ReflToDensity(sample.values(), adjustedPaper.values(), status, response, out);
}

int PolReflToDensities(const double refl[31], const double target[4], const double* paper, const double* paperTarget,
                       const POLWEIGHTSTRUCT* w, int status, DENSITYSTRUCT* out)
{
    // The status must be checked before PolarisedDensities uses it as a table index.
    if (!out || !refl || !IsValidStatus(status))
        return 0;
    AdjustedSpectrum adjustedPaper;
    if (!adjustedPaper.adjustOptional(paper, paperTarget, w))
        return 0;
    // The paper is scaled once, by its own factor, and shared by all responses; the sample is
    // passed unscaled because it is adjusted per response.
    return PolarisedDensities(refl, target, adjustedPaper.values(), w, status, out);
}

int PolReflToHueGray(const double refl[31], const double target[4], const double* paper, const double* paperTarget,
                     const POLWEIGHTSTRUCT* w, int status, double* grayness, double* hueError)
{
    if (!refl || !grayness || !hueError || !IsValidStatus(status) || status == DENSITY_STATUS_SPECTRAL_X)
        return 0;
    AdjustedSpectrum adjustedPaper;
    if (!adjustedPaper.adjustOptional(paper, paperTarget, w))
        return 0;
    // The extra responses of statuses 6 and 7 play no part: read as status 1.
    if (status == DENSITY_STATUS_HIFI || status == DENSITY_STATUS_SENARA)
        status = 1;
    DENSITYSTRUCT d;
    // A sample without densities returns HUECALC_UNDETERMINED, distinct from the 0 for refused
    // arguments or a paper that cannot be adjusted.
    if (!PolarisedDensities(refl, target, adjustedPaper.values(), w, status, &d))
        return HUECALC_UNDETERMINED;
    // Densities 1.2, 0.4 and 0.3 give a greyness of 100 * 0.3 / 1.2 = 25 and a hue error of 100 *
    // (0.4 - 0.3) / (1.2 - 0.3), about 11.1.
    return DensityToHueGray(grayness, hueError, d.density[1], d.density[2], d.density[3]);
}

int PolReflToDotArea(const double solid[31], const double solidTarget[4], const double tint[31],
                     const double tintTarget[4], const double* paper, const double* paperTarget,
                     const POLWEIGHTSTRUCT* w, int status, int response, double* out, double n)
{
    AdjustedSpectrum adjustedSolid, adjustedTint, adjustedPaper;
    // Solid and tint are each scaled to their own targets, so the two factors may differ and shift
    // the resulting area.
    if (!adjustedSolid.adjust(solid, solidTarget, w) || !adjustedTint.adjust(tint, tintTarget, w) ||
        !adjustedPaper.adjustOptional(paper, paperTarget, w))
        return 0;
    // With n = 1, a solid density of 1.5 and a tint density of 0.3 give about 51.5 percent. An n
    // of 0 fails.
    return ReflToDotArea(adjustedSolid.values(), adjustedTint.values(), adjustedPaper.values(), status, response, out,
                         n);
}

int PolReflToDotGain(const double solid[31], const double solidTarget[4], const double tint[31],
                     const double tintTarget[4], const double* paper, const double* paperTarget,
                     const POLWEIGHTSTRUCT* w, int status, int response, int nominalPercent, double* out, double n)
{
    AdjustedSpectrum adjustedSolid, adjustedTint, adjustedPaper;
    if (!adjustedSolid.adjust(solid, solidTarget, w) || !adjustedTint.adjust(tint, tintTarget, w) ||
        !adjustedPaper.adjustOptional(paper, paperTarget, w))
        return 0;
    // The gain is the dot area less nominalPercent, never below 0: an area of 51.5 gives 11.5 for
    // a nominal 40 and 0 for a nominal 60.
    return ReflToDotGain(adjustedSolid.values(), adjustedTint.values(), adjustedPaper.values(), status, response,
                         nominalPercent, out, n);
}

int PolReflToPrintContrast(const double solid[31], const double solidTarget[4], const double tint[31],
                           const double tintTarget[4], const double* paper, const double* paperTarget,
                           const POLWEIGHTSTRUCT* w, int status, int response, double* out)
{
    AdjustedSpectrum adjustedSolid, adjustedTint, adjustedPaper;
    if (!adjustedSolid.adjust(solid, solidTarget, w) || !adjustedTint.adjust(tint, tintTarget, w) ||
        !adjustedPaper.adjustOptional(paper, paperTarget, w))
        return 0;
    // Densities of 1.5 for the solid and 0.9 for the tint give a contrast of 40; a solid density
    // of 0 fails.
    return ReflToPrintContrast(adjustedSolid.values(), adjustedTint.values(), adjustedPaper.values(), status,
                               response, out);
}

int PolReflToTrap(const double inkA[31], const double inkATarget[4], const double inkB[31],
                  const double inkBTarget[4], const double overprint[31], const double overprintTarget[4],
                  const double* paper, const double* paperTarget, const POLWEIGHTSTRUCT* w, int status, int response,
                  double* out)
{
    AdjustedSpectrum adjustedA, adjustedB, adjustedOverprint, adjustedPaper;
    if (!adjustedA.adjust(inkA, inkATarget, w) || !adjustedB.adjust(inkB, inkBTarget, w) ||
        !adjustedOverprint.adjust(overprint, overprintTarget, w) || !adjustedPaper.adjustOptional(paper, paperTarget, w))
        return 0;
    // The order of the inks matters: B is subtracted from the overprint and A divides. With A 1.2,
    // B 1.0 and overprint 1.9 the trap is 75; with the inks swapped it would be 70.
    return ReflToTrap(adjustedA.values(), adjustedB.values(), adjustedOverprint.values(), adjustedPaper.values(), status,
                      response, out);
}
