// Reading a colour library from the simulated instrument (spectra under four
// conditions, two L*a*b* sets, a density and two tolerances per standard).
// Prints the commands per standard and two ratios:
// - the read against its own command lines replayed through the same channel
//   in the same run (medians of alternating rounds): what is left above 1 is
//   the reader's own work, parsing the replies and assembling the colours. The
//   aim is measured against this ratio: at most 1.5, the reader's work at most
//   half of what the channel costs for the same commands.
// - for reference, a 500-standard read against as many of the cheapest command
//   ("STANDARD GET COUNT"); the read's commands have longer replies, so this
//   ratio stays well above the other whatever the reader does.

#include "BenchColorLibrary.h"
#include "BenchDatabase.h"
#include "BenchMedian.h"
#include "BenchSimulatedInstrument.h"
#include "ColorLibrary.h"
#include "InstrumentLibraryReader.h"
#include "InstrumentSource.h"
#include "OmbrelSimControl.h"
#include "ReplyReader.h"
#include "Spectro.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kStandards = 500;
// The command log keeps the last 20,000 lines: the commands per standard are
// counted on a library small enough for it.
constexpr int kCountedStandards = 50;

bool write(InstrumentSource& source, int count, const QString& name)
{
    Ombrel::ColorLibrary library;
    BenchColorLibrary::fill(library, name, count);
    QString written = name;
    if (!source.DidSetColorLibrary(library, written)) {
        std::fprintf(stderr, "library not written: %s\n", qPrintable(source.lastTransferError()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    if (!BenchDatabase::prepare(dir))
        return 1;

    OmbrelSimControl sim;
    if (!BenchSimulatedInstrument::open(dir, sim))
        return 1;
    InstrumentSource source(nullptr);
    if (!write(source, kCountedStandards, QStringLiteral("Counted")) || !write(source, kStandards, QStringLiteral("Big")))
        return 1;

    // Commands per standard, from the command log of the small library.
    Ombrel::ColorLibrary counted;
    sim.ClearCommandLog();
    if (!InstrumentLibraryReader::readColorLibrary(source, counted, QStringLiteral("Counted"))) {
        std::fprintf(stderr, "read failed: %s\n", qPrintable(source.lastTransferError()));
        return 1;
    }
    const QStringList log = QString::fromUtf8(sim.CommandLog()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const int countedCommands = log.size();
    const double perStandard = double(countedCommands) / kCountedStandards;
    // The commands by kind: their words without numbers and escaped names.
    QMap<QString, int> kinds;
    for (const QString& line : log) {
        QStringList words;
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 6)) {
            bool number = false;
            word.toDouble(&number);
            if (!number && !word.contains(QLatin1Char('\\')))
                words << word;
        }
        ++kinds[words.join(QLatin1Char(' '))];
    }

    QElapsedTimer timer;
    Ombrel::ColorLibrary library;
    timer.start();
    const bool read = InstrumentLibraryReader::readColorLibrary(source, library, QStringLiteral("Big"));
    const qint64 readNs = timer.nsecsElapsed();
    if (!read || library.colorCount() != kStandards) {
        std::fprintf(stderr, "read failed: %s\n", qPrintable(source.lastTransferError()));
        return 1;
    }

    // For reference: as many of the cheapest command, each answered with a short text.
    const int plainCommands = int(perStandard * kStandards);
    ReplyReader::ask(QStringLiteral("LIBRARY SELECT Big"));
    timer.restart();
    for (int i = 0; i < plainCommands; ++i)
        ReplyReader::ask(QStringLiteral("STANDARD GET COUNT"));
    const qint64 floorNs = timer.nsecsElapsed();

    // The same commands as the read's, sent again as they are: what the
    // channel and the instrument's answers cost without the reader's work.
    // Alternating rounds; the medians are compared. Enough rounds that the
    // medians hold on a machine busy with other work.
    constexpr int kRounds = 31;
    std::vector<qint64> countedReads;
    std::vector<qint64> replays;
    for (int round = 0; round < kRounds; ++round) {
        // A fresh library each round: the read adds the colours it reads.
        Ombrel::ColorLibrary fresh;
        timer.restart();
        if (!InstrumentLibraryReader::readColorLibrary(source, fresh, QStringLiteral("Counted")))
            return 1;
        countedReads.push_back(timer.nsecsElapsed());
        timer.restart();
        for (const QString& line : log)
            ReplyReader::ask(line);
        replays.push_back(timer.nsecsElapsed());
    }
    const double countedReadNs = benchMedian(countedReads);
    const double replayNs = benchMedian(replays);

    std::printf("standards:              %d\n", kStandards);
    std::printf("commands per standard:  %.1f\n", perStandard);
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        std::printf("  %-40s %6.2f\n", qPrintable(it.key()), double(it.value()) / kCountedStandards);
    std::printf("read of %d standards:  %.1f ms\n", kStandards, readNs / 1e6);
    std::printf("%d cheapest commands:  %.1f ms\n", plainCommands, floorNs / 1e6);
    std::printf("ratio read / cheapest command: %.2f (for reference; not the aim)\n",
                floorNs > 0 ? double(readNs) / floorNs : -1.0);
    std::printf("read of %d standards (median of %d): %.2f ms; its own commands replayed: %.2f ms\n",
                kCountedStandards, kRounds, countedReadNs / 1e6, replayNs / 1e6);
    std::printf("ratio read / its commands replayed: %.2f (the aim: at most 1.5)\n",
                replayNs > 0 ? double(countedReadNs) / replayNs : -1.0);
    CommandChannel::disconnect();
    return 0;
}
