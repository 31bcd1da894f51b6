// Start-up of the program: the wall-clock time from starting ombrel-manager to
// its main window shown (OMBREL_QUIT_AFTER_SHOWN ends it there), on a new and
// on an existing database, against what it cannot do without: a bare Qt
// Widgets program that shows a QMainWindow, plus the database start-up step
// alone, all measured in the same run. A further figure, the same bare
// program linked with the web engine, shows what linking the help viewer's
// library would cost (the program opens it only with the first help page).
// 41 rounds, each starting every program once. The aim is held by the ratio
// of each round's own starts, the median of the rounds (with the least and
// most beside it): the starts of one round run within a second of each other,
// so what the machine's load does to them it does alike. A virtual machine's
// speed can jump between two levels within a run, and the median of each
// program's times taken apart can then pair a bare window of the fast level
// with a start of the slow one; those medians and their ratio are printed too.
// Then the minor page faults of a start (the fresh pages it touches) beside
// what one costs on this machine, and the shared objects the dynamic loader
// maps before main, as ldd lists them.
//
// Every start is a new process, offscreen, with its own home, settings and
// data folders.

#include "BenchFreshPages.h"
#include "BenchMedian.h"
#include "BenchRatioReporter.h"
#include "DataAccessor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr int Starts = 41;

QProcessEnvironment* g_environment = nullptr;
QString g_childDatabase;     // the database of the started programs
QString g_stepDatabase;      // the database of the in-process start-up step

// What one round measures. The rounds interleave the programs,
// so that a change of the machine's load during the run touches all alike.
enum Figure { BareWindow, OursNewDatabase, StepNewDatabase, OursExistingDatabase, StepExistingDatabase,
              BareWithWebEngine, FigureCount };
std::array<std::vector<double>, FigureCount> g_times;   // milliseconds, one per round
std::array<std::vector<long>, FigureCount> g_faults;    // minor page faults of a start, one per round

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

// The milliseconds `work` took, or a negative number when it failed.
template <typename Work>
double timed(Work work)
{
    QElapsedTimer timer;
    timer.start();
    const bool done = work();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return done ? ms : -1.0;
}

// The milliseconds starting `program` to its end took (negative: it failed),
// keeping the minor page faults of that process under `figure`.
double timedStart(const QString& program, Figure figure)
{
    const long before = benchMinorFaults(RUSAGE_CHILDREN);
    const double ms = timed([&] { return runToExit(program); });
    g_faults[figure].push_back(benchMinorFaults(RUSAGE_CHILDREN) - before);
    return ms;
}

// The database start-up step alone, in this process, on a database opened anew.
double stepTime(bool newDatabase)
{
    DataAccessor* database = DataAccessor::Instance();
    database->setDatabasePath(g_stepDatabase);   // closes: every step opens anew
    if (newDatabase)
        QFile::remove(g_stepDatabase);
    return timed([database] {
        QString reason;
        return database->prepareDatabase(&reason);
    });
}

void BM_StartupRounds(benchmark::State& state)
{
    const QString ours = QString::fromUtf8(OMBREL_PROGRAM);
    for (auto _ : state) {
        double round[FigureCount];
        // The three starts compared take turns at being first: a start right
        // after another program's runs on a warmer machine than the next one.
        // The existing database is the one the previous new-database start
        // made (the first round starts with the bare window, then the new one).
        const std::array<Figure, 3> order = {BareWindow, OursNewDatabase, OursExistingDatabase};
        const int first = int(g_times[BareWindow].size() % order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const Figure figure = order[(first + i) % order.size()];
            if (figure == BareWindow) {
                round[figure] = timedStart(QString::fromUtf8(BARE_WINDOW_PROGRAM), figure);
            } else {
                if (figure == OursNewDatabase)
                    QFile::remove(g_childDatabase);
                round[figure] = timedStart(ours, figure);
            }
        }
        round[StepNewDatabase] = stepTime(true);
        round[StepExistingDatabase] = stepTime(false);
        round[BareWithWebEngine] = timed([] { return runToExit(QString::fromUtf8(BARE_WEB_ENGINE_PROGRAM)); });
        for (int figure = 0; figure < FigureCount; ++figure) {
            if (round[figure] < 0.0) {
                state.SkipWithError("a program did not start and end cleanly, or the database step failed");
                return;
            }
            g_times[figure].push_back(round[figure]);
        }
    }
}

