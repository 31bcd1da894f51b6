// Copies onto the simulated instrument and a read from it, each against its
// own commands sent straight to the driver in the same run (the floor):
// a library copy of 10, 100 and 300 colours, an overwrite of a 100-colour
// library, a job template, a user profile of 14 tools, and a read of 300
// colours. Each copy ends in the instrument's read-back. The commands are
// recorded at the driver's entry points during one run of each (the
// simulator's own command log keeps only the last 20,000 lines), then the
// copy and the replay of its commands alternate, and their medians are
// compared: what is left above 1 is the program's own work. Both go through
// the driver's entry points untouched; a third run in each round times each
// command for the share of own work, outside the ratio. The replay finds
// what the run made for the instrument (the template's transfer file) as
// the run left it to the instrument. Aims: at most 1.3 for every copy, at
// most 1.2 for the read.
//
// The simulator keeps the last 20,000 commands in memory for tests; left to
// grow through the rounds, its lines take fresh heap pages run after run,
// and the page faults land mostly in the state save of whichever run first
// needs new heap: the program's (measured: about 40 faults in the save's
// serialisation of a 10-colour copy against about 15 in its replay; none in
// either once the log is emptied). The log is emptied before every run and
// replay, outside the timing, so that both find the heap as the last round
// left it.
//
// Prints the commands per colour (per tool for the profile) beside those
// of the same run before copies were read back (commit fe2361c; command
// counts do not vary from run to run, times do: those of that commit are
// measured by building this bench there), the program's own work (its time
// outside the driver against its time in it), and where the settings and
// the database are kept: the profile's clean-up record is synced to disk, so
// the figures hold for a real disk, not for tmpfs.

#include "BenchColorLibrary.h"
#include "BenchDatabase.h"
#include "BenchMedian.h"
#include "BenchSimulatedInstrument.h"
#include "BenchUserProfile.h"
#include "ColorLibrary.h"
#include "CommandChannel.h"
#include "DBSource.h"
#include "InstrumentLibraryReader.h"
#include "InstrumentOverwrite.h"
#include "InstrumentSource.h"
#include "JobTemplate.h"
#include "OmbrelSimControl.h"
#include "ReplyReader.h"
#include "Spectro.h"
#include "TransferLibraryProvider.h"
#include "UserProfile.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/vfs.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The driver's command entry points, which only the command channel calls.
#include "../tests/instrument/SpectroTestAccess.h"
static OmbrelExecuteFn& executeEntry()
{
    return SpectroTestAccess::Execute(spectro);
}
static OmbrelExecuteBinaryFn& executeBinaryEntry()
{
    return SpectroTestAccess::ExecuteBinary(spectro);
}

