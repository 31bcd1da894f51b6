// Throughput of ReflToDensities for every status on a few thousand printed
// spectra, beside a baseline of the bare arithmetic: the same number of
// 31-point weighted sums per spectrum, each followed by a plain log10.

#include "huecalc.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSpectra = 4096;
constexpr int kWavelengths = 31;

// Inks on paper: one or two Gaussian absorption bands of random position,
// width and density over a paper of 80..95 %, from tints to solids.
std::vector<double> makeInks()
{
    std::vector<double> out(static_cast<size_t>(kSpectra) * kWavelengths);
    std::mt19937 rng(4242u);
    std::uniform_real_distribution<double> centre(420.0, 680.0), width(15.0, 60.0), density(0.0, 1.8),
        paper(80.0, 95.0);
    for (int s = 0; s < kSpectra; ++s) {
        const double p = paper(rng);
        const double c1 = centre(rng), w1 = width(rng), d1 = density(rng);
        const double c2 = centre(rng), w2 = width(rng), d2 = s % 2 ? density(rng) / 2 : 0.0;
        for (int i = 0; i < kWavelengths; ++i) {
            const double nm = 400.0 + 10.0 * i;
            const double d = d1 * std::exp(-0.5 * std::pow((nm - c1) / w1, 2.0))
                             + d2 * std::exp(-0.5 * std::pow((nm - c2) / w2, 2.0));
            out[static_cast<size_t>(s) * kWavelengths + i] = p * std::pow(10.0, -d);
        }
    }
    return out;
}

const std::vector<double>& inks()
{
    static const std::vector<double> values = makeInks();
    return values;
}

// Weighted sums of the status the densities take: statuses 4 and 5 read one
// value, the corrected statuses three bands and the visual.
int weightedSumsOf(int status)
{
    const int n = GetNumStatusResponses(status);
    return n > 0 ? n : 1;
}

void BM_ReflToDensities(benchmark::State& state)
{
    const int status = static_cast<int>(state.range(0));
    const std::vector<double>& refl = inks();
    for (auto _ : state) {
        for (int s = 0; s < kSpectra; ++s) {
            DENSITYSTRUCT d;
            ReflToDensities(&refl[static_cast<size_t>(s) * kWavelengths], nullptr, status, &d);
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSpectra);
    state.SetLabel("status " + std::to_string(status) + ", densities per spectrum: "
                   + std::to_string(weightedSumsOf(status)));
}
BENCHMARK(BM_ReflToDensities)->DenseRange(0, 9);

// Baseline: n weighted sums of the spectrum with integer weight rows (as the
// densities read them), each through log10, per spectrum.
void BM_Baseline_WeightedSumLog10(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double>& refl = inks();
    for (auto _ : state) {
        for (int s = 0; s < kSpectra; ++s) {
            const double* r = &refl[static_cast<size_t>(s) * kWavelengths];
            double d[9];
            for (int k = 0; k < n; ++k) {
                const std::int64_t* w = den_weight[1][k % 4];
                double sum = 0.0;
                for (int i = 0; i < kWavelengths; ++i)
                    sum += r[i] * static_cast<double>(w[i]);
                d[k] = -std::log10(sum * 1e-7);
            }
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSpectra);
    state.SetLabel("weighted sums per spectrum: " + std::to_string(n));
}
BENCHMARK(BM_Baseline_WeightedSumLog10)->Arg(1)->Arg(4)->Arg(6)->Arg(7);

}  // namespace

BENCHMARK_MAIN();