// The shared objects the dynamic loader maps for `program` before its main,
// one line each when it only lists them (as ldd does); -1 when that fails.
int mappedBeforeMain(const QString& program)
{
    QProcess process;
    QProcessEnvironment environment = *g_environment;
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(program, QStringList());
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
}

BENCHMARK(BM_StartupRounds)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Starts);

void printFigures(const BenchRatioReporter&)
{
    const double bare = benchMedian(g_times[BareWindow]);
    if (bare <= 0.0)
        return;
    std::printf("\nStart to main window shown, %d interleaved rounds (aim: a round's ratio to the bare window "
                "and the database step, median of the rounds, at most 1.6 in every run):\n",
                Starts);
    std::printf("  %-44s %8.1f ms   (medians of the rounds)\n", "bare QMainWindow program", bare);
    const struct {
        Figure ours;
        Figure step;
        const char* what;
    } rows[] = {
        {OursNewDatabase, StepNewDatabase, "ombrel-manager, new database"},
        {OursExistingDatabase, StepExistingDatabase, "ombrel-manager, existing database"},
    };
    for (const auto& row : rows) {
        const double ours = benchMedian(g_times[row.ours]);
        const double step = benchMedian(g_times[row.step]);
        std::printf("  %-44s %8.1f ms   database step %.1f ms   ratio of the medians %.2f\n", row.what, ours,
                    step, ours / (bare + step));
    }
    for (const auto& row : rows) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < g_times[BareWindow].size(); ++i)
            ratios.push_back(g_times[row.ours][i] / (g_times[BareWindow][i] + g_times[row.step][i]));
        std::printf("  %-44s %8.2f      (rounds from %.2f to %.2f)\n",
                    row.ours == OursNewDatabase ? "ratio of a round's starts, new database"
                                                : "ratio of a round's starts, existing database",
                    benchMedian(ratios), *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
    }
    const double pageMicros = benchFreshPageMicros();
    std::printf("  %-44s %8.0f        new database %.0f, existing %.0f; a fresh page costs %.2f us here\n",
                "minor page faults of a start, bare window", benchMedian(g_faults[BareWindow]),
                benchMedian(g_faults[OursNewDatabase]), benchMedian(g_faults[OursExistingDatabase]), pageMicros);
    const double web = benchMedian(g_times[BareWithWebEngine]);
    std::printf("  %-44s %8.1f ms   (+%.1f ms for linking the web engine)\n",
                "bare program linked with the web engine", web, web - bare);
    std::printf("  %-44s %8d        bare QMainWindow program %d\n", "shared objects mapped before main",
                mappedBeforeMain(QString::fromUtf8(OMBREL_PROGRAM)),
                mappedBeforeMain(QString::fromUtf8(BARE_WINDOW_PROGRAM)));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* folder : {".config", ".local/share", ".cache"})
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    // The runtime folder is in memory, as a desktop session's is (the
    // program keeps its single-instance lock there and flushes it): on the
    // disk, each start would wait for that flush behind whatever the machine
    // writes at the time, a wait no user's start has.
    const QString memoryFolder = QStringLiteral("/dev/shm");
    QTemporaryDir runtime(QFileInfo(memoryFolder).isWritable() ? memoryFolder + QStringLiteral("/ombrel-bench-XXXXXX")
                                                               : home.filePath(QStringLiteral("runtime-XXXXXX")));
    if (!runtime.isValid())
        return 1;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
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