namespace {

// Every command sent, recorded at the driver's entry points while on.
struct Recorded
{
    bool binary = false;
    std::string bytes;
    int64_t wait = 0;
};

OmbrelExecuteFn g_execute = nullptr;
OmbrelExecuteBinaryFn g_executeBinary = nullptr;
std::vector<Recorded>* g_recording = nullptr;

const char* recordExecute(const char* line)
{
    g_recording->push_back(Recorded{false, std::string(line), 0});
    return g_execute(line);
}

int64_t recordExecuteBinary(const char* frame, int64_t length, int64_t wait, char* reply, int capacity)
{
    g_recording->push_back(Recorded{true, std::string(frame, size_t(length)), wait});
    return g_executeBinary(frame, length, wait, reply, capacity);
}

// The time spent in the driver while a timed run goes on.
QElapsedTimer g_clock;
qint64 g_inDriver = 0;

const char* timeExecute(const char* line)
{
    const qint64 start = g_clock.nsecsElapsed();
    const char* reply = g_execute(line);
    g_inDriver += g_clock.nsecsElapsed() - start;
    return reply;
}

int64_t timeExecuteBinary(const char* frame, int64_t length, int64_t wait, char* reply, int capacity)
{
    const qint64 start = g_clock.nsecsElapsed();
    const int64_t count = g_executeBinary(frame, length, wait, reply, capacity);
    g_inDriver += g_clock.nsecsElapsed() - start;
    return count;
}

// Runs `run` and gives its time, and in `inDriver` the part spent in the driver.
qint64 timed(const std::function<bool()>& run, bool* ran, qint64* inDriver)
{
    g_inDriver = 0;
    executeEntry() = timeExecute;
    executeBinaryEntry() = timeExecuteBinary;
    const qint64 start = g_clock.nsecsElapsed();
    *ran = run();
    const qint64 elapsed = g_clock.nsecsElapsed() - start;
    executeEntry() = g_execute;
    executeBinaryEntry() = g_executeBinary;
    *inDriver = g_inDriver;
    return elapsed;
}

// The commands `run` sends, recorded at the driver.
std::vector<Recorded> record(const std::function<bool()>& run, bool* ran)
{
    std::vector<Recorded> commands;
    g_recording = &commands;
    executeEntry() = recordExecute;
    executeBinaryEntry() = recordExecuteBinary;
    *ran = run();
    executeEntry() = g_execute;
    executeBinaryEntry() = g_executeBinary;
    g_recording = nullptr;
    return commands;
}

// The commands sent again straight to the driver: the floor.
void replay(const std::vector<Recorded>& commands)
{
    constexpr int capacity = 512; // the channel's reply buffer
    std::vector<char> reply(capacity + 1);
    for (const Recorded& command : commands) {
        if (command.binary)
            g_executeBinary(command.bytes.data(), int64_t(command.bytes.size()), command.wait, reply.data(), capacity);
        else if (!*g_execute(command.bytes.c_str()))
            CommandChannel::lastErrorCode();
    }
}

bool onTmpfs(const QString& path)
{
    struct statfs fs;
    return statfs(QFile::encodeName(path).constData(), &fs) == 0 && fs.f_type == 0x01021994;
}

struct Scenario
{
    const char* name;
    int units;           // colours or tools the commands are counted per
    const char* unit;
    int commandsBefore;  // the commands of the same run before copies were read back (fe2361c)
    std::function<void()> prepare; // before each run and each replay, not timed
    std::function<bool()> run;
    // Before each replay, not timed: what the run made outside the
    // instrument for its commands (a transfer file the run removes again).
    std::function<void()> beforeReplay = [] {};
    std::function<bool()> setUp = [] { return true; }; // once before, and
    std::function<void()> tearDown = [] {};            // once after: the instrument keeps only what is measured
};

constexpr int kTools = 14;
const QString ProfileName = QStringLiteral("Bench Profile");
const QString TemplateName = QStringLiteral("Bench Template");

// A command with a name, escaped, sent outside the timing.
void ask(const QString& command, const QString& name)
{
    ReplyReader::ask(command + QLatin1Char(' ') + Utilities::wcs2ucn(name));
}

void clearLibrary(const QString& name)
{
    ask(QStringLiteral("LIBRARY CLEAR"), name);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // A desktop session has a runtime folder, where the transfer files go;
    // without one Qt looks for a substitute at every look-up and warns.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QTemporaryDir dir;
    if (!BenchDatabase::prepare(dir))
        return 1;
    OmbrelSimControl sim;
    if (!BenchSimulatedInstrument::open(dir, sim))
        return 1;
    g_execute = executeEntry();
    g_executeBinary = executeBinaryEntry();

    const QString settingsFile = QSettings().fileName();
    std::printf("database: %s%s\n", qPrintable(dir.path()), onTmpfs(dir.path()) ? " (tmpfs)" : "");
    std::printf("settings: %s%s\n", qPrintable(settingsFile),
                onTmpfs(QFileInfo(settingsFile).absolutePath()) ? " (tmpfs)" : "");

    DBSource local;
    InstrumentSource instrument(nullptr);
    TransferLibraryProvider provider;
    instrument.setLibraryProvider(&provider);
    instrument.setProgressPollInterval(0);
    instrument.ReadFeatures();

    std::vector<Ombrel::ColorLibrary*> libraries;
    auto library = [&](const QString& name, int count) {
        auto* made = new Ombrel::ColorLibrary;
        BenchColorLibrary::fill(*made, name, count);
        libraries.push_back(made);
        return made;
    };
    auto copy = [&](Ombrel::ColorLibrary* copied) {
        return [&instrument, copied] {
            QString name = copied->name();
            return instrument.DidSetColorLibrary(*copied, name);
        };
    };

    UserProfile profile;
    if (!BenchUserProfile::make(instrument, profile, kTools, ProfileName)) {
        std::fprintf(stderr, "profile not made\n");
        return 1;
    }
    // The simulator's own template, kept in the local database under the bench's name.
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("Coated Proof"));
    if (!InstrumentLibraryReader::readJobTemplate(instrument, jobTemplate)) {
        std::fprintf(stderr, "template not read: %s\n", qPrintable(instrument.lastTransferError()));
        return 1;
    }
    jobTemplate.setReadOnly(false);
    jobTemplate.setName(TemplateName);
    if (!local.replaceJobTemplate(jobTemplate, TemplateName)) {
        std::fprintf(stderr, "template not stored\n");
        return 1;
    }

