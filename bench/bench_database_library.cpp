// A generated 10,000-colour library (spectra for M0-M3, L*a*b*, a density, two
// tolerances, four shared specifications) stored through the local data source
// into the database and read back, each beside SQLite's C interface writing or
// selecting the same rows with statements prepared once, in the same run.
// After the run both are printed as ratios of their baseline (aims: the store
// at most 2, the read at most 1), then the read once more into a heap that an
// earlier read has grown (no aim: it shows what fresh heap pages cost the
// first read), the edit path (one colour of the library read by name) beside
// one pass that finds that colour, and the start-up check (open, quick_check,
// upgrade plan) of that database. Last, the fresh pages of memory each read
// takes (first touches, counted as minor page faults) beside what one costs on
// this machine, measured in the same run, and what the read's ratio is
// without them.

#include "BenchFreshPages.h"
#include "BenchRatioReporter.h"
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorLibrary.h"
#include "DBSource.h"
#include "DataAccessor.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Names run from "Colour 0" to "Colour 9999". The heading printed by main says 10,000 as fixed
// text and kEditedColor names "Colour 5000", so a new count must keep both in step.
constexpr int kColors = 10000;
// Both ways of storing use this one name and the selects bind it, so the same queries find the
// library whichever of the two wrote it.
const QString kName = QStringLiteral("Big library");

using Ombrel::ColorLibraryColor;

// Minor page faults per timed iteration, by benchmark.
std::map<std::string, double> g_faultsPerIteration;

// Runs the timed loop of `state`, `work` once an iteration (false: it
// failed), and keeps its page faults per iteration under `key`.
template <class Work>
bool timeCountingFaults(benchmark::State& state, const char* key, Work work)
{
    // Taken before the loop, so what ran earlier in the benchmark, such as the store or an untimed
    // read, stays out of the count.
    const long before = benchMinorFaults();
    for (auto _ : state) {
        if (!work())
            return false;
    }
    // Reached only when no iteration failed, so a failed run adds no entry and main prints no page
    // figures for that key. When a benchmark function is called more than once, the last complete
    // run replaces the earlier value.
    g_faultsPerIteration[key] = double(benchMinorFaults() - before) / double(state.iterations());
    return true;
}

// The same colour and filter give the same values in each run, between 0.05 and 0.949. Example:
// colour 5000, filter 2, i = 3 gives (155000 + 21 + 2) % 900 = 223, so 0.05 + 0.223 = 0.273. The
// 31 values stand for the columns reflValue400 to reflValue700 in steps of 10.
QVector<double> spectrum(int color, int filter)
{
    QVector<double> values(31);
    for (int i = 0; i < 31; ++i)
        values[i] = 0.05 + ((color * 31 + i * 7 + filter) % 900) / 1000.0;
    return values;
}

