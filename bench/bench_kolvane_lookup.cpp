// Cloud-colour look-up by GUID, as the colour lists ask it while they paint:
// KolvaneController::ColorLibraryColor for 1,000 mixed-case GUIDs (half of them
// cached) over 20 palettes of 1,000 colours, beside a plain QHash look-up of the
// same lower-cased keys. After the run the controller's time is printed as a
// ratio of the QHash time (the aim is at most 1.2).

#include "BenchRatioReporter.h"
#include "ColorLibraryColor.h"
#include "KolvaneController.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

constexpr int kPalettes = 20;
constexpr int kColorsPerPalette = 1000;
constexpr int kQueries = 1000;

QString guidOf(int palette, int color)
{
    return QStringLiteral("{3f2504e0-4f89-11d3-%1-%2}")
        .arg(palette, 4, 16, QLatin1Char('0'))
        .arg(color, 12, 16, QLatin1Char('0'));
}

struct Fixture {
    std::unique_ptr<KolvaneController> controller;
    QHash<QString, int> baseline;   // the same lower-cased keys
    QStringList queries;            // mixed case, half present

    Fixture()
        : controller(new KolvaneController)
    {
        controller->setPaletteLoader([](Ombrel::KolvaneColorLibrary& library, const QString& id) {
            const int palette = id.mid(1).toInt();
            for (int c = 0; c < kColorsPerPalette; ++c) {
                auto* color = new Ombrel::ColorLibraryColor;
                color->setGuid(guidOf(palette, c));
                library.AddColor(color);
            }
            return true;
        });
        for (int p = 0; p < kPalettes; ++p) {
            controller->ColorLibrary(QStringLiteral("P%1").arg(p, 2, 10, QLatin1Char('0')));
            for (int c = 0; c < kColorsPerPalette; ++c)
                baseline.insert(guidOf(p, c), p * kColorsPerPalette + c);
        }
        for (int q = 0; q < kQueries; ++q) {
            const QString guid = q % 2 == 0 ? guidOf((q * 7) % kPalettes, (q * 37) % kColorsPerPalette)
                                            : guidOf(kPalettes + q % 5, q);   // not cached
            queries << (q % 3 == 0 ? guid.toUpper() : guid);
        }
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_KolvaneColorLibraryColor(benchmark::State& state)
{
    Fixture& f = fixture();
    int found = 0;
    for (auto _ : state) {
        for (const QString& guid : f.queries)
            found += f.controller->ColorLibraryColor(guid) != nullptr;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kQueries);
}

void BM_Baseline_QHashLookup(benchmark::State& state)
{
    Fixture& f = fixture();
    QStringList lowered;
    for (const QString& guid : f.queries)
        lowered << guid.toLower();
    int found = 0;
    for (auto _ : state) {
        for (const QString& key : lowered)
            found += f.baseline.contains(key);
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kQueries);
}

BENCHMARK(BM_KolvaneColorLibraryColor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_QHashLookup)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return BenchRatioReporter::run(argc, argv, [](const BenchRatioReporter& reporter) {
        const double ratio = reporter.ratio("BM_KolvaneColorLibraryColor", "BM_Baseline_QHashLookup");
        if (ratio >= 0.0)
            std::printf("\nColour look-up by GUID relative to a QHash look-up of lower-cased keys "
                        "(aim: at most 1.2): %.3f\n", ratio);
    });
}
