// Ink combination and reflectance estimation for print planning: tints of an
// ink over a paper (a linear mixture, or a Saunderson-corrected logarithmic
// model for the best visual match), overprints of two or three inks, an ink at
// another film thickness, the display colour of a tint, and the wavelengths
// that drive the a* and b* difference of two spectra.

#include "huecalc_inkest.h"
#include "huecalc_colorimetry.h"
#include "huecalc_tables.h"

#include <cmath>
#include <cstring>

using namespace huecalc;

namespace {

constexpr int kMaxInks = 3;
// Below this reflectance (percent) the Saunderson inversion and the thickness
// model leave a value as it is.
constexpr double kSmallestReflectance = 0.0001;
// Surface coefficients of the film-thickness model.
constexpr double kThicknessK1 = 0.0;
constexpr double kThicknessK2 = 0.6;
// Density of a reflectance of 0 in an overprint.
constexpr double kOpaqueDensity = 999.0;
// Densities of the weaker ink above this add to the overprint.
constexpr double kOverprintThreshold = 0.6;

bool IsValidPercent(int percent)
{
    return percent >= 0 && percent <= 100;
}

double OverprintDensity(double reflectance)
{
    return reflectance == 0.0 ? kOpaqueDensity : std::log10(100.0 / reflectance);
}

using TintFunction = int (*)(const double*, int, const double*, double*);

int LinearTint(const double* ink, int percent, const double* paper, double* out)
{
    return EstimateReflsForTintColor(ink, percent, paper, out);
}

int VisualTint(const double* ink, int percent, const double* paper, double* out)
{
    return EstimateReflsForTintColorForBestVisualColor(ink, percent, paper, out);
}

// The spectrum of 1 to 3 inks, each at its percentage, over the paper: tints
// of the inks below 100 %, then printed over each other.
int EstimateWith(TintFunction tint, int count, const double inks[][31], const int percents[], const double paper[31],
                 double out[31])
{
    if (!inks || !percents || !paper || !out || count < 1 || count > kMaxInks)
        return 0;
    for (int k = 0; k < count; ++k) {
        if (!IsValidPercent(percents[k]))
            return 0;
    }
    double layers[kMaxInks][31];
    for (int k = 0; k < count; ++k) {
        if (percents[k] < 100)
            tint(inks[k], percents[k], paper, layers[k]);
        else
            std::memcpy(layers[k], inks[k], sizeof(layers[k]));
    }
    switch (count) {
    case 1:
        std::memcpy(out, layers[0], sizeof(layers[0]));
        return 1;
    case 2:
        return CombineInkColors(layers[0], layers[1], out);
    default:
        return Combine3InkColors(layers[0], layers[1], layers[2], out);
    }
}

// The inks given as separate pointers; missing places are all-zero spectra.
int EstimateExWith(TintFunction tint, int count, const double* ink1, const double* ink2, const double* ink3,
                   const int percents[], const double paper[31], double out[31])
{
    if (!ink1)
        return 0;
    double inks[kMaxInks][31] = {};
    std::memcpy(inks[0], ink1, sizeof(inks[0]));
    if (ink2 && count >= 2)
        std::memcpy(inks[1], ink2, sizeof(inks[1]));
    if (ink3 && count >= 3)
        std::memcpy(inks[2], ink3, sizeof(inks[2]));
    return EstimateWith(tint, count, inks, percents, paper, out);
}

double SignedCubeRoot(double v)
{
    const double root = std::pow(std::fabs(v), 0.333333333333);
    return v < 0.0 ? -root : root;
}

// Scales a weight set to percent of its largest magnitude. A set without any
// difference stays all zero: no wavelength drives it.
void ScaleToPercent(double w[31])
{
    double largest = 0.0;
    for (int i = 0; i < 31; ++i)
        largest = std::fmax(largest, std::fabs(w[i]));
    if (largest == 0.0)
        return;
    for (int i = 0; i < 31; ++i)
        w[i] = 100.0 * w[i] / largest;
}

}  // namespace

double Saunderson(double reflectance, double k1, double k2)
{
    const double r = reflectance / 100.0;
    return 100.0 * (r - k1) / (1.0 - k1 - k2 + k2 * r);
}

