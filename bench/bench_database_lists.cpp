// The lists of the local pages on a database of 500 colour libraries, 500 job
// templates and 500 jobs, and the colour table of a 10,000-colour library
// fetched whole, each beside a plain SELECT of the same rows in the same order
// run in the same process. After the run each list is printed as a ratio of its plain SELECT
// (aim: at most 2) together with its time per call (aim: well under 100 ms).

#include "BenchDatabase.h"
#include "BenchRatioReporter.h"
#include "DataAccessor.h"
#include "GeneralListItem.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Times list calls of DataAccessor and hand-written SELECTs against one shared database, then
// prints how they compare. The first benchmark that asks for the fixture has it filled; the later
// ones reuse the same rows, so each list and its SELECT see equal data. The benchmarks only read,
// so their order does not matter. After the run, main pairs the results by benchmark name.
constexpr int kItems = 500;
constexpr int kColors = 10000;
// The SELECT in BM_Baseline_ColorSelect spells this name out in its SQL, so a change here must be
// made there too.
const QString kBigLibrary = QStringLiteral("Big library");

// Each benchmark calls this before its timed loop, so the cost of filling the tables, paid once on
// the first call, stays out of the measured times.
BenchDatabase::Filled& fixture()
{
    static BenchDatabase::Filled f([](QSqlQuery& query) {
        // The statement must have exactly one placeholder, as one name is bound per execution.
        auto insertNames = [&](const QString& statement, const QString& prefix) {
            // Prepared once and executed kItems times; after each execution the next addBindValue
            // starts again at the first placeholder.
            query.prepare(statement);
            for (int i = 0; i < kItems; ++i) {
                // Mixed case, so that the case-free order has work to do.
                query.addBindValue(QStringLiteral("%1 %2").arg(i % 2 ? prefix.toLower() : prefix).arg((i * 7919) % kItems));
                query.exec();
            }
        };
        insertNames(QStringLiteral("INSERT INTO color_libraries (name, VersionDate, IsReadOnly) VALUES (?, '2026-01-01', 0)"),
                    QStringLiteral("Library"));
        insertNames(QStringLiteral("INSERT INTO job_templates (name, IsReadOnly) VALUES (?, 0)"), QStringLiteral("Template"));
        insertNames(QStringLiteral("INSERT INTO jobs (name) VALUES (?)"), QStringLiteral("Job"));
        // 7919 shares no factor with 10,000, so the colour names are all different but arrive
        // unsorted: c = 0, 1, 2 give "Colour 0", "Colour 7919", "Colour 5838". The same holds for
        // the 500 names above, where i = 1 gives "library 419" and i = 2 "Library 338".
        BenchDatabase::addColorLibrary(query, kBigLibrary, kColors,
                                       [](int c) { return QStringLiteral("Colour %1").arg((c * 7919) % kColors); });
    });
    return f;
}

// Reads every value of every row of a statement, as a list would.
int plainSelect(const QString& statement)
{
    QSqlQuery query;
    // Has to be set before exec; it spares the driver from caching rows for moving backwards.
    query.setForwardOnly(true);
    query.exec(statement);
    // Taken once per statement, so that the row loop pays for the values alone.
    const int columns = query.record().count();
    int rows = 0;
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(query.value(c));
        ++rows;
    }
    return rows;
}

void BM_getColorLibraryItems(benchmark::State& state)
{
    if (!fixture().ready)
        return state.SkipWithError("no database");
    // Declared outside the loop, so making the vector is not part of the time per call.
    QVector<GeneralListItem> items;
    for (auto _ : state) {
        DataAccessor::Instance()->getColorLibraryItems(items);
        benchmark::DoNotOptimize(items.size());
    }
}

void BM_Baseline_ColorLibrarySelect(benchmark::State& state)
{
    if (!fixture().ready)
        return state.SkipWithError("no database");
    // NOCASE sorts "library 419" among the "Library" names; the second key, the plain name,
    // settles the order of names that differ in case only.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            plainSelect(QStringLiteral("SELECT name, versionDate, IsReadOnly FROM color_libraries ORDER BY name COLLATE NOCASE, name")));
}

