// Densities at single wavelengths: the spectral density (status 4), the
// spectral-X density averaged over a 5-point kernel (status 5) with the
// automatic choice of a sample's absorption band, the paper adjustment used
// before choosing, the extremes of a density set, hue error and greyness, and
// the achromatic test.

#include "dencalc.h"
#include "huecalc_colorimetry.h"
#include "huecalc_density.h"
#include "huecalc_internal.h"
#include "huecalc_specx.h"
#include "huecalc_tables.h"

#include <cmath>
#include <limits>

namespace huecalc {

namespace {

constexpr int kKernelLength = 5;
constexpr int kKernelHalf = kKernelLength / 2;
// Indices whose kernel window lies inside 400..700 nm.
constexpr int kFirstKernelIndex = kKernelHalf;                    // 2, 420 nm
constexpr int kLastKernelIndex = kNumWavelengths - 1 - kKernelHalf;  // 28, 680 nm

// Index 0 of a spectral-X request asks for the visual density of status 3.
constexpr int kSpectralXVisualIndex = 0;
constexpr int kVisualStatus = 3;

// Blue crest search of the peak finder: candidates 440..490 nm, a crest
// extending while its next index stays below 500 nm.
constexpr int kFirstCrestIndex = 4;
constexpr int kLastCrestIndex = 9;
constexpr int kCrestLimitIndex = 10;
constexpr double kCrestMargin = 1.0;  // percent reflectance

constexpr int kMaxPeaks = HUECALC_MAX_DENSITY_PEAKS;

bool KernelFits(int index)
{
    return index >= kFirstKernelIndex && index <= kLastKernelIndex;
}

// Neither neighbour of j reaches refl[j] + kCrestMargin.
bool IsBlueCrest(const double refl[31], int j)
{
    const double limit = refl[j] + kCrestMargin;
    return refl[j - 1] < limit && refl[j + 1] < limit;
}

// The first index of the peak search: past a reflectance crest in the blue when
// the spectrum does not fall over 400..420 nm, else 420 nm.
int PeakSearchStart(const double refl[31])
{
    if (!(refl[0] <= refl[1] && refl[1] <= refl[2]))
        return kFirstKernelIndex;
    for (int j = kFirstCrestIndex; j <= kLastCrestIndex; ++j) {
        if (IsBlueCrest(refl, j)) {
            int s = j;
            while (s + 1 < kCrestLimitIndex && IsBlueCrest(refl, s + 1))
                ++s;
            return s;
        }
    }
    return kFirstKernelIndex;
}

void ComputeHueGray(const DENSITYSTRUCT& d, double* grayness, double* hueError)
{
    DENSITYSTRUCT copy = d;
    double dMax = 0.0, dMin = 0.0;
    int response = 0;
    FindDensityMax(&copy, dMax, response, 0);
    FindDensityMin(&copy, dMin, response, 0);
    const double dMid = d.density[1] + d.density[2] + d.density[3] - dMax - dMin;
    *grayness = dMax == 0.0 ? 100.0 : 100.0 * dMin / dMax;
    *hueError = dMax == dMin ? 100.0 : 100.0 * (dMid - dMin) / (dMax - dMin);
}

void UpdateAChromaticLine(AChromaticConstants& c)
{
    c.slope = (c.C2 - c.C1) / (c.L2 - c.L1);
    c.intercept = c.C2 - c.L2 * c.slope;
}

}  // namespace

double CalculateWeightedRefl(const double refl[31], int index)
{
    const double* k = g_spectralX.kernel;
    return refl[index - 2] * k[0] + refl[index - 1] * k[1] + refl[index] * k[2] + refl[index + 1] * k[3]
           + refl[index + 2] * k[4];
}

double CalculateSpectralXDensityAtIndex(const double refl[31], int index)
{
    return CalculateSpecialDensity(refl, index, g_spectralX.kernel, kKernelLength);
}

}  // namespace huecalc

using namespace huecalc;

double CalculateSpectralDensity(double reflectance)
{
    return DensityOfFraction(reflectance / 100.0);
}

double CalculateSpecialDensity(const double refl[31], int centreIndex, const double weights[], int n)
{
    // A window reaching outside 400..700 nm has no density.
    if (!refl || !weights || n < 1 || n > kNumWavelengths || !IsValidWavelengthIndex(centreIndex))
        return std::numeric_limits<double>::quiet_NaN();
    const int first = centreIndex - n / 2;
    if (first < 0 || first > kNumWavelengths - n)
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0.0, weightSum = 0.0;
    for (int k = 0; k < n; ++k) {
        sum += refl[first + k] * weights[k];
        weightSum += weights[k];
    }
    if (!(weightSum > 0.0))
        return std::numeric_limits<double>::quiet_NaN();
    // The window's own density, however dark; only an unlit window (a sum
    // that is not positive, where the logarithm has no value) reads as the
    // density ceiling. Callers that report a density clamp it themselves.
    if (!(sum > 0.0))
        return std::isnan(sum) ? sum : kMaxDensity;
    return 0.0 - std::log10(sum / (100.0 * weightSum));
}