// The four specifications are added to the library first, because each colour's data points at one
// of them: spectra at that of their own filter, L*a*b* and density at that of M0.
std::unique_ptr<Ombrel::ColorLibrary> generatedLibrary()
{
    auto library = std::make_unique<Ombrel::ColorLibrary>();
    QSharedPointer<Ombrel::ColorSpecification> specs[4];
    for (int f = 0; f < 4; ++f)
        specs[f] = library->colorSpecifications().AddSpecification(
            Ombrel::DefaultColorSpecification(static_cast<Ombrel::EFilter>(f)));
    for (int c = 0; c < kColors; ++c) {
        auto* color = new ColorLibraryColor;
        color->setName(QStringLiteral("Colour %1").arg(c));
        color->setGuid(QStringLiteral("{guid-%1}").arg(c));
        for (int f = 0; f < 4; ++f) {
            ColorLibraryColor::ColorDataDoubles data(spectrum(c, f));
            data.setSpecification(specs[f]);
            color->setColorData(data, static_cast<Ombrel::EFilter>(f), Ombrel::ColorSpaceSpectral);
        }
        // The three remainders repeat at different lengths, which keeps L* in 50 to 89, a* in -15
        // to 14 and b* in -10 to 9. Colour 5000 gets 50, 20 - 15 = 5 and 0 - 10 = -10.
        ColorLibraryColor::ColorDataLabLch lab({50.0 + c % 40, c % 30 - 15.0, c % 20 - 10.0});
        lab.setSpecification(specs[0]);
        color->setColorData(lab, Ombrel::FilterM0, Ombrel::ColorSpaceLab);
        ColorLibraryColor::ColorDataDensity density;
        density.setSpecification(specs[0]);
        // The remainder is taken before the division, and dividing by 100.0 keeps the fraction:
        // densities run from 1.00 to 1.99, and colour 1234 gets 1.34.
        density.setDensityValue(1.0 + c % 100 / 100.0);
        density.setDensityStatus(Ombrel::DensityStatusT);
        color->setColorData(density, Ombrel::FilterM0, Ombrel::ColorSpaceDensity);
        // insertWithCApi repeats the illuminant text and the value 2 as literals in its SQL and
        // reads only the type from the library. A change to the other two must be made there as
        // well, or the two stores no longer write the same rows.
        for (Tolerance::EToleranceType type : {Tolerance::ToleranceDE00, Tolerance::ToleranceDDensity}) {
            Tolerance tolerance;
            tolerance.SetToleranceType(type);
            tolerance.IllumObs = QStringLiteral("D50/2");
            tolerance.SetValue(1, 2.0);
            color->addTolerance(tolerance);
        }
        library->AddColor(color);
    }
    return library;
}

// Holds what the benchmarks share: the generated library, the temporary database and a plain
// SQLite connection to it beside the one of the data source. The directory is declared first and
// so is destroyed last, after the destructor has closed the connection to the file in it.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<Ombrel::ColorLibrary> library = generatedLibrary();
    sqlite3* db = nullptr;
    bool ready = false;

    Fixture()
    {
        DataAccessor* accessor = DataAccessor::Instance();
        // The path has to be set before prepareDatabase, so that the database is prepared in the
        // temporary directory, which is removed with the fixture.
        accessor->setDatabasePath(dir.filePath(QStringLiteral("db.sqlite")));
        QString reason;
        // On failure ready stays false and db stays null. Each benchmark tests ready before it
        // touches the database and skips itself with an error.
        if (!accessor->prepareDatabase(&reason)) {
            std::fprintf(stderr, "database not prepared: %s\n", qPrintable(reason));
            return;
        }
        ready = sqlite3_open(qPrintable(accessor->databasePath()), &db) == SQLITE_OK
            && sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Closing a null connection does nothing, so this also holds when the database could not be
    // prepared.
    ~Fixture() { sqlite3_close(db); }

    // Empties the library tables (the foreign keys take the rows along).
    void clear() { sqlite3_exec(db, "DELETE FROM color_libraries", nullptr, nullptr, nullptr); }
};

Fixture& fixture()
{
    // Built on the first call and kept until the program ends. That call comes from a benchmark,
    // so after main has switched on the test mode, and the benchmarks make it ahead of their timed
    // loops, so generating the library is not measured.
    static Fixture f;
    return f;
}

// One statement prepared once, bound and stepped per row.
struct Statement {
    // Owned by this object and finalized with it. The struct must not be copied, since both copies
    // would finalize the same statement.
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    // Executes the insert once and returns the new row's id, which the caller uses as the parent
    // id of dependent rows. The reset lets the statement run again, and clearing the bindings sets
    // each parameter to NULL, so a caller has to bind them all for each row, even those that do
    // not change.
    sqlite3_int64 run(sqlite3* db)
    {
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return sqlite3_last_insert_rowid(db);
    }
};

