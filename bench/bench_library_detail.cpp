// The detail of a 10,000-colour local library on the colour-library page, from
// setDetailData until the table has been painted, beside a bare QTableView
// with a sort proxy on the same model (made the same way) in the same run.
// After the run the page is printed as a ratio of the bare table (aim: at
// most 1.5). Runs offscreen unless another platform is asked for.

#include "BenchDatabase.h"
#include "BenchRatioReporter.h"
#include "ColorLibrariesForm.h"
#include "DBSource.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kColors = 10000;
const QString kLibrary = QStringLiteral("Big library");

BenchDatabase::Filled& fixture()
{
    // Names of every length, so that fitting the columns has work to do.
    static BenchDatabase::Filled f([](QSqlQuery& query) {
        BenchDatabase::addColorLibrary(query, kLibrary, kColors, [](int c) {
            return QStringLiteral("Colour %1 %2").arg((c * 7919) % kColors).arg(QString(c % 23, QLatin1Char('x')));
        });
    });
    return f;
}

void BM_SetDetailData(benchmark::State& state)
{
    if (!fixture().ready)
        return state.SkipWithError("no database");
    DBSource source;
    ColorLibrariesForm page;
    page.Initialize(&source, true, true);
    page.resize(1000, 700);
    page.show();
    for (auto _ : state) {
        page.setDetailData(kLibrary, GeneralListItem::E_ColorLibrary);
        page.detailTable()->viewport()->repaint();
        benchmark::DoNotOptimize(page.detailTable()->model()->rowCount());
    }
}

void BM_Baseline_BareTable(benchmark::State& state)
{
    if (!fixture().ready)
        return state.SkipWithError("no database");
    DBSource source;
    QTableView table;
    table.setSortingEnabled(true);
    table.resize(750, 700);
    table.show();
    std::unique_ptr<QSortFilterProxyModel> proxy;
    for (auto _ : state) {
        auto next = std::make_unique<QSortFilterProxyModel>();
        next->setSourceModel(source.itemModelForColorLibraryWithName(kLibrary, GeneralListItem::E_ColorLibrary,
                                                                     Ombrel::FilterNone));
        table.setModel(next.get());
        proxy = std::move(next);
        table.sortByColumn(1, Qt::AscendingOrder);
        table.resizeColumnsToContents();
        table.viewport()->repaint();
        benchmark::DoNotOptimize(table.model()->rowCount());
    }
}

BENCHMARK(BM_SetDetailData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_BareTable)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Never the user's own database.
    QStandardPaths::setTestModeEnabled(true);
    return BenchRatioReporter::run(argc, argv, [](const BenchRatioReporter& reporter) {
        const double ratio = reporter.ratio("BM_SetDetailData", "BM_Baseline_BareTable");
        if (ratio < 0)
            std::printf("\nlibrary detail: no ratio (a benchmark did not run)\n");
        else
            std::printf("\nlibrary detail (10,000 colours) / bare table with sort proxy: %.2fx (aim: at most 1.5x)\n",
                        ratio);
    });
}
