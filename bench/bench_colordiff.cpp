// Colour differences over a million L*a*b* pairs: LabToDE2000, LabToDEcmc and
// LabToDE94 beside LittleCMS's cmsCIE2000DeltaE, cmsCMCdeltaE and
// cmsCIE94DeltaE on the same pairs. After the run each of ours is printed as
// a ratio of its time per pair to the LittleCMS function's (below 1: faster).

#include "BenchRatioReporter.h"
#include "huecalc.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// One set of pairs, built on first use, is shared by the benchmarks of this project's functions
// and of LittleCMS. Each benchmark passes a small lambda to runOurs or runLittleCms, which sums
// the differences over the whole set, so one iteration is a million calls. main hands over to
// BenchRatioReporter::run and, once the benchmarks are done, looks their times up by name to print
// the ratios.
constexpr int kPairs = 1000000;

// The same pairs in the two layouts the functions take, so no conversion falls into the timed
// loops. Pair n is at index n * 3 of lab1 and lab2 and at index n of cms1 and cms2.
struct Pairs {
    std::vector<double> lab1;  // kPairs x 3
    std::vector<double> lab2;
    std::vector<cmsCIELab> cms1;
    std::vector<cmsCIELab> cms2;
};

// Colours over the whole L*a*b* range, half of the partners close (tolerance
// work), half anywhere.
Pairs makePairs()
{
    Pairs p;
    p.lab1.resize(static_cast<size_t>(kPairs) * 3);
    p.lab2.resize(static_cast<size_t>(kPairs) * 3);
    p.cms1.resize(kPairs);
    p.cms2.resize(kPairs);
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    auto uniform = [&state](double lo, double hi) {
        // The multiplication wraps modulo 2^64. Dropping the 11 low bits, the weakest of such a
        // generator, leaves 53, which a double holds exactly; dividing by 2^53 gives a fraction
        // from 0 to just below 1.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + (hi - lo) * static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (int n = 0; n < kPairs; ++n) {
        double* a = &p.lab1[static_cast<size_t>(n) * 3];
        double* b = &p.lab2[static_cast<size_t>(n) * 3];
        a[0] = uniform(5, 100);
        a[1] = uniform(-90, 90);
        a[2] = uniform(-90, 90);
        // For odd n, a* and b* shift by at most 6 and L*, through the division by 4, by at most
        // 1.5; for even n the limits are 120 and 30.
        const double spread = n % 2 ? 6.0 : 120.0;
        b[0] = a[0] + uniform(-spread, spread) / 4;
        b[1] = a[1] + uniform(-spread, spread);
        b[2] = a[2] + uniform(-spread, spread);
        p.cms1[n] = {a[0], a[1], a[2]};
        p.cms2[n] = {b[0], b[1], b[2]};
    }
    return p;
}

const Pairs& pairs()
{
    static const Pairs values = makePairs();
    return values;
}

template <typename Fn>
void runOurs(benchmark::State& state, Fn fn)
{
    // Fetched before the loop, where timing starts, so generating the pairs is not measured.
    const Pairs& p = pairs();
    for (auto _ : state) {
        double sum = 0.0;
        for (int n = 0; n < kPairs; ++n) {
            double de;
            fn(&p.lab1[static_cast<size_t>(n) * 3], &p.lab2[static_cast<size_t>(n) * 3], &de);
            sum += de;
        }
        // Every result goes into the sum, so keeping the sum alive stops the compiler from
        // dropping the calls.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

template <typename Fn>
void runLittleCms(benchmark::State& state, Fn fn)
{
    const Pairs& p = pairs();
    for (auto _ : state) {
        double sum = 0.0;
        for (int n = 0; n < kPairs; ++n)
            sum += fn(&p.cms1[n], &p.cms2[n]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_LabToDE2000(benchmark::State& state)
{
    runOurs(state, [](const double* a, const double* b, double* out) { LabToDE2000(a, b, out, 1.0, 1.0); });
}
void BM_Baseline_cmsCIE2000DeltaE(benchmark::State& state)
{
    runLittleCms(state, [](const cmsCIELab* a, const cmsCIELab* b) { return cmsCIE2000DeltaE(a, b, 1.0, 1.0, 1.0); });
}

// CMC(2:1); the standard is our second argument and LittleCMS's first.
void BM_LabToDEcmc(benchmark::State& state)
{
    runOurs(state, [](const double* a, const double* b, double* out) { LabToDEcmc(b, a, out, 2.0, 1.0); });
}
void BM_Baseline_cmsCMCdeltaE(benchmark::State& state)
{
    runLittleCms(state, [](const cmsCIELab* a, const cmsCIELab* b) { return cmsCMCdeltaE(a, b, 2.0, 1.0); });
}

void BM_LabToDE94(benchmark::State& state)
{
    runOurs(state, [](const double* a, const double* b, double* out) { LabToDE94(a, b, out, 1.0, 1.0); });
}
void BM_Baseline_cmsCIE94DeltaE(benchmark::State& state)
{
    runLittleCms(state, [](const cmsCIELab* a, const cmsCIELab* b) { return cmsCIE94DeltaE(a, b); });
}

// Both sides of a comparison need the same unit, because the reporter divides times already scaled
// to it.
BENCHMARK(BM_LabToDE2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_cmsCIE2000DeltaE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabToDEcmc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_cmsCMCdeltaE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabToDE94)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_cmsCIE94DeltaE)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return BenchRatioReporter::run(argc, argv, [](const BenchRatioReporter& reporter) {
        static const char* const comparisons[][2] = {
            {"BM_LabToDE2000", "BM_Baseline_cmsCIE2000DeltaE"},
            {"BM_LabToDEcmc", "BM_Baseline_cmsCMCdeltaE"},
            {"BM_LabToDE94", "BM_Baseline_cmsCIE94DeltaE"},
        };
        std::printf("\nTime per pair relative to LittleCMS (below 1: faster):\n");
        for (const auto& comparison : comparisons) {
            const double ratio = reporter.ratio(comparison[0], comparison[1]);
            // A negative ratio means that one of the two has no time, for instance because a
            // filter left it out, and its line is skipped. The offsets cut off BM_ (3 characters)
            // and BM_Baseline_ (12).
            if (ratio >= 0.0)
                std::printf("  %-16s / %-30s %.3f\n", comparison[0] + 3, comparison[1] + 12, ratio);
        }
    });
}