// The UTF-8 bytes die when this function returns, before the statement is stepped.
// SQLITE_TRANSIENT makes SQLite take its own copy.
void bindText(sqlite3_stmt* stmt, int i, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(stmt, i, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
}

// The rows the data source writes, through the C interface.
void insertWithCApi(sqlite3* db, const Ombrel::ColorLibrary& library)
{
    // One transaction spans all rows; otherwise each insert would commit by itself and the
    // baseline would mostly measure commits. IMMEDIATE takes the write lock here and not at the
    // first insert.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    Statement lib(db, "INSERT INTO color_libraries (name, version, IsReadOnly, VersionDate) VALUES (?, ?, 0, ?)");
    bindText(lib.stmt, 1, kName);
    bindText(lib.stmt, 2, QStringLiteral("1"));
    bindText(lib.stmt, 3, QStringLiteral("2026-01-01T00:00:00"));
    const sqlite3_int64 libraryId = lib.run(db);
    Statement spec(db, "INSERT INTO colorspecification (parent_id, illum, observer, method, measurementType, "
                       "singleAngleConfig, illumAngle, measAngle, startWL, incrementWL, deviceModel, filter, serialNo, "
                       "calibrationStandard) VALUES (?, 'D50', 2, 'E308_Table5', 'Spectrum_Reflectance', 'Annular', "
                       "45, 0, 400, 10, NULL, ?, NULL, 'VOKZ')");
    // Ids by filter number, as the database gave them out. The reflectance rows look theirs up
    // with the same index, and the L*a*b* and density rows use entry 0, as in the generated
    // library.
    sqlite3_int64 specIds[4];
    for (int f = 0; f < 4; ++f) {
        sqlite3_bind_int64(spec.stmt, 1, libraryId);
        sqlite3_bind_int(spec.stmt, 2, f);
        specIds[f] = spec.run(db);
    }
    Statement color(db, "INSERT INTO colors (name, guid, m0type, m1type, m2type, m3type, RGB, IsKolvane, "
                        "KolvanePaletteGUID, color_library_id) VALUES (?, ?, 'SPECTRAL', 'SPECTRAL', 'SPECTRAL', "
                        "'SPECTRAL', ?, 0, NULL, ?)");
    // Three fixed parameters and 31 values make 34. Value i goes to parameter 4 + i and column
    // reflValue(400 + 10 i), so i = 30 fills parameter 34, reflValue700. The column loop and the
    // repeated placeholders must agree in number.
    QByteArray reflSql = "INSERT INTO reflectances (FilterCategory, color_spec_id, color_id";
    for (int i = 0; i < 31; ++i)
        reflSql += ", reflValue" + QByteArray::number(400 + 10 * i);
    reflSql += ") VALUES (?, ?, ?" + QByteArray(", ?").repeated(31) + ")";
    Statement refl(db, reflSql.constData());
    Statement lab(db, "INSERT INTO lab (FilterCategory, lValue, aValue, bValue, color_spec_id, color_id) "
                      "VALUES ('M0', ?, ?, ?, ?, ?)");
    Statement density(db, "INSERT INTO density (FilterCategory, singleWaveLength, filter, densityValue, status, "
                          "whiteBase, color_spec_id, color_id) VALUES ('M0', 0, 0, ?, 5, 0, ?, ?)");
    Statement tolerance(db, "INSERT INTO tolerances (ToleranceType, IllumObs, FilterCategory, WhiteBase, "
                            "DensityStatus, SpectralWavelength, value1, value2, value3, value4, value5, value6, coef1, "
                            "coef2, coef3, coef4, coef5, color_id) VALUES (?, 'D50/2', 4, 0, 0, 0, 2, 0, 0, 0, 0, 0, "
                            "0, 0, 0, 0, 0, ?)");
    static const char* filters[] = {"M0", "M1", "M2", "M3"};
    // Each colour takes nine rows: itself, four spectra, one L*a*b*, one density and two
    // tolerances. With the library row and its four specifications that makes 90,005 inserts for
    // 10,000 colours.
    for (const ColorLibraryColor* c : library.colors()) {
        bindText(color.stmt, 1, c->name());
        bindText(color.stmt, 2, c->guid());
        sqlite3_bind_int(color.stmt, 3, static_cast<int>(c->RGBValue()));
        sqlite3_bind_int64(color.stmt, 4, libraryId);
        // The colour row goes in before its data, because the rows that follow carry its id and
        // this connection enforces foreign keys.
        const sqlite3_int64 colorId = color.run(db);
        for (int f = 0; f < 4; ++f) {
            // The cast is unchecked and the pointer is used without a null test. Both rest on
            // generatedLibrary having set a spectrum for each of the four filters.
            const auto* data = static_cast<const ColorLibraryColor::ColorDataDoubles*>(
                c->colorData(static_cast<Ombrel::EFilter>(f), Ombrel::ColorSpaceSpectral));
            // The names are string literals two bytes long that outlive the statement, so
            // SQLITE_STATIC spares a copy for each row.
            sqlite3_bind_text(refl.stmt, 1, filters[f], 2, SQLITE_STATIC);
            sqlite3_bind_int64(refl.stmt, 2, specIds[f]);
            sqlite3_bind_int64(refl.stmt, 3, colorId);
            for (int i = 0; i < 31; ++i)
                sqlite3_bind_double(refl.stmt, 4 + i, data->values().at(i));
            refl.run(db);
        }
        // Stored as ColorDataLabLch but read through ColorDataDoubles, which is enough to reach
        // the three values. They are bound in order to lValue, aValue and bValue.
        const auto* labData = static_cast<const ColorLibraryColor::ColorDataDoubles*>(
            c->colorData(Ombrel::FilterM0, Ombrel::ColorSpaceLab));
        for (int i = 0; i < 3; ++i)
            sqlite3_bind_double(lab.stmt, 1 + i, labData->values().at(i));
        sqlite3_bind_int64(lab.stmt, 4, specIds[0]);
        sqlite3_bind_int64(lab.stmt, 5, colorId);
        lab.run(db);
        const auto* densityData = static_cast<const ColorLibraryColor::ColorDataDensity*>(
            c->colorData(Ombrel::FilterM0, Ombrel::ColorSpaceDensity));
        sqlite3_bind_double(density.stmt, 1, densityData->densityValue());
        sqlite3_bind_int64(density.stmt, 2, specIds[0]);
        sqlite3_bind_int64(density.stmt, 3, colorId);
        density.run(db);
        for (const Tolerance& t : c->tolerances()) {
            bindText(tolerance.stmt, 1, Tolerance::ToleranceType(t.GetToleranceType()));
            sqlite3_bind_int64(tolerance.stmt, 2, colorId);
            tolerance.run(db);
        }
    }
    // The commit belongs to the timed work of the baseline, since its caller resumes the clock
    // before calling this function.
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Steps through a select and touches every column of every row.
long long selectAll(sqlite3* db, const char* sql)
{
    // The select must take the library name as its first parameter. It is prepared here, so each
    // call also pays for one prepare.
    Statement select(db, sql);
    bindText(select.stmt, 1, kName);
    long long cells = 0;
    while (sqlite3_step(select.stmt) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(select.stmt);
        for (int c = 0; c < columns; ++c) {
            // Text is fetched as text and all else as a double, which avoids converting text to a
            // number. A NULL reads as 0.0 and still counts as a cell.
            if (sqlite3_column_type(select.stmt, c) == SQLITE_TEXT)
                benchmark::DoNotOptimize(sqlite3_column_text(select.stmt, c));
            else
                benchmark::DoNotOptimize(sqlite3_column_double(select.stmt, c));
            ++cells;
        }
    }
    return cells;
}

void BM_DidSetColorLibrary(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready)
        return state.SkipWithError("no database");
    DBSource source;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts from empty library tables with the clock stopped, as in the
        // baseline. Otherwise later iterations would meet the library stored by the one before.
        f.clear();
        QString name = kName;
        state.ResumeTiming();
        if (!source.DidSetColorLibrary(*f.library, name))
            return state.SkipWithError("store failed");
    }
}

