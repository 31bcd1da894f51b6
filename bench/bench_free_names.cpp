// Free names for the colours of a library that came in with many colours of
// one name (RepeatedColorNames::makeUnique, the rule of FreeNames, on the GUI
// thread): 10,000 and 20,000 colours of one name, beside a baseline measured in
// the same run, the same library with every name different (the pass that
// finds nothing to rename). Both build their library in the timed loop, so the
// ratios below are the renaming's own cost over that of a library with unique
// names, and the growth from 10,000 to 20,000 colours (aim: about 2, as the
// cost per colour stays the same; a search from "(2)" for every colour grows
// by 4).

#include "BenchRatioReporter.h"
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "RepeatedColorNames.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdio>

namespace {

void fill(Ombrel::ColorLibrary& library, int count, bool oneName)
{
    for (int i = 0; i < count; ++i) {
        auto* color = new Ombrel::ColorLibraryColor;
        color->setName(oneName ? QStringLiteral("Process Black") : QStringLiteral("Process Black %1").arg(i));
        library.AddColor(color);
    }
}

void run(benchmark::State& state, bool oneName)
{
    const int count = int(state.range(0));
    int renamed = 0;
    for (auto _ : state) {
        Ombrel::ColorLibrary library;
        fill(library, count, oneName);
        renamed += Ombrel::RepeatedColorNames::makeUnique(library).size();
    }
    benchmark::DoNotOptimize(renamed);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_OneName(benchmark::State& state)
{
    run(state, true);
}

void BM_Baseline_UniqueNames(benchmark::State& state)
{
    run(state, false);
}

BENCHMARK(BM_OneName)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_UniqueNames)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return BenchRatioReporter::run(argc, argv, [](const BenchRatioReporter& reporter) {
        for (const char* count : {"10000", "20000"}) {
            const double ratio = reporter.ratio(std::string("BM_OneName/") + count,
                                                std::string("BM_Baseline_UniqueNames/") + count);
            if (ratio >= 0.0)
                std::printf("\n%s colours of one name relative to %s of unique names: %.2f", count, count, ratio);
        }
        const double growth = reporter.ratio("BM_OneName/20000", "BM_OneName/10000");
        const double baselineGrowth = reporter.ratio("BM_Baseline_UniqueNames/20000", "BM_Baseline_UniqueNames/10000");
        if (growth >= 0.0 && baselineGrowth >= 0.0)
            std::printf("\nGrowth from 10,000 to 20,000 colours of one name (aim: about 2, as unique names: %.2f): "
                        "%.2f\n", baselineGrowth, growth);
    });
}