int CalculateSpectralXDensity(const double refl[31], const double* paper, int index, double* density,
                              int* chosenIndex)
{
    if (!refl)
        return 0;

    if (index == kSpectralXVisualIndex) {
        double d = 0.0;
        if (!density || !ReflToDensity(refl, paper, kVisualStatus, DENSITY_RESPONSE_VISUAL, &d))
            return 0;
        *density = d;
        if (chosenIndex)
            *chosenIndex = index;
        return 1;
    }

    // 690 and 700 nm: the kernel would reach beyond 700 nm.
    if (index > kLastKernelIndex && index < kNumWavelengths)
        return 0;
    int at = index;
    if (!KernelFits(index)) {
        // Automatic choice among the sample's absorption bands.
        DENSITYPEAK peaks[kMaxPeaks + 1];
        int count = 0;
        if (!FindMaxDensityPoints(refl, peaks, &count))
            return 0;
        at = peaks[ChooseBPWavelen(refl, peaks, count)].index;
    }

    if (density) {
        double d = CalculateSpectralXDensityAtIndex(refl, at);
        if (paper)
            d -= CalculateSpectralXDensityAtIndex(paper, at);
        *density = d;
    }
    if (chosenIndex)
        *chosenIndex = at;
    return 1;
}

int FindMaxDensityPoints(const double refl[31], DENSITYPEAK peaks[], int* count)
{
    if (!refl || !peaks || !count)
        return 0;

    const int start = PeakSearchStart(refl);
    double d[kNumWavelengths] = {};
    int iMax = -1;
    double dMax = 0.0;
    for (int i = start; i <= kLastKernelIndex; ++i) {
        d[i] = CalculateSpectralXDensityAtIndex(refl, i);
        if (d[i] > dMax) {
            dMax = d[i];
            iMax = i;
        }
    }
    // No absorption anywhere: there is no band to find.
    if (iMax < 0)
        return 0;

    const double wMax = CalculateWeightedRefl(refl, iMax);
    const double tolerance = g_spectralX.tolerance;
    int n = 0;
    int previous = -2;
    for (int i = start; i <= kLastKernelIndex; ++i) {
        if (CalculateWeightedRefl(refl, i) - tolerance > wMax)
            continue;
        if (i != previous + 1) {
            // A new run of candidates; runs are separated by at least one
            // index, so 2..28 holds at most kMaxPeaks of them.
            peaks[n].density = d[i];
            peaks[n].index = i;
            ++n;
        } else if (d[i] > peaks[n - 1].density) {
            peaks[n - 1].density = d[i];
            peaks[n - 1].index = i;
        }
        previous = i;
    }
    if (n == 0) {
        peaks[0].density = dMax;
        peaks[0].index = iMax;
        n = 1;
    }
    peaks[n].density = 0.0;
    peaks[n].index = 0;
    *count = n;
    return 1;
}

int ChooseBPWavelen(const double refl[31], const DENSITYPEAK peaks[], int count)
{
    if (!refl || !peaks || count <= 1 || count > kMaxPeaks)
        return 0;
    // Peaks lie where the kernel fits, as FindMaxDensityPoints places them;
    // any other index is refused before it takes part in the arithmetic.
    for (int k = 0; k < count; ++k) {
        if (!KernelFits(peaks[k].index))
            return 0;
    }

    // Bands between the peaks over 420..680 nm: band 0 below the first peak,
    // band b from peak b-1 up to peak b, the last one from the last peak on.
    double bestSum = 0.0;
    int best = -1, bestHigh = 0;
    for (int b = 0; b <= count; ++b) {
        const int from = b == 0 ? kFirstKernelIndex : peaks[b - 1].index;
        const int to = b == count ? kLastKernelIndex + 1 : peaks[b].index;
        double sum = 0.0;
        int high = 0;  // 400 nm is the first candidate of every band
        for (int i = from; i < to; ++i) {
            sum += refl[i];
            if (refl[i] > refl[high])
                high = i;
        }
        if (best < 0 || sum > bestSum) {
            bestSum = sum;
            best = b;
            bestHigh = high;
        }
    }

    if (best == 0)
        return 0;
    if (best == count)
        return count - 1;
    // The peak nearer to the band's reflectance maximum, the later on a tie.
    return bestHigh - peaks[best - 1].index < peaks[best].index - bestHigh ? best - 1 : best;
}

int SetSpectralXConstants(const double* tolerance, const double* second, const double* centreWeight,
                          const double* nearWeight, const double* farWeight)
{
    if (!tolerance || !second || !centreWeight || !nearWeight || !farWeight)
        return 0;
    // The band search compares unnormalised kernel sums against the tolerance,
    // which presumes a centre weight of 1; the kernel must also have a positive
    // sum to average over.
    if (*centreWeight != 1.0 || !(*centreWeight + 2.0 * (*nearWeight + *farWeight) > 0.0))
        return 0;
    g_spectralX.tolerance = *tolerance;
    g_spectralX.second = *second;
    g_spectralX.kernel[0] = *farWeight;
    g_spectralX.kernel[1] = *nearWeight;
    g_spectralX.kernel[2] = *centreWeight;
    g_spectralX.kernel[3] = *nearWeight;
    g_spectralX.kernel[4] = *farWeight;
    g_spectralX.kernelLength = kKernelLength;
    return 1;
}

