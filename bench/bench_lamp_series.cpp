// One scan series of the lamp characterisation against the simulated
// instrument, with waits that return at once and the simulator's command log
// written to a file (OMBREL_SIM_LOG): 2965 plain binary commands and 148
// enciphered read-outs for condition M0. Beside it, in alternating rounds of
// the same run, the floor: the same number of "Scan Get" commands alone.
// Prints the medians and their ratio; a whole characterisation takes ten
// series, so a series should stay well under 300 ms for a run of a few
// seconds at OMBREL_WAIT_SCALE=100.

#include "BenchMedian.h"
#include "BenchSimulatedInstrument.h"
#include "DeviceClock.h"
#include "InstrumentSource.h"
#include "LampCharacterization.h"
#include "OmbrelSimControl.h"
#include "ReplyReader.h"
#include "Spectro.h"
#include "Utilities.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 9;
constexpr int kSeriesCommands = 2965 + 148;

// Waits that return at once.
class NoWaitClock : public DeviceClock
{
public:
protected:
    void pass(int, const std::function<bool()>&) override {}
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    qputenv("OMBREL_SIM_LOG", QFile::encodeName(dir.filePath(QStringLiteral("sim-log.txt"))));
    OmbrelSimControl sim;
    if (!BenchSimulatedInstrument::open(dir, sim))
        return 1;
    NoWaitClock clock;
    DeviceClock::set(&clock);
    Utilities::StartServiceSequence();
    ReplyReader::ask(QStringLiteral("Access Set Level Factory"), ReplyReader::Channel::ServiceFrame);

    ReplyReader::ask(QStringLiteral("Scan Start"), ReplyReader::Channel::Binary);
    LampCharacterization lamp;
    std::vector<qint64> series;
    std::vector<qint64> floor;
    QElapsedTimer timer;
    for (int round = 0; round < kRounds; ++round) {
        const CharacterisationProcedure::Run running(lamp);
        timer.start();
        if (!lamp.GetScanData(Ombrel::FilterM0, Ombrel::GainHigh, QStringLiteral("Cool Down"))) {
            std::fprintf(stderr, "the series failed\n");
            return 1;
        }
        series.push_back(timer.nsecsElapsed());

        timer.start();
        for (int i = 0; i < kSeriesCommands; ++i)
            ReplyReader::ask(QStringLiteral("Scan Get"), ReplyReader::Channel::Binary);
        floor.push_back(timer.nsecsElapsed());
        sim.ClearCommandLog();
    }
    DeviceClock::set(nullptr);
    CommandChannel::disconnect();

    const double seriesMs = benchMedian(series) / 1e6;
    const double floorMs = benchMedian(floor) / 1e6;
    std::printf("lamp characterisation, one M0 scan series on the simulator (median of %d rounds)\n", kRounds);
    std::printf("  series: %d binary commands, 148 enciphered read-outs   %8.1f ms\n", 2965, seriesMs);
    std::printf("  floor:  %d \"Scan Get\" commands alone                  %8.1f ms\n", kSeriesCommands, floorMs);
    std::printf("  ratio series / floor: %.2f; ten series: %.2f s (aim: a few seconds)\n",
                floorMs > 0 ? seriesMs / floorMs : -1.0, 10 * seriesMs / 1000.0);
    return 0;
}