    Ombrel::ColorLibrary* copy10 = library(QStringLiteral("Copy 10"), 10);
    Ombrel::ColorLibrary* copy100 = library(QStringLiteral("Copy 100"), 100);
    Ombrel::ColorLibrary* copy300 = library(QStringLiteral("Copy 300"), 300);
    Ombrel::ColorLibrary* overwritten = library(QStringLiteral("Overwritten"), 100);
    Ombrel::ColorLibrary* readFrom = library(QStringLiteral("Read 300"), 300);
    // A library written outside the timing, and removed again.
    auto writeLibrary = [&](Ombrel::ColorLibrary* written) {
        return [&instrument, written] {
            Ombrel::ColorLibrary first;
            BenchColorLibrary::fill(first, written->name(), written->colorCount());
            QString name = written->name();
            return instrument.DidSetColorLibrary(first, name);
        };
    };
    auto removeLibrary = [](Ombrel::ColorLibrary* removed) { return [removed] { clearLibrary(removed->name()); }; };
    auto clearOnly = [](Ombrel::ColorLibrary* cleared) { return [cleared] { clearLibrary(cleared->name()); }; };

    std::vector<Scenario> scenarios{
        {"library copy, 10 colours", 10, "colour", 398, clearOnly(copy10), copy(copy10)},
        {"library copy, 100 colours", 100, "colour", 3908, clearOnly(copy100), copy(copy100)},
        {"library copy, 300 colours", 300, "colour", 11708, clearOnly(copy300), copy(copy300)},
        {"library overwrite, 100 colours", 100, "colour", 8214, [] {},
         [&] {
             InstrumentOverwrite overwrite(instrument, local);
             return overwrite.replaceColorLibrary(*overwritten, overwritten->name())
                 == InstrumentOverwrite::Outcome::Replaced;
         }},
        {"job template copy", 1, "copy", 9, [&] { ask(QStringLiteral("JOBTEMPLATE CLEAR"), TemplateName); },
         [&] {
             QString name = TemplateName;
             return instrument.copyJobLibraryFromDataSource(name, &local, GeneralListItem::E_JobTemplate);
         }},
        {"user profile copy, 14 tools", kTools, "tool", 1324,
         [&] { ask(QStringLiteral("UserProfile Clear"), ProfileName); },
         [&] {
             UserProfile copied = profile;
             QString name = ProfileName;
             return instrument.DidSetUserProfile(copied, name);
         }},
        {"library read, 300 colours", 300, "colour", 12903, [] {},
         [&] {
             Ombrel::ColorLibrary read;
             return InstrumentLibraryReader::readColorLibrary(instrument, read, QStringLiteral("Read 300"))
                 && read.colorCount() == 300;
         }},
    };
    for (Ombrel::ColorLibrary* copied : {copy10, copy100, copy300})
        scenarios.at(copied == copy10 ? 0 : copied == copy100 ? 1 : 2).tearDown = removeLibrary(copied);
    scenarios.at(3).setUp = writeLibrary(overwritten);
    scenarios.at(3).tearDown = removeLibrary(overwritten);
    scenarios.at(4).tearDown = [&] { ask(QStringLiteral("JOBTEMPLATE CLEAR"), TemplateName); };
    // The replayed "AddLibrary" reads the transfer file the run wrote and removed.
    scenarios.at(4).beforeReplay = [&] {
        QString name = TemplateName;
        if (!local.writeJobTemplateExport(name))
            std::fprintf(stderr, "transfer file for the replay not written\n");
    };
    scenarios.at(5).tearDown = [&] { ask(QStringLiteral("UserProfile Clear"), ProfileName); };
    scenarios.at(6).setUp = writeLibrary(readFrom);
    scenarios.at(6).tearDown = removeLibrary(readFrom);