int GetSpectralXConstants(double* tolerance, double* second, double* centreWeight, double* nearWeight,
                          double* farWeight)
{
    if (tolerance)
        *tolerance = g_spectralX.tolerance;
    if (second)
        *second = g_spectralX.second;
    if (centreWeight)
        *centreWeight = g_spectralX.kernel[2];
    if (nearWeight)
        *nearWeight = g_spectralX.kernel[1];
    if (farWeight)
        *farWeight = g_spectralX.kernel[0];
    return 1;
}

int AdjustForPaperRefls(const double refl[31], const double paper[31], double out[31])
{
    if (!refl || !paper || !out)
        return 0;
    constexpr double kUnlitDensity = 100.0;
    for (int i = 0; i < kNumWavelengths; ++i) {
        const double p = paper[i];
        const double r = refl[i];  // out may be refl
        const double dPaper = p == 0.0 ? kUnlitDensity : std::log10(100.0 / p);
        const double dSample = r == 0.0 ? kUnlitDensity : std::log10(100.0 / r);
        const double d = dSample - dPaper;
        // The paper-relative density is added once more, twice for weak
        // absorption, deepening the sample's bands before they are analysed.
        const double f = d > 0.5 ? 1.0 : 2.0;
        out[i] = 100.0 / std::pow(10.0, dSample + f * d);
    }
    return 1;
}

int FindDensityMax(DENSITYSTRUCT* d, double& max, int& response, int includeVisual)
{
    if (!d)
        return 0;
    max = 0.0;
    if (includeVisual && d->density[0] > max) {
        max = d->density[0];
        response = 0;
    }
    for (int r = 1; r < kNumResponses; ++r) {
        if (d->density[r] > max) {
            max = d->density[r];
            response = r;
        }
    }
    return 1;
}

int FindDensityMin(DENSITYSTRUCT* d, double& min, int& response, int includeVisual)
{
    if (!d)
        return 0;
    // Responses that the status lacks hold 0 and never count.
    min = 100.0;
    for (int r = includeVisual ? 0 : 1; r < kNumResponses; ++r) {
        if (d->density[r] != 0.0 && d->density[r] < min) {
            min = d->density[r];
            response = r;
        }
    }
    return 1;
}

int IsChromatic(const double refl[31], int illumObs)
{
    double lch[3];
    if (!ReflToCIELCH(refl, illumObs, lch))
        return 0;
    return IsChromaticLCH(lch);
}

int IsChromaticLCH(const double lch[3])
{
    if (!lch)
        return 0;
    return lch[1] > g_achromatic.slope * lch[0] + g_achromatic.intercept ? 1 : 0;
}

int SetAChromaticConstants(const double* L1, const double* L2, const double* C1, const double* C2)
{
    if (!L1 || !L2 || !C1 || !C2)
        return 0;
    // Two distinct lightnesses are needed for a boundary line.
    if (!std::isfinite(*L1) || !std::isfinite(*L2) || !std::isfinite(*C1) || !std::isfinite(*C2) || *L1 == *L2)
        return 0;
    AChromaticConstants c = g_achromatic;
    c.L1 = *L1;
    c.L2 = *L2;
    c.C1 = *C1;
    c.C2 = *C2;
    UpdateAChromaticLine(c);
    g_achromatic = c;
    return 1;
}

int GetAChromaticConstants(double* L1, double* L2, double* C1, double* C2)
{
    if (!L1 || !L2 || !C1 || !C2)
        return 0;
    *L1 = g_achromatic.L1;
    *L2 = g_achromatic.L2;
    *C1 = g_achromatic.C1;
    *C2 = g_achromatic.C2;
    return 1;
}

int ReflToHueGray(const double refl[31], const double* paper, int status, double* grayness, double* hueError)
{
    if (!refl || !grayness || !hueError || !IsValidStatus(status) || status == DENSITY_STATUS_SPECTRAL_X)
        return 0;
    // The extra responses of statuses 6 and 7 play no part: read as status 1.
    if (status == DENSITY_STATUS_HIFI || status == DENSITY_STATUS_SENARA)
        status = 1;
    DENSITYSTRUCT d;
    if (!ReflToDensities(refl, paper, status, &d))
        return HUECALC_UNDETERMINED;
    ComputeHueGray(d, grayness, hueError);
    return 1;
}

int DensityToHueGray(double* grayness, double* hueError, double d1, double d2, double d3)
{
    if (!grayness || !hueError)
        return 0;
    DENSITYSTRUCT d = {};
    d.density[1] = d1;
    d.density[2] = d2;
    d.density[3] = d3;
    ComputeHueGray(d, grayness, hueError);
    return 1;
}