void BM_Baseline_CApiInsert(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready)
        return state.SkipWithError("no database");
    for (auto _ : state) {
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
        insertWithCApi(f.db, *f.library);
    }
}

// Stores the generated library afresh through the data source, runs
// `read(source)` `untimed` times, then times it (false: the read failed),
// keeping its page faults under `key`.
template <class Read>
void timeReadsOfStoredLibrary(benchmark::State& state, const char* key, Read read, int untimed = 0)
{
    // The store and the untimed reads come before the loop, so neither their time nor their page
    // faults are counted. Clearing first makes sure that the database holds the library just once.
    Fixture& f = fixture();
    if (!f.ready)
        return state.SkipWithError("no database");
    DBSource source;
    f.clear();
    QString name = kName;
    if (!source.DidSetColorLibrary(*f.library, name))
        return state.SkipWithError("store failed");
    for (int i = 0; i < untimed; ++i) {
        if (!read(source))
            return state.SkipWithError("read failed");
    }
    // A failed read leaves the loop early, which the benchmark library accepts only if the run is
    // then marked with SkipWithError.
    if (!timeCountingFaults(state, key, [&] { return read(source); }))
        return state.SkipWithError("read failed");
}

void BM_DidGetColorLibrary(benchmark::State& state)
{
    // The library is local to the lambda, so each timed iteration starts with an empty one and
    // also pays for destroying it.
    timeReadsOfStoredLibrary(state, "read", [](DBSource& source) {
        Ombrel::ColorLibrary library;
        const bool read = source.DidGetColorLibrary(library, kName);
        benchmark::DoNotOptimize(library.colorCount());
        return read;
    });
}

