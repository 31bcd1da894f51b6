// Colour differences between L*a*b* values (CIE76, CIE94, CMC(l:c), CIEDE2000,
// the signed metric hue difference), the DIN 6172 metamerism index of a pair
// of spectra, and the verbal description of a sample against its standard.

#include "huecalc_colordiff.h"
#include "huecalc_colorimetry.h"
#include "huecalc_internal.h"
#include "huecalc_tables.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegToRad = kPi / 180.0;

// Results of LabToDEcmc when the formula cannot be evaluated.
constexpr double kCmcUndefined = 999.0;
constexpr double kCmcLightnessPole = -999.0;

// A difference of hue angles wrapped into [-180, 180]: only a difference
// beyond half a turn goes the other way round, so exactly -180 keeps its sign
// (and +180 its own).
template <typename T>
T WrapHueDifference(T dh)
{
    if (dh > T(180))
        dh -= T(360);
    else if (dh < T(-180))
        dh += T(360);
    return dh;
}

// C* as CIELabToCIELCH gives it (a*, b* rounded to hundredths, an a* of 0
// read as 1e-6), without the hue angle.
double RoundedChroma(const double lab[3])
{
    double a = huecalc::RoundToHundredths(lab[1]);
    const double b = huecalc::RoundToHundredths(lab[2]);
    if (a == 0.0)
        a = 1e-6;
    return std::sqrt(a * a + b * b);
}

// Words of the verbal description.
const wchar_t kOnTarget[] = L"On Target";
const wchar_t kTooDark[] = L"Too Dark";
const wchar_t kTooLight[] = L"Too Light";
const wchar_t kTooDull[] = L"Too Dull";
const wchar_t kTooBright[] = L"Too Bright";
const wchar_t kTooRed[] = L"Too Red";
const wchar_t kTooYellow[] = L"Too Yellow";
const wchar_t kTooGreen[] = L"Too Green";
const wchar_t kTooBlue[] = L"Too Blue";

// Differences within this tolerance are on target.
constexpr float kVerbalTolerance = 0.5f;

void WriteWord(wchar_t* buffer, const wchar_t* word)
{
    if (buffer)
        std::wcscpy(buffer, word);
}

// "On Target" within the tolerance, else the word for a negative or a
// positive difference.
const wchar_t* SignWord(float delta, const wchar_t* negative, const wchar_t* positive)
{
    if (std::fabs(delta) <= kVerbalTolerance)
        return kOnTarget;
    return delta < 0.0f ? negative : positive;
}

// The hue word: which way the sample's hue has turned, named after the hues
// that lie on either side of the standard's hue angle.
const wchar_t* HueWord(float standardHue, float dh)
{
    if (std::fabs(dh) <= kVerbalTolerance)
        return kOnTarget;
    struct HueSector {
        float upTo;  // upper bound (included) of the standard's hue angle
        const wchar_t* negative;
        const wchar_t* positive;
    };
    static const HueSector sectors[] = {
        {35.0f, kTooBlue, kTooYellow},   {55.0f, kTooRed, kTooYellow},    {125.0f, kTooRed, kTooGreen},
        {145.0f, kTooYellow, kTooGreen}, {215.0f, kTooYellow, kTooBlue},  {235.0f, kTooGreen, kTooBlue},
        {305.0f, kTooGreen, kTooRed},    {325.0f, kTooBlue, kTooRed},
    };
    // Above 325 degrees the hue lies in the first sector again.
    const HueSector* sector = &sectors[0];
    for (const HueSector& s : sectors) {
        if (standardHue <= s.upTo) {
            sector = &s;
            break;
        }
    }
    return dh < 0.0f ? sector->negative : sector->positive;
}

}  // namespace

int LabToDElab(const double lab1[3], const double lab2[3], double* out)
{
    if (!lab1 || !lab2 || !out)
        return 0;
    const double dL = lab1[0] - lab2[0];
    const double da = lab1[1] - lab2[1];
    const double db = lab1[2] - lab2[2];
    const double sum = dL * dL + da * da + db * db;
    *out = sum == 0.0 ? 0.0 : std::sqrt(sum);
    return 1;
}

int LabToDE94(const double lab1[3], const double labRef[3], double* out, double kL, double kC)
{
    if (!lab1 || !labRef || !out)
        return 0;
    const double dL = lab1[0] - labRef[0];
    const double cRef = std::sqrt(labRef[1] * labRef[1] + labRef[2] * labRef[2]);
    const double dC = std::sqrt(lab1[1] * lab1[1] + lab1[2] * lab1[2]) - cRef;
    const double da = lab1[1] - labRef[1];
    const double db = lab1[2] - labRef[2];
    // The absolute value keeps the root real against rounding.
    const double dH = std::sqrt(std::fabs(da * da + db * db - dC * dC));
    const double sC = 1.0 + 0.045 * cRef;
    const double sH = 1.0 + 0.015 * cRef;
    const double tL = dL / kL;
    const double tC = dC / (kC * sC);
    const double tH = dH / sH;
    *out = std::sqrt(tL * tL + tC * tC + tH * tH);
    return 1;
}

int CIELChToDE94(const double lch1[3], const double lchRef[3], double* out, double kL, double kC)
{
    if (!lch1 || !lchRef || !out)
        return 0;
    double lab1[3];
    double labRef[3];
    CIELChToCIELab(lch1, lab1);
    CIELChToCIELab(lchRef, labRef);
    return LabToDE94(lab1, labRef, out, kL, kC);
}