void BM_getJobTemplateItems(benchmark::State& state)
{
    if (!fixture().ready)
        return state.SkipWithError("no database");
    QVector<GeneralListItem> items;
    for (auto _ : state) {
        DataAccessor::Instance()->getJobTemplateItems(items);
        benchmark::DoNotOptimize(items.size());
    }
}

void BM_Baseline_JobTemplateSelect(benchmark::State& state)
{
    if (!fixture().ready)
        return state.SkipWithError("no database");
    // The statement is prepared and run anew in every iteration, so its parsing and sorting count
    // towards the baseline.
    for (auto _ : state)
        benchmark::DoNotOptimize(plainSelect(QStringLiteral("SELECT name, IsReadOnly FROM job_templates ORDER BY name COLLATE NOCASE, name")));
}

void BM_GetJobNames(benchmark::State& state)
{
    if (!fixture().ready)
        return state.SkipWithError("no database");
    // Shared by all iterations, as in the other list benchmarks.
    QStringList names;
    for (auto _ : state) {
        DataAccessor::Instance()->GetJobNames(names);
        benchmark::DoNotOptimize(names.size());
    }
}

void BM_Baseline_JobSelect(benchmark::State& state)
{
    if (!fixture().ready)
        return state.SkipWithError("no database");
    for (auto _ : state)
        benchmark::DoNotOptimize(plainSelect(QStringLiteral("SELECT name FROM jobs ORDER BY name COLLATE NOCASE, name")));
}

void BM_ColorLibraryModel(benchmark::State& state)
{
    if (!fixture().ready)
        return state.SkipWithError("no database");
    for (auto _ : state) {
        // The caller owns the returned model. It is deleted at the end of each iteration, so the
        // time covers building and destroying it.
        std::unique_ptr<QAbstractItemModel> model(
            DataAccessor::Instance()->itemModelForColorLibraryWithName(kBigLibrary, Ombrel::FilterNone));
        benchmark::DoNotOptimize(model->rowCount());
    }
}

void BM_Baseline_ColorSelect(benchmark::State& state)
{
    if (!fixture().ready)
        return state.SkipWithError("no database");
    // The join finds the library by name, so that look-up is part of the baseline too.
    for (auto _ : state)
        benchmark::DoNotOptimize(plainSelect(QStringLiteral(
            "SELECT c.isKolvane, c.name, c.m0type, c.m1type, c.m2type, c.m3type, c.rgb FROM colors c "
            "JOIN color_libraries l ON c.color_library_id = l.id WHERE l.name = 'Big library' ORDER BY c.name")));
}

// The function names become the benchmark names that main looks up as strings: a renamed function
// needs its entry in pairs changed as well. Milliseconds match the unit printed there.
BENCHMARK(BM_getColorLibraryItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_ColorLibrarySelect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_getJobTemplateItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_JobTemplateSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetJobNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_JobSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorLibraryModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_ColorSelect)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The application object and the test mode come before the run, because the database is set up
    // only once a benchmark asks for it.
    QCoreApplication app(argc, argv);
    // Never the user's own database or cloud cache.
    QStandardPaths::setTestModeEnabled(true);
    return BenchRatioReporter::run(argc, argv, [](const BenchRatioReporter& reporter) {
        const struct {
            const char* ours;
            const char* baseline;
            const char* what;
        } pairs[] = {
            {"BM_getColorLibraryItems", "BM_Baseline_ColorLibrarySelect", "getColorLibraryItems (500 libraries)"},
            {"BM_getJobTemplateItems", "BM_Baseline_JobTemplateSelect", "getJobTemplateItems (500 templates)"},
            {"BM_GetJobNames", "BM_Baseline_JobSelect", "GetJobNames (500 jobs)"},
            {"BM_ColorLibraryModel", "BM_Baseline_ColorSelect", "colour-library model (10,000 colours)"},
        };
        std::printf("\nLists relative to a plain SELECT of the same rows (aim: at most 2; each call well under 100 ms):\n");
        for (const auto& pair : pairs) {
            const double ratio = reporter.ratio(pair.ours, pair.baseline);
            // A pair with a negative ratio gets no line in the report.
            if (ratio >= 0.0)
                std::printf("  %-40s %.3f   (%.3f ms per call)\n", pair.what, ratio, reporter.cpuTime(pair.ours));
        }
    });
}