// The same read into a heap that one untimed read of the library has already
// grown: what is left once the pages a read library occupies are the
// process's own. The line above minus this one is what fresh heap pages cost.
void BM_DidGetColorLibraryHeapGrown(benchmark::State& state)
{
    timeReadsOfStoredLibrary(
        state, "grown",
        [](DBSource& source) {
            Ombrel::ColorLibrary library;
            const bool read = source.DidGetColorLibrary(library, kName);
            benchmark::DoNotOptimize(library.colorCount());
            return read;
        },
        1);
}

// Stores nothing itself: it selects the rows left by the last store, so a benchmark that fills the
// database has to run before it. In the registered order that is BM_DidGetColorLibrary.
void BM_Baseline_CApiSelect(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready)
        return state.SkipWithError("no database");
    static const char* const from = " FROM color_libraries cl JOIN colors c ON cl.id = c.color_library_id ";
    // Each name brings its own leading comma, so the list can follow the last fixed column of the
    // select directly.
    const QByteArray reflColumns = [] {
        QByteArray columns;
        for (int i = 0; i < 31; ++i)
            columns += ", r.reflValue" + QByteArray::number(400 + 10 * i);
        return columns;
    }();
    // For the generated library these return 4, 20,000, 40,000, 10,000, 10,000 and 10,000 rows.
    // The left joins would keep a colour without a spectrum or L*a*b* as a row of NULLs. The texts
    // are built outside the timed loop, while selectAll prepares them anew in each iteration.
    const QByteArray queries[] = {
        QByteArray("SELECT cs.*") + " FROM colorspecification cs JOIN color_libraries cl ON cl.id = cs.parent_id "
                                    "WHERE cl.name = ?",
        QByteArray("SELECT c.id, t.ToleranceType, t.ToleranceColorType, t.IllumObs, t.FilterCategory, t.value1, "
                   "t.value2, t.value3, t.value4, t.value5, t.value6, t.WhiteBase, t.DensityStatus")
            + from + "JOIN tolerances t ON c.id = t.color_id WHERE cl.name = ?",
        QByteArray("SELECT c.id, c.name, c.IsKolvane, r.color_id, r.FilterCategory, r.color_spec_id") + reflColumns
            + from + "LEFT JOIN reflectances r ON c.id = r.color_id WHERE cl.name = ?",
        QByteArray("SELECT c.id, c.name, c.IsKolvane, l.color_id, l.FilterCategory, l.lValue, l.aValue, l.bValue, "
                   "l.color_spec_id")
            + from + "LEFT JOIN lab l ON c.id = l.color_id WHERE cl.name = ?",
        QByteArray("SELECT c.id, d.FilterCategory, d.singleWaveLength, d.filter, d.densityValue, d.status, "
                   "d.whiteBase, d.color_spec_id")
            + from + "JOIN density d ON c.id = d.color_id WHERE cl.name = ?",
        QByteArray("SELECT c.id, c.name, c.guid, c.IsKolvane") + from + "WHERE cl.name = ?",
    };
    timeCountingFaults(state, "baseline", [&] {
        long long cells = 0;
        for (const QByteArray& sql : queries)
            cells += selectAll(f.db, sql.constData());
        benchmark::DoNotOptimize(cells);
        return true;
    });
}