double UnSaunderson(double corrected, double k1, double k2)
{
    if (corrected < kSmallestReflectance)
        return corrected;
    const double r = corrected / 100.0;
    return 100.0 * (1.0 - k1 - k2 + k1 / r) / (1.0 / r - k2);
}

int EstimateReflsForThickness(const double ink[31], double thickness, const double paper[31], double out[31])
{
    if (!ink || !paper || !out)
        return 0;
    for (int i = 0; i < 31; ++i) {
        if (ink[i] < kSmallestReflectance) {
            out[i] = ink[i];
            continue;
        }
        // Absorbances (natural logarithm) of the paper and of the full ink film.
        const double aPaper = 2.0 - std::log(Saunderson(paper[i], kThicknessK1, kThicknessK2));
        const double aInk = 2.0 - std::log(Saunderson(ink[i], kThicknessK1, kThicknessK2));
        double d = (aInk - aPaper) * thickness;
        if (d < 0.0)
            d = 0.0;
        out[i] = UnSaunderson(std::exp(2.0 - d - aPaper), kThicknessK1, kThicknessK2);
    }
    return 1;
}

int EstimateReflsForTintColorForBestVisualColor(const double ink[31], int percent, const double paper[31],
                                                double out[31])
{
    // A tint lies between the paper (0 %) and the full ink (100 %).
    if (!IsValidPercent(percent))
        return 0;
    return EstimateReflsForThickness(ink, percent / 100.0, paper, out);
}

int EstimateReflsForTintColor(const double ink[31], int percent, const double paper[31], double out[31])
{
    // Checked before 100 - percent is formed, which overflows near INT_MIN.
    if (!ink || !paper || !out || !IsValidPercent(percent))
        return 0;
    const int paperPercent = 100 - percent;
    for (int i = 0; i < 31; ++i)
        out[i] = ink[i] + (paper[i] - ink[i]) * paperPercent / 100.0;
    return 1;
}

int CombineInkColors(const double ink1[31], const double ink2[31], double out[31])
{
    if (!ink1 || !ink2 || !out)
        return 0;
    double higher[31];
    double lower[31];
    double largestLower = 0.0;
    for (int i = 0; i < 31; ++i) {
        const double d1 = OverprintDensity(ink1[i]);
        const double d2 = OverprintDensity(ink2[i]);
        higher[i] = d1 > d2 ? d1 : d2;
        lower[i] = d1 > d2 ? d2 : d1;
        if (lower[i] > largestLower)
            largestLower = lower[i];
    }
    // The weaker ink adds a share of its density where it absorbs strongly.
    const double share = largestLower != 0.0 ? 0.5 / largestLower : 0.0;
    for (int i = 0; i < 31; ++i) {
        double d = higher[i];
        if (lower[i] > kOverprintThreshold)
            d += share * lower[i];
        out[i] = 100.0 / std::pow(10.0, d);
    }
    return 1;
}

int Combine3InkColors(const double ink1[31], const double ink2[31], const double ink3[31], double out[31])
{
    if (!ink1 || !ink2 || !ink3 || !out)
        return 0;
    double twoInks[31];
    if (!CombineInkColors(ink1, ink2, twoInks))
        return 0;
    return CombineInkColors(twoInks, ink3, out);
}

int CombineInkColorsEx(const double lab1[3], const double lab2[3], double out[3])
{
    if (!lab1 || !lab2 || !out)
        return 0;
    for (int k = 0; k < 3; ++k)
        out[k] = 0.5 * lab1[k] + 0.5 * lab2[k];
    return 1;
}

int Combine3InkColorsEx(const double lab1[3], const double lab2[3], const double lab3[3], double out[3])
{
    if (!lab1 || !lab2 || !lab3 || !out)
        return 0;
    for (int k = 0; k < 3; ++k)
        out[k] = 0.3333333 * (lab1[k] + lab2[k] + lab3[k]);
    return 1;
}

