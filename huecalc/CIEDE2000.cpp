// The CIEDE2000 colour difference.
//
// The formula as published by the CIE, evaluated with few transcendental
// calls: seventh powers by multiplication, and the four cosines of the
// hue-weighting function T from one sine/cosine pair of the mean hue by the
// multiple-angle identities.

#include "CIEDE2000.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kPow25To7 = 6103515625.0;  // 25^7

// Hue angles of colours whose a' and b* are both within this of zero are 0;
// a chroma product within it counts as a neutral colour.
constexpr double kNeutralEpsilon = 1e-5;

// T = 1 - 0.17 cos(H - 30) + 0.24 cos(2H) + 0.32 cos(3H + 6) - 0.2 cos(4H - 63),
// expanded as cos(nH + phi) = cos(nH) cos(phi) - sin(nH) sin(phi).
constexpr double kCos30 = 0.8660254037844386;
constexpr double kSin30 = 0.5;
constexpr double kCos6 = 0.9945218953682733;
constexpr double kSin6 = 0.10452846326765347;
constexpr double kCos63 = 0.4539904997395468;
constexpr double kSin63 = 0.8910065241883678;
constexpr double kT1c = -0.17 * kCos30;
constexpr double kT1s = -0.17 * kSin30;
constexpr double kT3c = 0.32 * kCos6;
constexpr double kT3s = -0.32 * kSin6;
constexpr double kT4c = -0.2 * kCos63;
constexpr double kT4s = -0.2 * kSin63;

inline bool NearZero(double x, double epsilon)
{
    return std::fabs(x) <= epsilon;
}

// 0..360 degrees.
inline double Degrees(double radians)
{
    if (radians < 0.0)
        radians += kTwoPi;
    return radians * kRadToDeg;
}

inline double Radians(double degrees)
{
    return degrees * kDegToRad;
}

// The hue angle h' in degrees; 0 for a colour with a' and b* both at zero.
inline double HueAngle(double b, double aPrime)
{
    return NearZero(b, kNeutralEpsilon) && NearZero(aPrime, kNeutralEpsilon) ? 0.0 : Degrees(std::atan2(b, aPrime));
}

inline double Pow7(double x)
{
    const double x2 = x * x;
    const double x3 = x2 * x;
    return x3 * x3 * x;
}

}  // namespace

CIEDE2000::CIEDE2000()
    : m_pow25To7(kPow25To7)
{
}

CIEDE2000::~CIEDE2000() = default;

bool CIEDE2000::IsZero(double x, double epsilon) const
{
    return NearZero(x, epsilon);
}

double CIEDE2000::ConvertToDegrees(double radians) const
{
    return Degrees(radians);
}

double CIEDE2000::ConvertToRadians(double degrees) const
{
    return Radians(degrees);
}

double CIEDE2000::Calculate(const CIELABCOORD& lab1, const CIELABCOORD& lab2, double kL, double kC, double kH) const
{
    // Chroma-dependent stretch of the a* axis.
    const double c1 = std::sqrt(lab1.a * lab1.a + lab1.b * lab1.b);
    const double c2 = std::sqrt(lab2.a * lab2.a + lab2.b * lab2.b);
    const double cMean7 = Pow7((c1 + c2) * 0.5);
    const double g = 1.0 + 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + m_pow25To7)));
    const double a1p = g * lab1.a;
    const double a2p = g * lab2.a;
    const double c1p = std::sqrt(a1p * a1p + lab1.b * lab1.b);
    const double c2p = std::sqrt(a2p * a2p + lab2.b * lab2.b);
    const double h1p = HueAngle(lab1.b, a1p);
    const double h2p = HueAngle(lab2.b, a2p);

    // Differences (second minus first) and means.
    const double dLp = lab2.L - lab1.L;
    const double dCp = c2p - c1p;
    const double cProduct = c1p * c2p;
    const bool neutral = NearZero(cProduct, kNeutralEpsilon);
    double dhp = 0.0;
    double hMean = h1p + h2p;
    if (!neutral) {
        dhp = h2p - h1p;
        if (dhp > 180.0)
            dhp -= 360.0;
        else if (dhp < -180.0)
            dhp += 360.0;
        const double hSum = h1p + h2p;
        if (std::fabs(h1p - h2p) <= 180.0)
            hMean = hSum * 0.5;
        else if (hSum < 360.0)
            hMean = (hSum + 360.0) * 0.5;
        else
            hMean = (hSum - 360.0) * 0.5;
    }
    const double dHp = 2.0 * std::sqrt(cProduct) * std::sin(Radians(dhp) * 0.5);
    const double lMean = (lab1.L + lab2.L) * 0.5;
    const double cMeanP = (c1p + c2p) * 0.5;

    // Hue weighting T from cos/sin of the mean hue and its multiples.
    const double hMeanRad = Radians(hMean);
    const double cos1 = std::cos(hMeanRad);
    const double sin1 = std::sin(hMeanRad);
    const double cos2 = 2.0 * cos1 * cos1 - 1.0;
    const double sin2 = 2.0 * sin1 * cos1;
    const double cos3 = cos2 * cos1 - sin2 * sin1;
    const double sin3 = sin2 * cos1 + cos2 * sin1;
    const double cos4 = 2.0 * cos2 * cos2 - 1.0;
    const double sin4 = 2.0 * sin2 * cos2;
    const double t = 1.0 + kT1c * cos1 + kT1s * sin1 + 0.24 * cos2 + kT3c * cos3 + kT3s * sin3 + kT4c * cos4 +
                     kT4s * sin4;

    const double hOffset = (hMean - 275.0) / 25.0;
    const double dTheta = 30.0 * std::exp(-hOffset * hOffset);
    const double cMeanP7 = Pow7(cMeanP);
    const double rC = 2.0 * std::sqrt(cMeanP7 / (cMeanP7 + m_pow25To7));
    const double lOffset2 = (lMean - 50.0) * (lMean - 50.0);
    const double sL = 1.0 + 0.015 * lOffset2 / std::sqrt(20.0 + lOffset2);
    const double sC = 1.0 + 0.045 * cMeanP;
    const double sH = 1.0 + 0.015 * cMeanP * t;
    const double rT = -std::sin(Radians(2.0 * dTheta)) * rC;

    const double tL = dLp / (kL * sL);
    const double tC = dCp / (kC * sC);
    const double tH = dHp / (kH * sH);
    return std::sqrt(tL * tL + tC * tC + tH * tH + rT * tC * tH);
}