// The colour an edit opens, in the middle of the library.
const QString kEditedColor = QStringLiteral("Colour 5000");

void BM_DidGetColorLibraryColorWithName(benchmark::State& state)
{
    timeReadsOfStoredLibrary(state, "edit", [](DBSource& source) {
        ColorLibraryColor color;
        const bool read = source.DidGetColorLibraryColorWithName(color, kName, kEditedColor);
        benchmark::DoNotOptimize(color.name());
        return read;
    });
}

// What any read of a colour by name costs at least: one pass over the
// library's colours to find those of that name, through the C interface.
void BM_Baseline_CApiFindColor(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready)
        return state.SkipWithError("no database");
    // Bound with SQLITE_STATIC below, so these bytes must outlive each statement; hence they are
    // made outside the loop.
    const QByteArray colorName = kEditedColor.toUtf8();
    for (auto _ : state) {
        // Prepared anew in each iteration, so its cost is part of the baseline. The loop steps
        // until no row is left and does not stop at the first match, which makes it a complete
        // pass.
        Statement find(f.db, "SELECT c.id FROM color_libraries cl JOIN colors c ON cl.id = c.color_library_id "
                             "WHERE cl.name = ? AND c.name = ?");
        bindText(find.stmt, 1, kName);
        sqlite3_bind_text(find.stmt, 2, colorName.constData(), colorName.size(), SQLITE_STATIC);
        sqlite3_int64 id = 0;
        while (sqlite3_step(find.stmt) == SQLITE_ROW)
            id = sqlite3_column_int64(find.stmt, 0);
        benchmark::DoNotOptimize(id);
    }
}

// Runs on the database as earlier benchmarks left it, so in the registered order it checks one
// that holds the full library. Each iteration repeats the two calls of the Fixture constructor,
// path first.
void BM_StartupCheck(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready)
        return state.SkipWithError("no database");
    DataAccessor* accessor = DataAccessor::Instance();
    for (auto _ : state) {
        accessor->setDatabasePath(accessor->databasePath());
        QString reason;
        if (!accessor->prepareDatabase(&reason))
            return state.SkipWithError("start-up check failed");
    }
}

