// Throughput of ReflToCIELAB on a few thousand realistic reflectance spectra,
// beside LittleCMS converting the same number of XYZ values to L*a*b*.

#include "huecalc.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kSpectra = 4096;

// Paper white with one or two ink absorption bands of varying position,
// width and strength, and a few fluorescent papers above 100 %.
std::vector<double> makeSpectra()
{
    std::vector<double> spectra(static_cast<size_t>(kSpectra) * 31);
    unsigned int seed = 12345u;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };
    for (int s = 0; s < kSpectra; ++s) {
        const double paper = 85.0 + 10.0 * next();
        const double c1 = 420.0 + 260.0 * next(), w1 = 20.0 + 50.0 * next(), d1 = 0.95 * next();
        const double c2 = 420.0 + 260.0 * next(), w2 = 20.0 + 50.0 * next(), d2 = (s % 3 == 0) ? 0.9 * next() : 0.0;
        const double brightener = (s % 17 == 0) ? 12.0 : 0.0;
        for (int i = 0; i < 31; ++i) {
            const double nm = 400.0 + 10.0 * i;
            const double t1 = 1.0 - d1 * std::exp(-0.5 * std::pow((nm - c1) / w1, 2.0));
            const double t2 = 1.0 - d2 * std::exp(-0.5 * std::pow((nm - c2) / w2, 2.0));
            const double fluorescence = brightener * std::exp(-0.5 * std::pow((nm - 440.0) / 20.0, 2.0));
            spectra[static_cast<size_t>(s) * 31 + i] = paper * t1 * t2 + fluorescence;
        }
    }
    return spectra;
}

const std::vector<double>& spectra()
{
    static const std::vector<double> values = makeSpectra();
    return values;
}

void BM_ReflToCIELAB(benchmark::State& state)
{
    const std::vector<double>& refl = spectra();
    for (auto _ : state) {
        for (int s = 0; s < kSpectra; ++s) {
            double lab[3];
            ReflToCIELAB(&refl[static_cast<size_t>(s) * 31], ILLUM_D50_2, lab);
            benchmark::DoNotOptimize(lab);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSpectra);
}
BENCHMARK(BM_ReflToCIELAB);

// Baseline: LittleCMS XYZ -> L*a*b* of the same spectra's XYZ (the spectral
// summation is not part of it).
void BM_Baseline_LittleCmsXYZ2Lab(benchmark::State& state)
{
    const std::vector<double>& refl = spectra();
    std::vector<cmsCIEXYZ> xyz(kSpectra);
    for (int s = 0; s < kSpectra; ++s) {
        double v[3];
        ReflToXYZ(&refl[static_cast<size_t>(s) * 31], ILLUM_D50_2, v);
        xyz[s] = {v[0] / 100.0, v[1] / 100.0, v[2] / 100.0};
    }
    const cmsCIEXYZ white = {0.96422, 1.0, 0.82521};
    for (auto _ : state) {
        for (int s = 0; s < kSpectra; ++s) {
            cmsCIELab lab;
            cmsXYZ2Lab(&white, &lab, &xyz[s]);
            benchmark::DoNotOptimize(lab);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSpectra);
}
BENCHMARK(BM_Baseline_LittleCmsXYZ2Lab);

}  // namespace

BENCHMARK_MAIN();