int CalculateTintColor(const double ink[31], const double paper[31], int percent, int illumObs, unsigned int* rgb)
{
    if (!ink || !paper || !rgb || !IsValidIllumObs(illumObs))
        return 0;
    double inkLab[3];
    double paperLab[3];
    if (!ReflToCIELAB(ink, illumObs, inkLab) || !ReflToCIELAB(paper, illumObs, paperLab))
        return 0;
    // Only the lightness is blended; the tint keeps the ink's a* and b*.
    const double share = percent / 100.0;
    const double tintLab[3] = {inkLab[0] * share + paperLab[0] * (1.0 - share), inkLab[1], inkLab[2]};
    double xyz[3];
    if (!LabToXYZ(tintLab, illumObs, xyz))
        return 0;
    return XYZtoRGB(xyz, rgb);
}

int EstimateRefls(int count, const double inks[][31], const int percents[], const double paper[31], double out[31])
{
    return EstimateWith(LinearTint, count, inks, percents, paper, out);
}

int EstimateReflsForBestVisualColor(int count, const double inks[][31], const int percents[], const double paper[31],
                                    double out[31])
{
    return EstimateWith(VisualTint, count, inks, percents, paper, out);
}

int EstimateReflsEx(int count, const double* ink1, const double* ink2, const double* ink3, const int percents[],
                    const double paper[31], double out[31])
{
    return EstimateExWith(LinearTint, count, ink1, ink2, ink3, percents, paper, out);
}

int EstimateReflsExForBestVisualColor(int count, const double* ink1, const double* ink2, const double* ink3,
                                      const int percents[], const double paper[31], double out[31])
{
    return EstimateExWith(VisualTint, count, ink1, ink2, ink3, percents, paper, out);
}

int EstimateTintColor(const double inkLab[3], int percent, const double paperLab[3], double out[3])
{
    if (!inkLab || !paperLab || !out || !IsValidPercent(percent))
        return 0;
    for (int k = 0; k < 3; ++k)
        out[k] = inkLab[k] * percent / 100.0 + paperLab[k] * (100 - percent) / 100.0;
    return 1;
}

int EstimateColor(int count, const double inkLabs[][3], const int percents[], const double paperLab[3], double out[3])
{
    if (!inkLabs || !percents || !paperLab || !out || count < 1 || count > kMaxInks)
        return 0;
    for (int k = 0; k < count; ++k) {
        if (!IsValidPercent(percents[k]))
            return 0;
    }
    double layers[kMaxInks][3];
    bool allTints = true;
    for (int k = 0; k < count; ++k) {
        if (percents[k] < 100) {
            EstimateTintColor(inkLabs[k], percents[k], paperLab, layers[k]);
        } else {
            std::memcpy(layers[k], inkLabs[k], sizeof(layers[k]));
            allTints = false;
        }
    }
    switch (count) {
    case 1:
        std::memcpy(out, layers[0], sizeof(layers[0]));
        return 1;
    case 2:
        return CombineInkColorsEx(layers[0], layers[1], out);
    default:
        Combine3InkColorsEx(layers[0], layers[1], layers[2], out);
        // Three tints over each other make a neutral.
        if (allTints) {
            out[1] = 0.0;
            out[2] = 0.0;
        }
        return 1;
    }
}

int ReflToABErrorWeights(const double reference[31], const double sample[31], int illumObs, double* aWeights,
                         double* bWeights)
{
    if (!reference || !sample || (!aWeights && !bWeights) || !IsValidIllumObs(illumObs))
        return 0;
    double xRef[31], yRef[31], zRef[31];
    double xSample[31], ySample[31], zSample[31];
    if (!ReflToXYZs(reference, illumObs, xRef, yRef, zRef) || !ReflToXYZs(sample, illumObs, xSample, ySample, zSample))
        return 0;
    const double* white = kWhitePoints[illumObs];
    double a[31];
    double b[31];
    for (int i = 0; i < 31; ++i) {
        const double dX = xSample[i] - xRef[i];
        const double dY = ySample[i] - yRef[i];
        const double dZ = zSample[i] - zRef[i];
        a[i] = SignedCubeRoot(25000000.0 / white[0] * dX - 25000000.0 / white[1] * dY);
        b[i] = SignedCubeRoot(8000000.0 / white[1] * dY - 8000000.0 / white[2] * dZ);
    }
    ScaleToPercent(a);
    ScaleToPercent(b);
    if (aWeights)
        std::memcpy(aWeights, a, sizeof(a));
    if (bWeights)
        std::memcpy(bWeights, b, sizeof(b));
    return 1;
}
