// CIE colorimetry of 31-point reflectance spectra: tristimulus values and the
// colour coordinates derived from them, the inverse L*a*b* -> XYZ and the
// packed display colour.

#include "huecalc_colorimetry.h"
#include "huecalc_internal.h"
#include "huecalc_tables.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace huecalc {

namespace {

// Each conversion from a spectrum first reduces it to three weighted sums in SumXYZ, then works on
// those sums relative to the white point of the chosen illuminant and observer. FromReflectance
// joins the two steps for most targets by taking the XYZ conversion as a function pointer, so both
// entry points share one formula. The display colour instead goes through a fixed matrix and a
// gamma table built at compile time. Functions here write only to locals and the caller's buffers,
// so no order of calls is needed. The conversions return 1 on success and 0 on bad arguments or
// input they cannot convert.
constexpr double kPi = 3.141592653589793;
// The cube root and linear branches meet here: 903.292 * 0.008856 and 116 * CubeRoot(0.008856) -
// 16 both give about 8.0. Changing this limit or either linear constant alone opens a step in L*,
// a* and b*.
constexpr double kLabThreshold = 0.008856;
constexpr double kLabSlope = 903.292;         // L* per unit Y/Yn below the threshold
constexpr double kLabLinearFactor = 7.787;
constexpr double kLabLinearOffset = 0.137931034;
constexpr double kSixteenBy116 = 16.0 / 116.0;  // the offset of the inverse
constexpr double kWeightScale = 100000.0;     // integer weights -> Y = 100 scale

// XYZ (Y = 100) -> display RGB channel values (0..1 before clamping).
constexpr double kXYZToDisplayRGB[3][3] = {
    {0.0565079577, -0.0273655486, -0.00841397808},
    {-0.0149585, 0.026018255, 0.000538548644},
    {0.000739082442, -0.00263330137, 0.012043483},
};

// Display gamma: channel value in thousandths -> 8-bit display level. The
// table follows no closed formula; these are its fixed points. Between them it
// is filled by monotone cubic (Fritsch-Carlson) interpolation, rounded, so it
// rises monotonically and passes through every fixed point.
struct GammaAnchor {
    int index;
    int level;
};
// Indices must rise strictly from 0 to kGammaSize - 1. A repeated index would divide by zero in
// GammaSecant, and a gap at either end would leave table entries at 0.
constexpr GammaAnchor kGammaAnchors[] = {
    {0, 0},     {1, 0},     {2, 0},     {3, 0},     {4, 5},     {5, 10},    {6, 15},    {7, 20},    {8, 25},
    {9, 30},    {10, 35},   {11, 40},   {12, 41},   {13, 48},   {14, 50},   {15, 55},   {16, 56},   {17, 58},
    {18, 60},   {19, 63},   {20, 64},   {21, 65},   {22, 67},   {23, 69},   {24, 70},   {25, 71},   {26, 72},
    {27, 73},   {28, 74},   {29, 75},   {50, 91},   {74, 104},  {100, 115}, {150, 132}, {200, 145}, {250, 156},
    {300, 166}, {350, 175}, {400, 184}, {450, 191}, {500, 198}, {550, 205}, {600, 212}, {650, 218}, {700, 224},
    {750, 229}, {800, 235}, {850, 240}, {900, 245}, {950, 250},
    // 984 is the first entry of 254 and 994 the first of 255.
    {983, 253}, {984, 254}, {993, 254}, {994, 255}, {999, 255},
};
constexpr int kGammaSize = 1000;
constexpr int kGammaAnchorCount = static_cast<int>(sizeof(kGammaAnchors) / sizeof(kGammaAnchors[0]));

// Slope from anchor k to k + 1 in levels per thousandth; k may be at most kGammaAnchorCount - 2.
constexpr double GammaSecant(int k)
{
    return static_cast<double>(kGammaAnchors[k + 1].level - kGammaAnchors[k].level)
           / (kGammaAnchors[k + 1].index - kGammaAnchors[k].index);
}

// Fritsch-Carlson tangent at anchor k: zero at a local extremum or flat
// stretch, else the weighted harmonic mean of the neighbouring secants.
constexpr double GammaTangent(int k)
{
    // The end anchors have a neighbour on one side only, so they take the slope of their single
    // segment.
    if (k == 0)
        return GammaSecant(0);
    if (k == kGammaAnchorCount - 1)
        return GammaSecant(k - 1);
    const double d0 = GammaSecant(k - 1);
    const double d1 = GammaSecant(k);
    // A zero tangent beside a flat stretch keeps the curve from overshooting it. At index 3 the
    // level has been 0 so far and then climbs to 5, so the tangent there is 0.
    if (d0 <= 0.0 || d1 <= 0.0)
        return 0.0;
    const double h0 = kGammaAnchors[k].index - kGammaAnchors[k - 1].index;
    const double h1 = kGammaAnchors[k + 1].index - kGammaAnchors[k].index;
    // The longer the following segment, the more weight the preceding slope gets, so the nearer
    // anchor counts more. At index 29 the slopes are 1 and 16/21 and the widths 1 and 21, so the
    // weights are 43 and 23 and the tangent is 66 / (43 + 30.19), about 0.90.
    const double w1 = 2.0 * h1 + h0;
    const double w2 = h1 + 2.0 * h0;
    return (w1 + w2) / (w1 / d0 + w2 / d1);
}

constexpr std::array<unsigned char, kGammaSize> MakeGammaTable()
{
    std::array<unsigned char, kGammaSize> table{};
    for (int k = 0; k + 1 < kGammaAnchorCount; ++k) {
        const int x0 = kGammaAnchors[k].index;
        const int x1 = kGammaAnchors[k + 1].index;
        const double y0 = kGammaAnchors[k].level;
        const double y1 = kGammaAnchors[k + 1].level;
        const double h = x1 - x0;
        const double m0 = GammaTangent(k);
        const double m1 = GammaTangent(k + 1);
        // Each segment fills its own start but not its end, which the next segment writes at t =
        // 0, where the cubic reduces to y0 exactly.
        for (int x = x0; x < x1; ++x) {
            const double t = (x - x0) / h;
            const double t2 = t * t;
            const double t3 = t2 * t;
            const double v = (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * h * m0 + (-2 * t3 + 3 * t2) * y1
                             + (t3 - t2) * h * m1;
            table[x] = static_cast<unsigned char>(static_cast<int>(v + 0.5));
        }
    }
    // No segment starts at the last anchor, so the loop leaves this entry unset.
    table[kGammaSize - 1] = static_cast<unsigned char>(kGammaAnchors[kGammaAnchorCount - 1].level);
    return table;
}

constexpr std::array<unsigned char, kGammaSize> kDisplayGamma = MakeGammaTable();

// Zero, negative and not-a-number ratios fail the comparison and take the linear branch, so
// CubeRoot gets only positive arguments here.
double LabF(double t)
{
    return t > kLabThreshold ? CubeRoot(t) : kLabLinearFactor * t + kLabLinearOffset;
}

double LabLightness(double tY)
{
    return tY > kLabThreshold ? 116.0 * CubeRoot(tY) - 16.0 : kLabSlope * tY;
}

// The sums of ReflToXYZ; the caller has checked its arguments.
void SumXYZ(const double refl[31], int illumObs, double xyz[3])
{
    const TristimulusRows& rows = *kTristimulusWeights[illumObs];
    const bool wrappedX = illumObs == ILLUM_F12_2 || illumObs == ILLUM_F12_10;
    for (int axis = 0; axis < 3; ++axis) {
        double sum = 0.0;
        // For the two F12 sets the X weights come through TristimulusWeight, the accessor
        // ReflToXYZs uses for all axes, and not straight from the row. Keep this branch when
        // simplifying the loop.
        if (axis == 0 && wrappedX) {
            for (int i = 0; i < kNumWavelengths; ++i)
                sum += refl[i] * TristimulusWeight(illumObs, axis, i);
        } else {
            const std::int32_t* w = rows[axis];
            for (int i = 0; i < kNumWavelengths; ++i)
                sum += refl[i] * w[i];
        }
        xyz[axis] = sum / kWeightScale;
    }
}

// A spectrum's tristimulus values passed on to an XYZ conversion.
int FromReflectance(int (*convert)(const double*, int, double*), const double refl[31], int illumObs, double out[3])
{
    if (!refl || !out || !IsValidIllumObs(illumObs))
        return 0;
    double xyz[3];
    SumXYZ(refl, illumObs, xyz);
    return convert(xyz, illumObs, out);
}

}  // namespace

// Needs a positive x, since the logarithm of a negative number is not a number. An x of 1 gives
// exactly 1, so a sample equal to the white point gets L* = 100 and a* = b* = 0.
double CubeRoot(double x)
{
    return std::exp(0.3333333333 * std::log(x));
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. Values outside the int range saturate,
// and not-a-number gives the smallest int because it fails both comparisons.
int RoundToInt(double x)
{
    // With both limits excluded, the step by one below cannot overflow: 2147483646.7 truncates to
    // 2147483646 and then reaches the maximum.
    if (!(x > std::numeric_limits<int>::min() && x < std::numeric_limits<int>::max()))
        return x > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    int n = static_cast<int>(x);
    const double fraction = x - n;
    if (fraction >= 0.5)
        ++n;
    else if (fraction <= -0.5)
        --n;
    return n;
}

double RoundToMillionths(double x)
{
    return std::trunc(x * 1e6 + 0.5) / 1e6;
}

double RoundToHundredths(double x)
{
    // The half is added in the direction of the sign because the cast truncates toward zero:
    // 12.346 becomes 1235.1 and then 12.35, and -12.346 gives -12.35.
    const double scaled = x >= 0 ? x * 100.0 + 0.5 : x * 100.0 - 0.5;
    // Beyond the 32-bit range (or not a number) there is nothing to round.
    if (!(scaled > std::numeric_limits<std::int32_t>::min() && scaled < std::numeric_limits<std::int32_t>::max()))
        return x;
    return static_cast<std::int32_t>(scaled) / 100.0;
}

}  // namespace huecalc

using namespace huecalc;

int ReflToXYZ(const double refl[31], int illumObs, double xyz[3])
{
    if (!refl || !xyz || !IsValidIllumObs(illumObs))
        return 0;
    SumXYZ(refl, illumObs, xyz);
    return 1;
}

int ReflToXYZs(const double refl[31], int illumObs, double x[31], double y[31], double z[31])
{
    if (!refl || !x || !y || !z || !IsValidIllumObs(illumObs))
        return 0;
    for (int i = 0; i < kNumWavelengths; ++i) {
        const double r = refl[i];  // an output may be the input
        x[i] = r * TristimulusWeight(illumObs, 0, i) / kWeightScale;
        y[i] = r * TristimulusWeight(illumObs, 1, i) / kWeightScale;
        z[i] = r * TristimulusWeight(illumObs, 2, i) / kWeightScale;
    }
    return 1;
}

int XYZToCIELab(const double xyz[3], int illumObs, double lab[3])
{
    if (!xyz || !lab || !IsValidIllumObs(illumObs))
        return 0;
    const double* white = kWhitePoints[illumObs];
    const double tX = xyz[0] / white[0];
    const double tY = xyz[1] / white[1];
    const double tZ = xyz[2] / white[2];
    const double fX = LabF(tX);
    const double fY = LabF(tY);
    const double fZ = LabF(tZ);
    lab[0] = LabLightness(tY);
    lab[1] = 500.0 * (fX - fY);
    lab[2] = 200.0 * (fY - fZ);
    return 1;
}

int ReflToCIELAB(const double refl[31], int illumObs, double lab[3])
{
    return FromReflectance(XYZToCIELab, refl, illumObs, lab);
}

int XYZToCIELCH(const double xyz[3], int illumObs, double lch[3])
{
    if (!xyz || !lch || !IsValidIllumObs(illumObs))
        return 0;
    double lab[3];
    if (!XYZToCIELab(xyz, illumObs, lab))
        return 0;
    return CIELabToCIELCH(lab, lch);
}

int ReflToCIELCH(const double refl[31], int illumObs, double lch[3])
{
    return FromReflectance(XYZToCIELCH, refl, illumObs, lch);
}

int XYZToCIELUV(const double xyz[3], int illumObs, double luv[3])
{
    if (!xyz || !luv || !IsValidIllumObs(illumObs))
        return 0;
    const double* white = kWhitePoints[illumObs];
    const double lightness = LabLightness(xyz[1] / white[1]);
    const double d = xyz[0] + 15.0 * xyz[1] + 3.0 * xyz[2];
    const double dn = white[0] + 15.0 * white[1] + 3.0 * white[2];
    const double u = 4.0 * xyz[0] / d;
    const double v = 9.0 * xyz[1] / d;
    const double un = 4.0 * white[0] / dn;
    const double vn = 9.0 * white[1] / dn;
    luv[0] = lightness;
    // Chromaticity is taken relative to the white's, so a sample with the white's chromaticity
    // gets u* = v* = 0 at any lightness.
    luv[1] = 13.0 * lightness * (u - un);
    luv[2] = 13.0 * lightness * (v - vn);
    return 1;
}

int ReflToCIELUV(const double refl[31], int illumObs, double luv[3])
{
    return FromReflectance(XYZToCIELUV, refl, illumObs, luv);
}

int XYZToCIEYxy(const double xyz[3], int illumObs, double yxy[3])
{
    if (!xyz || !yxy || !IsValidIllumObs(illumObs))
        return 0;
    const double s = xyz[0] + xyz[1] + xyz[2];
    // A zero sum has no chromaticity. The call reports failure but still sets the output to zeros.
    if (s == 0.0) {
        yxy[0] = yxy[1] = yxy[2] = 0.0;
        return 0;
    }
    // Y is saved and yxy[0] written last so that yxy may be the same array as xyz: yxy[1]
    // overwrites Y, and X is still needed until then.
    const double Y = xyz[1];
    yxy[1] = xyz[0] / s;
    yxy[2] = Y / s;
    yxy[0] = Y;
    return 1;
}

int ReflToCIEYxy(const double refl[31], int illumObs, double yxy[3])
{
    return FromReflectance(XYZToCIEYxy, refl, illumObs, yxy);
}

int XYZToxyz(const double xyz[3], double* x, double* y, double* z)
{
    if (!xyz || !x || !y || !z)
        return 0;
    const double s = xyz[0] + xyz[1] + xyz[2];
    if (s == 0.0) {
        *x = *y = *z = 0.0;
        return 0;
    }
    // Copied first because x, y and z may point into xyz.
    const double X = xyz[0];
    const double Y = xyz[1];
    const double Z = xyz[2];
    *x = X / s;
    *y = Y / s;
    *z = Z / s;
    return 1;
}

int ReflToHunterLAB(const double refl[31], int illumObs, double hunterLab[3])
{
    if (!refl || !hunterLab || !IsValidIllumObs(illumObs))
        return 0;
    double xyz[3];
    SumXYZ(refl, illumObs, xyz);
    // Here the output is left untouched, unlike the case below, where only Y is zero and the
    // result is zeros with success.
    if (xyz[0] + xyz[1] + xyz[2] == 0.0)
        return 0;
    const double* white = kWhitePoints[illumObs];
    // The root scales all three coordinates: a Y ratio of 0.25 gives q = 0.5 and L = 50, and the a
    // and b differences are divided by 0.5.
    const double q = std::sqrt(xyz[1] / white[1]);
    if (q == 0.0) {
        hunterLab[0] = hunterLab[1] = hunterLab[2] = 0.0;
        return 1;
    }
    const double ka = kHunterCoefficients[illumObs][0];
    const double kb = kHunterCoefficients[illumObs][1];
    hunterLab[0] = 100.0 * q;
    hunterLab[1] = ka * (xyz[0] / white[0] - xyz[1] / white[1]) / q;
    hunterLab[2] = kb * (xyz[1] / white[1] - xyz[2] / white[2]) / q;
    return 1;
}

int CIELabToCIELCh(CIELABCOORD* lab, CIELCHCOORD* lch, bool roundAb)
{
    if (!lab || !lch)
        return 0;
    double a = lab->a;
    double b = lab->b;
    if (roundAb) {
        a = RoundToHundredths(a);
        b = RoundToHundredths(b);
    }
    // Tested after the rounding, so an a* of 0.003 counts as 0 when roundAb is set. A neutral
    // colour thus gets hue 0 and a chroma of 1e-6, not 0.
    if (a == 0.0)
        a = 1e-6;
    double h = std::atan2(b, a) * 180.0 / kPi;
    // atan2 gives -180 to 180 degrees, while hues are reported from 0 upwards: a* = 3, b* = -4
    // gives -53.13, stored as 306.87, with chroma 5.
    if (h < 0.0)
        h += 360.0;
    const double L = lab->L;
    lch->L = L;
    lch->C = std::sqrt(a * a + b * b);
    lch->h = h;
    return 1;
}

int CIELabToCIELChEx(const double lab[3], double lch[3], int roundAb)
{
    if (!lab || !lch)
        return 0;
    // Copying through the structures lets lab and lch be the same array.
    CIELABCOORD in = {lab[0], lab[1], lab[2]};
    CIELCHCOORD out;
    if (!CIELabToCIELCh(&in, &out, roundAb != 0))
        return 0;
    lch[0] = out.L;
    lch[1] = out.C;
    lch[2] = out.h;
    return 1;
}

// Rounds a* and b* first, so converting back with CIELChToCIELab restores them only to hundredths.
// RoundedChroma in cie94.cpp repeats this chroma rule and is subtracted from a chroma computed
// here, so the two must change together.
int CIELabToCIELCH(const double lab[3], double lch[3])
{
    return CIELabToCIELChEx(lab, lch, 1);
}

int CIELChToCIELab(const double lch[3], double lab[3])
{
    if (!lch || !lab)
        return 0;
    const double L = lch[0];
    const double C = lch[1];
    const double h = lch[2] * kPi / 180.0;
    lab[0] = L;
    lab[1] = C * std::cos(h);
    lab[2] = C * std::sin(h);
    return 1;
}

int LabToXYZ(const double lab[3], int illumObs, double xyz[3])
{
    if (!lab || !xyz || !IsValidIllumObs(illumObs))
        return 0;
    const double L = lab[0];
    const double a = lab[1];
    const double b = lab[2];

    // Rounding before the comparison decides borderline cases: L* = 8 gives 0.00885649, which
    // rounds to 0.008856 and so still takes the linear branch, with fY = 0.206893.
    const double y0 = RoundToMillionths(L / kLabSlope);
    double yr;
    double fY;
    if (y0 <= kLabThreshold) {
        yr = y0;
        fY = RoundToMillionths(kLabLinearFactor * y0 + kSixteenBy116);
    } else {
        fY = (L + 16.0) / 116.0;
        yr = RoundToMillionths(fY * fY * fY);
    }

    // X and Z have no lightness of their own to test, so the linear inverse is tried first and
    // replaced by the cube if it exceeds the threshold. For white, fY = 1 gives 0.110706, which is
    // above it, and the cube then gives 1.
    double xr = RoundToMillionths((a / 500.0 + fY - kSixteenBy116) / kLabLinearFactor);
    if (xr > kLabThreshold) {
        const double fX = a / 500.0 + fY;
        xr = RoundToMillionths(fX * fX * fX);
    }
    double zr = RoundToMillionths((fY - b / 200.0 - kSixteenBy116) / kLabLinearFactor);
    if (zr > kLabThreshold) {
        const double fZ = fY - b / 200.0;
        zr = RoundToMillionths(fZ * fZ * fZ);
    }

    const double* white = kWhitePoints[illumObs];
    xyz[0] = xr * white[0];
    xyz[1] = yr * white[1];
    xyz[2] = zr * white[2];
    return 1;
}

int XYZtoRGB(const double xyz[3], unsigned int* rgb)
{
    if (!xyz || !rgb)
        return 0;
    // Not-a-number or infinite input has no display colour.
    if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
        return 0;
    unsigned int packed = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const double* m = kXYZToDisplayRGB[channel];
        double value = m[0] * xyz[0] + m[1] * xyz[1] + m[2] * xyz[2];
        // Written as a negated comparison so that a not-a-number from overflowing products also
        // becomes 0. The upper limit of 0.999 keeps the index at 999, the last table entry.
        if (!(value >= 0.0))
            value = 0.0;
        else if (value > 0.999)
            value = 0.999;
        const int index = RoundToInt(value * 1000.0);
        // The first channel lands in the lowest byte: levels 255, 128 and 0 pack to 255 + 128 *
        // 256 = 33023.
        packed |= static_cast<unsigned int>(kDisplayGamma[index]) << (8 * channel);
    }
    *rgb = packed;
    return 1;
}

int ReflToRGB(const double refl[31], int illumObs, unsigned int* rgb)
{
    if (!refl || !rgb || !IsValidIllumObs(illumObs))
        return 0;
    double xyz[3];
    SumXYZ(refl, illumObs, xyz);
    return XYZtoRGB(xyz, rgb);
}

// Fills L*, a*, b*, C* and h in that order, which VerbalColorDifference relies on. a* and b* are
// not rounded to hundredths, but C* and h come from the rounded pair, so a chroma recomputed from
// out[1] and out[2] can differ slightly from out[3].
int CalcLabch(const double refl[31], ILLUM_OBS illumObs, float out[5])
{
    if (!refl || !out || !IsValidIllumObs(illumObs))
        return 0;
    double lab[3];
    double lch[3];
    if (!ReflToCIELAB(refl, illumObs, lab) || !ReflToCIELCH(refl, illumObs, lch))
        return 0;
    out[0] = static_cast<float>(lab[0]);
    out[1] = static_cast<float>(lab[1]);
    out[2] = static_cast<float>(lab[2]);
    out[3] = static_cast<float>(lch[1]);
    out[4] = static_cast<float>(lch[2]);
    return 1;
}

int GetNumIlluminantObservers(void)
{
    return kNumIllumObs;
}