    // Before each run and each replay, not timed: the scenario's own
    // preparation on an empty command log of the simulator.
    auto prepare = [&sim](const Scenario& scenario) {
        sim.ClearCommandLog();
        scenario.prepare();
    };

    constexpr int kRounds = 9;
    QElapsedTimer timer;
    g_clock.start();
    bool allRan = true;
    std::printf("%-32s %9s %13s %15s %11s %9s %7s %9s\n", "", "commands", "per unit", "before read-back",
                "program ms", "floor ms", "ratio", "own work");
    // An argument picks the scenarios whose name holds it.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const Scenario& scenario : scenarios) {
        if (!QString::fromLatin1(scenario.name).contains(only))
            continue;
        if (!scenario.setUp()) {
            std::fprintf(stderr, "%s not set up: %s\n", scenario.name, qPrintable(instrument.lastTransferError()));
            allRan = false;
            continue;
        }
        prepare(scenario);
        bool ran = false;
        const std::vector<Recorded> commands = record(scenario.run, &ran);
        if (!ran) {
            std::fprintf(stderr, "%s failed: %s\n", scenario.name, qPrintable(instrument.lastTransferError()));
            allRan = false;
            scenario.tearDown();
            continue;
        }
        std::vector<qint64> runs;
        std::vector<qint64> replays;
        std::vector<double> ownShares;
        for (int round = 0; round < kRounds; ++round) {
            // The run for the ratio goes through the driver's entry points as
            // the replay does: no clock read around each command.
            prepare(scenario);
            timer.start();
            ran = scenario.run();
            runs.push_back(timer.nsecsElapsed());
            // A second run, timed command by command, for the share of own work.
            prepare(scenario);
            qint64 inDriver = 0;
            const qint64 timedRun = ran ? timed(scenario.run, &ran, &inDriver) : 0;
            if (!ran) {
                std::fprintf(stderr, "%s failed in round %d\n", scenario.name, round);
                return 1;
            }
            ownShares.push_back(inDriver > 0 ? double(timedRun - inDriver) / inDriver : -1.0);
            prepare(scenario);
            scenario.beforeReplay();
            timer.start();
            replay(commands);
            replays.push_back(timer.nsecsElapsed());
        }
        scenario.tearDown();
        const double runNs = benchMedian(runs);
        const double replayNs = benchMedian(replays);
        std::printf("%-32s %9d %7.1f/%-6s %8.1f/%-6s %10.2f %9.2f %7.2f %8.0f%%\n", scenario.name,
                    int(commands.size()), double(commands.size()) / scenario.units, scenario.unit,
                    double(scenario.commandsBefore) / scenario.units, scenario.unit, runNs / 1e6, replayNs / 1e6,
                    replayNs > 0 ? runNs / replayNs : -1.0, 100.0 * benchMedian(ownShares));
    }
    std::printf("ratio: the program's median over its commands' floor (median of %d alternating rounds); "
                "aims: copies at most 1.3, the read at most 1.2\n"
                "own work: the program's time outside the driver, against its time in the driver (median)\n",
                kRounds);
    for (Ombrel::ColorLibrary* made : libraries)
        delete made;
    CommandChannel::disconnect();
    return allRan ? 0 : 1;
}
