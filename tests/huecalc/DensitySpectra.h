#ifndef TESTS_HUECALC_DENSITYSPECTRA_H
#define TESTS_HUECALC_DENSITYSPECTRA_H

// Spectra of printed inks and papers for the density tests, in percent
// reflectance at 400..700 nm in 10 nm steps.

#include <array>
#include <cmath>
#include <initializer_list>
#include <random>
#include <vector>

namespace densityspectra {

using Spectrum = std::array<double, 31>;

constexpr double kSentinel = -12345.0;

inline double nmOf(int index)
{
    return 400.0 + 10.0 * index;
}

inline Spectrum flat(double percent)
{
    Spectrum s;
    s.fill(percent);
    return s;
}

// An absorption band: optical density `density` at centreNm, Gaussian in
// wavelength with the given standard deviation, over a paper of `base` percent.
struct Band {
    double centreNm;
    double widthNm;
    double density;
};

inline Spectrum ink(std::initializer_list<Band> bands, double base = 90.0)
{
    Spectrum s;
    for (int i = 0; i < 31; ++i) {
        double d = 0.0;
        for (const Band& b : bands)
            d += b.density * std::exp(-0.5 * std::pow((nmOf(i) - b.centreNm) / b.widthNm, 2.0));
        s[i] = base * std::pow(10.0, -d);
    }
    return s;
}

inline Spectrum cyan(double density = 1.4) { return ink({{620.0, 45.0, density}}); }
inline Spectrum magenta(double density = 1.4) { return ink({{530.0, 35.0, density}}); }
inline Spectrum yellow(double density = 1.2) { return ink({{445.0, 30.0, density}}); }

// A reproducible set of smooth spectra, from near white to near black.
inline std::vector<Spectrum> randomInks(int count, unsigned seed = 20261214u)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> centre(420.0, 680.0), width(15.0, 60.0), density(0.0, 2.0),
        base(60.0, 100.0);
    std::vector<Spectrum> out;
    out.reserve(count);
    for (int k = 0; k < count; ++k)
        out.push_back(ink({{centre(rng), width(rng), density(rng)}, {centre(rng), width(rng), density(rng) / 2}},
                          base(rng)));
    return out;
}

}  // namespace densityspectra

#endif  // TESTS_HUECALC_DENSITYSPECTRA_H
