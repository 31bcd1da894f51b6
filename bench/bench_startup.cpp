// Start-up of the program: the wall-clock time from starting ombrel-manager to
// its main window shown (OMBREL_QUIT_AFTER_SHOWN ends it there), on a new and
// on an existing database, against what it cannot do without: a bare Qt
// Widgets program that shows a QMainWindow, plus the database start-up step
// alone, all measured in the same run. A further figure, the same bare
// program linked with the web engine, shows what linking the help viewer's
// library would cost (the program opens it only with the first help page).
// Medians of ten starts each.
//
// Every start is a new process, offscreen, with its own home, settings and
// data folders.

#include "BenchRatioReporter.h"
#include "DataAccessor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Starts = 10;

QProcessEnvironment* g_environment = nullptr;
QString g_childDatabase;     // the database of the started programs
QString g_stepDatabase;      // the database of the in-process start-up step

bool runToExit(const QString& program)
{
    QProcess process;
    process.setProcessEnvironment(*g_environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, QStringList());
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

void startProgram(benchmark::State& state, const char* program, bool newDatabase)
{
    const QString path = QString::fromUtf8(program);
    for (auto _ : state) {
        if (newDatabase) {
            state.PauseTiming();
            QFile::remove(g_childDatabase);
            state.ResumeTiming();
        }
        if (!runToExit(path)) {
            state.SkipWithError("the program did not start and end cleanly");
            return;
        }
    }
}

void databaseStep(benchmark::State& state, bool newDatabase)
{
    DataAccessor* database = DataAccessor::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        database->setDatabasePath(g_stepDatabase);   // closes: every step opens anew
        if (newDatabase)
            QFile::remove(g_stepDatabase);
        state.ResumeTiming();
        QString reason;
        if (!database->prepareDatabase(&reason)) {
            state.SkipWithError("the database start-up step failed");
            return;
        }
    }
}

void BM_Baseline_BareWindow(benchmark::State& state) { startProgram(state, BARE_WINDOW_PROGRAM, false); }
void BM_Baseline_DatabaseStepNew(benchmark::State& state) { databaseStep(state, true); }
void BM_Baseline_DatabaseStepExisting(benchmark::State& state) { databaseStep(state, false); }
void BM_OmbrelManagerNewDatabase(benchmark::State& state) { startProgram(state, OMBREL_PROGRAM, true); }
void BM_OmbrelManagerExistingDatabase(benchmark::State& state) { startProgram(state, OMBREL_PROGRAM, false); }
void BM_BareWindowWithWebEngine(benchmark::State& state) { startProgram(state, BARE_WEB_ENGINE_PROGRAM, false); }

#define STARTUP_BENCHMARK(name) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(Starts) \
        ->ReportAggregatesOnly(true)

STARTUP_BENCHMARK(BM_Baseline_BareWindow);
STARTUP_BENCHMARK(BM_Baseline_DatabaseStepNew);
STARTUP_BENCHMARK(BM_Baseline_DatabaseStepExisting);
STARTUP_BENCHMARK(BM_OmbrelManagerNewDatabase);
STARTUP_BENCHMARK(BM_OmbrelManagerExistingDatabase);
STARTUP_BENCHMARK(BM_BareWindowWithWebEngine);

void printFigures(const BenchRatioReporter& reporter)
{
    const double bare = reporter.realTime("BM_Baseline_BareWindow");
    std::printf("\nStart to main window shown, medians of %d starts (aim: at most 1.5 x (bare window + database step)):\n",
                Starts);
    std::printf("  %-44s %8.1f ms\n", "bare QMainWindow program", bare);
    const struct {
        const char* ours;
        const char* step;
        const char* what;
    } rows[] = {
        {"BM_OmbrelManagerNewDatabase", "BM_Baseline_DatabaseStepNew", "ombrel-manager, new database"},
        {"BM_OmbrelManagerExistingDatabase", "BM_Baseline_DatabaseStepExisting", "ombrel-manager, existing database"},
    };
    for (const auto& row : rows) {
        const double ours = reporter.realTime(row.ours);
        const double step = reporter.realTime(row.step);
        if (ours < 0.0 || step < 0.0 || bare <= 0.0)
            continue;
        std::printf("  %-44s %8.1f ms   database step %.1f ms   ratio %.2f\n", row.what, ours, step,
                    ours / (bare + step));
    }
    const double web = reporter.realTime("BM_BareWindowWithWebEngine");
    if (web >= 0.0 && bare > 0.0)
        std::printf("  %-44s %8.1f ms   (+%.1f ms for linking the web engine)\n",
                    "bare program linked with the web engine", web, web - bare);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* folder : {".config", ".local/share", ".cache", ".runtime"})
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(home.filePath(QStringLiteral(".runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral(".runtime")));
    environment.insert(QStringLiteral("OMBREL_SIM_STATE"), home.filePath(QStringLiteral("sim-state.json")));
    environment.insert(QStringLiteral("OMBREL_QUIT_AFTER_SHOWN"), QStringLiteral("1"));
    // No update check and no cloud request: the settings turn the check off.
    QDir(home.path()).mkpath(QStringLiteral(".config/Morvex"));
    QFile settings(home.filePath(QStringLiteral(".config/Morvex/Ombrel Manager.conf")));
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[General]\nCheckForSWUpdates=false\nCheckForFWUpdates=false\n");
    settings.close();
    g_environment = &environment;
    g_childDatabase = home.filePath(QStringLiteral(".local/share/Morvex/Ombrel Manager/db.sqlite"));
    g_stepDatabase = home.filePath(QStringLiteral("step/db.sqlite"));
    QDir(home.path()).mkpath(QStringLiteral("step"));

    return BenchRatioReporter::run(argc, argv, printFigures);
}