int LabToDEcmc(const double lab1[3], const double labStd[3], double* out, double l, double c)
{
    if (!lab1 || !labStd || !out)
        return 0;
    if (l == 0.0 || c == 0.0) {
        *out = kCmcUndefined;
        return 0;
    }
    // The sample's hue plays no part.
    double lchStd[3];
    CIELabToCIELCH(labStd, lchStd);
    const double Ls = lchStd[0];
    const double Cs = lchStd[1];
    const double hs = lchStd[2];

    const double lightnessDenominator = 1.0 + 0.01765 * Ls;
    if (lightnessDenominator == 0.0) {
        *out = kCmcLightnessPole;
        return 0;
    }
    const double sL = Ls > 16.0 ? 0.040975 * Ls / lightnessDenominator : 0.511;
    const double sC = 0.0638 * Cs / (1.0 + 0.0131 * Cs) + 0.638;
    const double cs4 = (Cs * Cs) * (Cs * Cs);
    const double f = std::sqrt(cs4 / (cs4 + 1900.0));
    const double t = (hs > 164.0 && hs < 345.0) ? 0.56 + std::fabs(0.2 * std::cos((hs + 168.0) * kDegToRad))
                                                : 0.36 + std::fabs(0.4 * std::cos((hs + 35.0) * kDegToRad));
    const double sH = sC * (f * t + 1.0 - f);
    if (sL == 0.0 || sC == 0.0 || sH == 0.0) {
        *out = kCmcUndefined;
        return 0;
    }

    const double dL = lab1[0] - labStd[0];
    const double da = lab1[1] - labStd[1];
    const double db = lab1[2] - labStd[2];
    const double dC = RoundedChroma(lab1) - Cs;
    const double dE2 = dL * dL + da * da + db * db;
    const double dH = std::sqrt(std::fabs(dE2 - dL * dL - dC * dC));

    const double tL = dL / (l * sL);
    const double tC = dC / (c * sC);
    const double tH = dH / sH;
    *out = std::sqrt(tL * tL + tC * tC + tH * tH);
    return 1;
}

int LabToDE2000(const double lab1[3], const double lab2[3], double* out, double kL, double kC)
{
    return LabToDE2000Ex(lab1, lab2, out, kL, kC, 1.0);
}

int LabToDE2000Ex(const double lab1[3], const double lab2[3], double* out, double kL, double kC, double kH)
{
    if (!lab1 || !lab2 || !out)
        return 0;
    const CIEDE2000 de2000;
    const CIELABCOORD first = {lab1[0], lab1[1], lab1[2]};
    const CIELABCOORD second = {lab2[0], lab2[1], lab2[2]};
    *out = de2000.Calculate(first, second, kL, kC, kH);
    return 1;
}

int LabToDH(const double lab1[3], const double lab2[3], double* out)
{
    if (!lab1 || !lab2 || !out)
        return 0;
    double lch1[3];
    double lch2[3];
    CIELabToCIELCH(lab1, lch1);
    CIELabToCIELCH(lab2, lch2);
    const double da = lab2[1] - lab1[1];
    const double db = lab2[2] - lab1[2];
    const double dC = lch2[1] - lch1[1];
    const double dH = std::sqrt(std::fabs(da * da + db * db - dC * dC));
    const double dh = WrapHueDifference(lch2[2] - lch1[2]);
    *out = dh < 0.0 ? -dH : dH;
    return 1;
}

int ReflToDIN6172(const double refl1[31], const double refl2[31], int illumObsRef, int illumObsTest, double* out)
{
    if (!refl1 || !refl2 || !out || !huecalc::IsValidIllumObs(illumObsRef) ||
        !huecalc::IsValidIllumObs(illumObsTest))
        return 0;
    double lab1Ref[3], lab2Ref[3], lab1Test[3], lab2Test[3];
    if (!ReflToCIELAB(refl1, illumObsRef, lab1Ref) || !ReflToCIELAB(refl2, illumObsRef, lab2Ref) ||
        !ReflToCIELAB(refl1, illumObsTest, lab1Test) || !ReflToCIELAB(refl2, illumObsTest, lab2Test))
        return 0;
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double d = (lab2Ref[k] - lab1Ref[k]) - (lab2Test[k] - lab1Test[k]);
        sum += d * d;
    }
    *out = std::sqrt(sum);
    return 1;
}

int VerbalColorDifference(const double stdRefl[31], const double sampleRefl[31], int illumObs, int mode,
                          wchar_t* lightness, wchar_t* text2, wchar_t* text3)
{
    if (!stdRefl || !sampleRefl || !huecalc::IsValidIllumObs(illumObs))
        return 0;
    float standard[5];
    float sample[5];
    const ILLUM_OBS io = static_cast<ILLUM_OBS>(illumObs);
    if (!CalcLabch(stdRefl, io, standard) || !CalcLabch(sampleRefl, io, sample))
        return 0;
    const float dL = sample[0] - standard[0];
    const float da = sample[1] - standard[1];
    const float db = sample[2] - standard[2];
    const float dC = sample[3] - standard[3];
    // The shorter way round the hue circle: 359 degrees against 30 is -31.
    const float dh = WrapHueDifference(sample[4] - standard[4]);

    WriteWord(lightness, SignWord(dL, kTooDark, kTooLight));
    if (mode == 1) {
        WriteWord(text2, SignWord(dC, kTooDull, kTooBright));
        WriteWord(text3, HueWord(standard[4], dh));
    } else if (mode == 0) {
        WriteWord(text2, SignWord(da, kTooGreen, kTooRed));
        WriteWord(text3, SignWord(db, kTooBlue, kTooYellow));
    }
    return 1;
}
