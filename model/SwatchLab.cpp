#include "SwatchLab.h"

#include <algorithm>
#include <cmath>

namespace {

// D65 white on the scale Y = 1.
constexpr double WhiteX = 0.95047;
constexpr double WhiteY = 1.0;
constexpr double WhiteZ = 1.08883;
// The CIE constants of the L*a*b* formulas, exact.
constexpr double Epsilon = 216.0 / 24389.0;
constexpr double Kappa = 24389.0 / 27.0;

double linearOf(int level)
{
    const double encoded = level / 255.0;
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

int levelOf(double linear)
{
    const double clipped = std::clamp(std::isfinite(linear) ? linear : 0.0, 0.0, 1.0);
    const double encoded = clipped <= 0.0031308 ? 12.92 * clipped : 1.055 * std::pow(clipped, 1.0 / 2.4) - 0.055;
    return std::clamp(int(std::lround(encoded * 255.0)), 0, 255);
}

double labF(double ratio)
{
    return ratio > Epsilon ? std::cbrt(ratio) : (Kappa * ratio + 16.0) / 116.0;
}

double labFInverse(double f)
{
    const double cube = f * f * f;
    return cube > Epsilon ? cube : (116.0 * f - 16.0) / Kappa;
}

} // namespace

QVector<double> SwatchLab::fromSwatch(const QColor& swatch)
{
    const QColor rgb = swatch.toRgb();
    const double r = linearOf(rgb.red());
    const double g = linearOf(rgb.green());
    const double b = linearOf(rgb.blue());
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = labF(x / WhiteX);
    const double fy = labF(y / WhiteY);
    const double fz = labF(z / WhiteZ);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

namespace {

struct LinearRgb {
    double r;
    double g;
    double b;
    bool shown() const
    {
        // Within what rounding to eight bits leaves unchanged.
        constexpr double Margin = 1e-6;
        return r >= -Margin && r <= 1.0 + Margin && g >= -Margin && g <= 1.0 + Margin && b >= -Margin
            && b <= 1.0 + Margin;
    }
};

LinearRgb linearOfLab(double lightness, double a, double b)
{
    const double fy = (lightness + 16.0) / 116.0;
    const double fx = fy + a / 500.0;
    const double fz = fy - b / 200.0;
    // L* itself decides the lightness below the knee, as the forward formula does.
    const double y = lightness > Kappa * Epsilon ? fy * fy * fy : lightness / Kappa;
    const double x = labFInverse(fx) * WhiteX;
    const double z = labFInverse(fz) * WhiteZ;
    return {3.2404542 * x - 1.5371385 * y - 0.4985314 * z, -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
            0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
}

} // namespace

QColor SwatchLab::toSwatch(const QVector<double>& lab)
{
    if (lab.size() < 3 || !std::isfinite(lab.at(0)) || !std::isfinite(lab.at(1)) || !std::isfinite(lab.at(2)))
        return QColor(0, 0, 0);
    // A colour the screen cannot show keeps its lightness and hue and loses
    // only as much chroma as it must; cutting each channel on its own would
    // turn its hue (a light tint toward a paper at the screen's limit would
    // drift toward the paper's hue or beyond it).
    const double lightness = std::clamp(lab.at(0), 0.0, 100.0);
    LinearRgb rgb = linearOfLab(lightness, lab.at(1), lab.at(2));
    if (!rgb.shown()) {
        double inside = 0.0;
        double outside = 1.0;
        for (int step = 0; step < 40; ++step) {
            const double scale = (inside + outside) / 2.0;
            if (linearOfLab(lightness, lab.at(1) * scale, lab.at(2) * scale).shown())
                inside = scale;
            else
                outside = scale;
        }
        rgb = linearOfLab(lightness, lab.at(1) * inside, lab.at(2) * inside);
    }
    return QColor(levelOf(rgb.r), levelOf(rgb.g), levelOf(rgb.b));
}
