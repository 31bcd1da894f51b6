// Free names for the colours of a library that came in with many colours of
// one name (RepeatedColorNames::makeUnique, the rule of FreeNames, on the GUI
// thread), each beside a baseline measured in the same run:
// - 10,000 and 20,000 colours of one name, beside the same library with every
//   name different (the pass that finds nothing to rename);
// - 10,000 and 20,000 names of 255 characters that differ only in their last
//   characters, each twice: every second colour is renamed, and the name is
//   shortened to make room for its number, so that every renamed colour meets
//   the same candidates ("<the first 251 characters> (2)", ...). Its baseline
//   is the same library with every colour's name different.
// Every run builds its library in the timed loop, so the ratios below are the
// renaming's own cost over that of a library with unique names, and the
// growth from 10,000 to 20,000 (aim: about 2, as the cost per colour stays the
// same; a search from "(2)" for every colour grows by 4).

#include "BenchRatioReporter.h"
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "NameLimit.h"
#include "RepeatedColorNames.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdio>
#include <functional>

namespace {

void add(Ombrel::ColorLibrary& library, const QString& name)
{
    auto* color = new Ombrel::ColorLibraryColor;
    color->setName(name);
    library.AddColor(color);
}

// A name of the longest length that differs from the others of its count in its last characters only.
QString longName(int i)
{
    const QString number = QString::number(i);
    return QString(Ombrel::MaxNameLength - number.size(), QLatin1Char('n')) + number;
}

void run(benchmark::State& state, const std::function<void(Ombrel::ColorLibrary&, int)>& fill)
{
    const int count = int(state.range(0));
    int renamed = 0;
    for (auto _ : state) {
        Ombrel::ColorLibrary library;
        fill(library, count);
        renamed += Ombrel::RepeatedColorNames::makeUnique(library).size();
    }
    benchmark::DoNotOptimize(renamed);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_OneName(benchmark::State& state)
{
    run(state, [](Ombrel::ColorLibrary& library, int count) {
        for (int i = 0; i < count; ++i)
            add(library, QStringLiteral("Process Black"));
    });
}

void BM_Baseline_UniqueNames(benchmark::State& state)
{
    run(state, [](Ombrel::ColorLibrary& library, int count) {
        for (int i = 0; i < count; ++i)
            add(library, QStringLiteral("Process Black %1").arg(i));
    });
}

void BM_LongNamesTwice(benchmark::State& state)
{
    run(state, [](Ombrel::ColorLibrary& library, int count) {
        for (int i = 0; i < count; ++i) {
            add(library, longName(i));
            add(library, longName(i));
        }
    });
}

void BM_Baseline_LongUniqueNames(benchmark::State& state)
{
    run(state, [](Ombrel::ColorLibrary& library, int count) {
        for (int i = 0; i < 2 * count; ++i)
            add(library, longName(i));
    });
}

BENCHMARK(BM_OneName)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_UniqueNames)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongNamesTwice)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_LongUniqueNames)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void report(const BenchRatioReporter& reporter, const char* measured, const char* baseline, const char* what,
            const char* baselineWhat)
{
    for (const char* count : {"10000", "20000"}) {
        const double ratio =
            reporter.ratio(std::string(measured) + "/" + count, std::string(baseline) + "/" + count);
        if (ratio >= 0.0)
            std::printf("\n%s %s relative to %s %s: %.2f", count, what, count, baselineWhat, ratio);
    }
    const double growth = reporter.ratio(std::string(measured) + "/20000", std::string(measured) + "/10000");
    const double baselineGrowth =
        reporter.ratio(std::string(baseline) + "/20000", std::string(baseline) + "/10000");
    if (growth >= 0.0 && baselineGrowth >= 0.0)
        std::printf("\nGrowth from 10,000 to 20,000 %s (aim: about 2, as %s: %.2f): %.2f\n", what, baselineWhat,
                    baselineGrowth, growth);
}

}  // namespace

int main(int argc, char** argv)
{
    return BenchRatioReporter::run(argc, argv, [](const BenchRatioReporter& reporter) {
        report(reporter, "BM_OneName", "BM_Baseline_UniqueNames", "colours of one name", "unique names");
        report(reporter, "BM_LongNamesTwice", "BM_Baseline_LongUniqueNames",
               "255-character names differing at their end, each twice", "unique 255-character names");
    });
}
