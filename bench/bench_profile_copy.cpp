// A user profile with 14 tools dropped from the local page onto the
// instrument page (the simulated instrument), against the same command lines
// sent with ReplyReader::ask alone, in alternating rounds of the same
// run: what is left above 1 is the page's and the data sources' own work
// (reading the profile from the database, building the commands, reloading
// the list). The aim: at most 1.5.

#include "BenchDatabase.h"
#include "BenchMedian.h"
#include "BenchSimulatedInstrument.h"
#include "BenchUserProfile.h"
#include "DBSource.h"
#include "InstrumentSource.h"
#include "OmbrelSimControl.h"
#include "ReplyReader.h"
#include "Spectro.h"
#include "UserProfile.h"
#include "UserProfilesForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kTools = 14;
constexpr int kRounds = 15;
const QString ProfileName = QStringLiteral("Bench Profile");

// The bench's profile, kept in the local database.
bool makeLocalProfile(InstrumentSource& instrument, DBSource& local)
{
    UserProfile profile;
    QString name = ProfileName;
    return BenchUserProfile::make(instrument, profile, kTools, ProfileName) && local.DidSetUserProfile(profile, name)
        && name == ProfileName;
}

// Removes every instrument profile of the bench's name (outside the timing).
void clearInstrument(InstrumentSource& instrument)
{
    for (int i = 0; i < 4; ++i) {
        QStringList names;
        instrument.GetUserProfileNames(names);
        if (!names.contains(ProfileName))
            return;
        instrument.deleteUserProfile(ProfileName);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    if (!BenchDatabase::prepare(dir))
        return 1;
    OmbrelSimControl sim;
    if (!BenchSimulatedInstrument::open(dir, sim))
        return 1;

    DBSource local;
    InstrumentSource instrument(nullptr);
    instrument.setProgressPollInterval(0);
    instrument.ReadFeatures();
    if (!makeLocalProfile(instrument, local)) {
        std::fprintf(stderr, "local profile not made\n");
        return 1;
    }
    UserProfilesForm page;
    page.Initialize(&instrument, &local);
    page.setListData();
    const QVector<FormListDragData::Item> dropped{{ProfileName, GeneralListItem::E_UserProfile}};

    // One copy, whose command lines are replayed.
    clearInstrument(instrument);
    sim.ClearCommandLog();
    if (!page.dropProfiles(&local, dropped)) {
        std::fprintf(stderr, "drop refused\n");
        return 1;
    }
    const QStringList log = QString::fromUtf8(sim.CommandLog()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    UserProfile copied;
    if (!instrument.DidGetUserProfile(copied, ProfileName) || copied.tools.size() != kTools) {
        std::fprintf(stderr, "the copy did not arrive whole: %d tools\n", copied.tools.size());
        return 1;
    }

    QElapsedTimer timer;
    std::vector<qint64> drops;
    std::vector<qint64> replays;
    for (int round = 0; round < kRounds; ++round) {
        clearInstrument(instrument);
        timer.start();
        page.dropProfiles(&local, dropped);
        drops.push_back(timer.nsecsElapsed());
        clearInstrument(instrument);
        timer.restart();
        for (const QString& line : log)
            ReplyReader::ask(line);
        replays.push_back(timer.nsecsElapsed());
    }
    clearInstrument(instrument);
    const double dropNs = benchMedian(drops);
    const double replayNs = benchMedian(replays);

    std::printf("tools in the profile:     %d\n", kTools);
    std::printf("commands of one copy:     %d\n", int(log.size()));
    std::printf("drop onto the instrument page (median of %d): %.2f ms\n", kRounds, dropNs / 1e6);
    std::printf("its commands through ReplyReader alone:      %.2f ms\n", replayNs / 1e6);
    std::printf("ratio drop / its commands: %.2f (the aim: at most 1.5)\n", replayNs > 0 ? dropNs / replayNs : -1.0);
    CommandChannel::disconnect();
    return 0;
}