// Order and names both matter. The C interface selects read what the benchmark registered before
// them has stored. A fixed iteration count becomes part of the name, as in
// "BM_DidGetColorLibrary/iterations:3", and main looks results up by that full name, so changing a
// count means changing the strings there.
BENCHMARK(BM_DidSetColorLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Baseline_CApiInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DidGetColorLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Baseline_CApiSelect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DidGetColorLibraryHeapGrown)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DidGetColorLibraryColorWithName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_CApiFindColor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Never the user's own database or cloud cache.
    QStandardPaths::setTestModeEnabled(true);
    return BenchRatioReporter::run(argc, argv, [](const BenchRatioReporter& reporter) {
        std::printf("\nWhole 10,000-colour library relative to SQLite's C interface (aims: store at most 2, "
                    "read at most 1):\n");
        // A ratio below zero is treated as no result, so the line of a benchmark that was left out
        // is dropped and not printed with a false number.
        const double store = reporter.ratio("BM_DidSetColorLibrary/iterations:3", "BM_Baseline_CApiInsert/iterations:3");
        const double read = reporter.ratio("BM_DidGetColorLibrary/iterations:3", "BM_Baseline_CApiSelect/iterations:3");
        if (store >= 0.0)
            std::printf("  %-40s %.3f   (%.1f ms)\n", "DidSetColorLibrary", store,
                        reporter.cpuTime("BM_DidSetColorLibrary/iterations:3"));
        if (read >= 0.0)
            std::printf("  %-40s %.3f   (%.1f ms)\n", "DidGetColorLibrary", read,
                        reporter.cpuTime("BM_DidGetColorLibrary/iterations:3"));
        const double grown =
            reporter.ratio("BM_DidGetColorLibraryHeapGrown/iterations:3", "BM_Baseline_CApiSelect/iterations:3");
        if (grown >= 0.0)
            std::printf("  %-40s %.3f   (%.1f ms; the heap already holds a read library's pages)\n",
                        "DidGetColorLibrary, heap grown", grown,
                        reporter.cpuTime("BM_DidGetColorLibraryHeapGrown/iterations:3"));
        const double edit = reporter.ratio("BM_DidGetColorLibraryColorWithName", "BM_Baseline_CApiFindColor");
        if (edit >= 0.0)
            std::printf("  %-40s %.3f   (%.2f ms; relative to one pass finding the colour)\n",
                        "DidGetColorLibraryColorWithName", edit, reporter.cpuTime("BM_DidGetColorLibraryColorWithName"));
        std::printf("  %-40s %.1f ms\n", "start-up check (open, quick_check, plan)", reporter.cpuTime("BM_StartupCheck/iterations:3"));

        // The pages a read keeps are touched for the first time in the read:
        // their cost is the machine's, not the reader's work.
        const double pageMicros = benchFreshPageMicros();
        const double baselineMs = reporter.cpuTime("BM_Baseline_CApiSelect/iterations:3");
        // Gives -1 for a key without an entry, which keeps a benchmark that did not finish apart
        // from one that took no faults at all.
        const auto faults = [](const char* key) {
            const auto it = g_faultsPerIteration.find(key);
            return it == g_faultsPerIteration.end() ? -1.0 : it->second;
        };
        // The page table needs the price of a page, the baseline's time and its fault count. If
        // one is missing, the ratios below cannot be formed and the table is left out.
        if (pageMicros <= 0.0 || baselineMs <= 0.0 || faults("baseline") < 0.0)
            return;
        std::printf("\nFresh pages of memory a read touches for the first time (minor page faults, mean of the "
                    "iterations; one costs %.2f us on this machine):\n",
                    pageMicros);
        // Faults times microseconds, turned into milliseconds: 20,000 faults at 0.25 us each make
        // 5 ms.
        const double baselinePagesMs = faults("baseline") * pageMicros / 1000.0;
        std::printf("  %-40s %8.0f pages   %6.1f ms of %.1f ms\n", "C interface baseline", faults("baseline"),
                    baselinePagesMs, baselineMs);
        // The key must match the one the benchmark passes for its page faults, and run its
        // registered name with the iteration count.
        const struct {
            const char* key;
            const char* run;
            const char* what;
        } reads[] = {
            {"read", "BM_DidGetColorLibrary/iterations:3", "DidGetColorLibrary"},
            {"grown", "BM_DidGetColorLibraryHeapGrown/iterations:3", "DidGetColorLibrary, heap grown"},
        };
        for (const auto& row : reads) {
            const double ms = reporter.cpuTime(row.run);
            if (ms <= 0.0 || faults(row.key) < 0.0)
                continue;
            const double pagesMs = faults(row.key) * pageMicros / 1000.0;
            // The page cost is taken off both sides before dividing. A read of 60 ms with 10 ms of
            // pages against a baseline of 55 ms with 5 ms gives 50 / 50 = 1.000, where the plain
            // ratio is 1.091.
            std::printf("  %-40s %8.0f pages   %6.1f ms of %.1f ms   ratio without fresh pages %.3f\n", row.what,
                        faults(row.key), pagesMs, ms, (ms - pagesMs) / (baselineMs - baselinePagesMs));
        }
    });
}
