#include "DBSource.h"
#include "DataAccessor.h"
#include "InstrumentOverwrite.h"
#include "InstrumentSource.h"
#include "InterruptedOverwrite.h"
#include "LibraryContent.h"
#include "LocalContent.h"
#include "OverwriteFingerprints.h"
#include "SimulatedInstrument.h"
#include "TransferLibraryProvider.h"
#include "UnfinishedUserProfile.h"
#include "UserProfile.h"

#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace LibraryContent;
using namespace OverwriteFingerprints;
using LocalContent::TestDatabase;

// An overwrite on the instrument whose program is killed right after the
// instrument's old item went (the clear was answered) and before the new one
// is written: no code of the program runs any more, so the old item is safe
// only when it was already in the local database. The overwrite runs in a
// child process that kills itself at that command.
class tst_InstrumentOverwriteKilled : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void oldItemIsInTheDatabaseBeforeTheClear_data();
    void oldItemIsInTheDatabaseBeforeTheClear();
    void nextConnectionAfterTheKill_data();
    void nextConnectionAfterTheKill();

private:
    bool restart();
    // Runs the overwrite of `kind` in a child process that the command
    // matching `pattern` kills: before it reaches the instrument
    // (`beforeCommand`) or once answered. The simulated instrument's memory
    // is saved at the kill.
    bool runKilled(const QString& kind, const QString& pattern, bool beforeCommand);
    QString localFingerprint(const QString& kind, const QString& name);

    QTemporaryDir m_stateFolder;
    OmbrelSimControl m_sim;
    std::unique_ptr<TestDatabase> m_database;
    DBSource m_local;
    TransferLibraryProvider m_provider;
    std::unique_ptr<InstrumentSource> m_instrument;
    QByteArray m_base;
    QString m_oldLibrary;
    QString m_oldProfile;
};

namespace {

const QString LibraryName = QStringLiteral("Inks");
const QString ProfileName = QStringLiteral("Press Room");

OmbrelExecuteFn realExecute = nullptr;
QRegularExpression killAfter;
bool killBefore = false;
OmbrelSimControl* simulator = nullptr;

// The driver's Execute, and a kill before the command reaches the instrument
// or once the instrument has answered it; with the instrument's memory saved.
const char* executeThenDie(const char* line)
{
    const bool matches = line && killAfter.match(QString::fromLatin1(line)).hasMatch();
    if (matches && killBefore) {
        if (simulator)
            simulator->SaveState(nullptr);
        ::raise(SIGKILL);
    }
    const char* reply = realExecute(line);
    if (matches) {
        if (simulator)
            simulator->SaveState(nullptr);
        ::raise(SIGKILL);
    }
    return reply;
}

void library(Ombrel::ColorLibrary& library, const QString& prefix, int colors)
{
    auto m1 = Ombrel::DefaultColorSpecification(Ombrel::FilterM1);
    library.colorSpecifications().AddSpecification(m1);
    for (int i = 0; i < colors; ++i) {
        auto* color = new ColorLibraryColor;
        color->setName(prefix + QString::number(i + 1));
        setSpectrum(*color, Ombrel::FilterM1, spectrum(0.4 + 0.1 * i), m1);
        library.AddColor(color);
    }
    library.setName(LibraryName);
}

} // namespace

void tst_InstrumentOverwriteKilled::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_stateFolder.isValid());
    qputenv("OMBREL_SIM_STATE", QFile::encodeName(m_stateFolder.filePath(QStringLiteral("instrument.json"))));
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
    m_database.reset(new TestDatabase);
    QVERIFY(m_database->open());
    m_instrument.reset(new InstrumentSource(nullptr));
    m_instrument->setLibraryProvider(&m_provider);
    m_instrument->setProgressPollInterval(0);
    m_sim.Reset();
    m_sim.SetProgressStep(100);
    QVERIFY(SimulatedInstrument::connect());

    Ombrel::ColorLibrary old;
    library(old, QStringLiteral("Old "), 2);
    QString name = LibraryName;
    QVERIFY2(m_instrument->DidSetColorLibrary(old, name), qPrintable(m_instrument->lastTransferError()));
    m_oldLibrary = colorNames(old);
    UserProfile profile;
    QVERIFY(m_instrument->DidGetUserProfile(profile, ProfileName));
    QVERIFY(profile.tools.size() > 1);
    m_oldProfile = toolLabels(profile);
    m_base = QByteArray(m_sim.StateJson());
    spectro.Disconnect();
}

void tst_InstrumentOverwriteKilled::cleanupTestCase()
{
    m_instrument.reset();
    m_database.reset();
    spectro.FreeDLL();
}

bool tst_InstrumentOverwriteKilled::restart()
{
    if (InstrumentSource::isConnected())
        spectro.Disconnect();
    m_sim.Reset();
    m_sim.SetProgressStep(100);
    return m_sim.SetStateJson(m_base.constData()) && SimulatedInstrument::connect();
}

QString tst_InstrumentOverwriteKilled::localFingerprint(const QString& kind, const QString& name)
{
    if (kind == QLatin1String("library")) {
        Ombrel::ColorLibrary kept;
        return m_local.DidGetColorLibrary(kept, name) ? colorNames(kept) : QStringLiteral("-");
    }
    UserProfile kept;
    return m_local.DidGetUserProfile(kept, name) ? toolLabels(kept) : QStringLiteral("-");
}

void tst_InstrumentOverwriteKilled::oldItemIsInTheDatabaseBeforeTheClear_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("killAfter"); // the command whose answer is the last thing the program sees
    QTest::newRow("library, after its clear") << "library" << "^Library Clear ";
    QTest::newRow("profile, after its clear") << "profile" << "^UserProfile Clear ";
    QTest::newRow("profile, after the new profile's name") << "profile" << "^UserProfile Set Name ";
    QTest::newRow("profile, after the first tool") << "profile" << "^TOOL SET NAME ";
}

void tst_InstrumentOverwriteKilled::oldItemIsInTheDatabaseBeforeTheClear()
{
    QFETCH(QString, kind);
    QFETCH(QString, killAfter);
    QVERIFY(restart());
    const QString kept = InstrumentOverwrite::freeName(kind == QLatin1String("library") ? LibraryName : ProfileName,
                                                       [](const QString&) { return false; });
    QCOMPARE(localFingerprint(kind, kept), QStringLiteral("-"));

    QVERIFY2(runKilled(kind, killAfter, false), "the overwrite ended before the command");

    QCOMPARE(localFingerprint(kind, kept), kind == QLatin1String("library") ? m_oldLibrary : m_oldProfile);
    if (kind == QLatin1String("library")) {
        GeneralListItem item{kept, QString(), GeneralListItem::E_ColorLibrary, false};
        QVERIFY(m_local.deleteColorLibrary(item));
    } else {
        QVERIFY(m_local.deleteUserProfile(kept));
    }
}

bool tst_InstrumentOverwriteKilled::runKilled(const QString& kind, const QString& pattern, bool beforeCommand)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::killAfter = QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
        ::killBefore = beforeCommand;
        ::simulator = &m_sim;
        realExecute = spectro.Execute;
        spectro.Execute = executeThenDie;
        InstrumentOverwrite overwrite(*m_instrument, m_local);
        if (kind == QLatin1String("library")) {
            Ombrel::ColorLibrary incoming;
            library(incoming, QStringLiteral("New "), 3);
            overwrite.replaceColorLibrary(incoming, LibraryName);
        } else {
            UserProfile incoming;
            m_instrument->DidGetUserProfile(incoming, ProfileName);
            incoming.tools.first().setLabel(QStringLiteral("New tool"));
            overwrite.replaceUserProfile(incoming, ProfileName);
        }
        ::_exit(3);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void tst_InstrumentOverwriteKilled::nextConnectionAfterTheKill_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("beforeCommand");
    QTest::addColumn<QString>("onInstrument"); // the item's content there at the next connection, "-" for none
    QTest::addColumn<bool>("removed");         // a half-written profile removed at the next connection

    // Killed between the record of the profile being written and its clear:
    // the profile there is the old one, whole, and stays.
    QTest::newRow("profile, before its clear") << "profile" << "^UserProfile Clear " << true << "old" << false;
    QTest::newRow("profile, after its clear") << "profile" << "^UserProfile Clear " << false << "-" << false;
    // Half-written: removed at the next connection.
    QTest::newRow("profile, after the first tool") << "profile" << "^TOOL SET NAME " << false << "-" << true;
    QTest::newRow("library, after its clear") << "library" << "^Library Clear " << false << "-" << false;
}

// The next connection after a killed overwrite: a profile that is whole stays,
// a half-written one goes, and the overwrite that never returned is known
// with the local name its old item is kept under.
void tst_InstrumentOverwriteKilled::nextConnectionAfterTheKill()
{
    QFETCH(QString, kind);
    QFETCH(QString, pattern);
    QFETCH(bool, beforeCommand);
    QFETCH(QString, onInstrument);
    QFETCH(bool, removed);
    const bool isLibrary = kind == QLatin1String("library");
    const QString name = isLibrary ? LibraryName : ProfileName;
    const QString kept = InstrumentOverwrite::freeName(name, [](const QString&) { return false; });
    // What an earlier row that failed may have left.
    m_local.deleteUserProfile(kept);
    m_local.deleteColorLibrary(GeneralListItem{kept, QString(), GeneralListItem::E_ColorLibrary, false});
    QVERIFY(restart());
    UnfinishedUserProfile::finish();
    InterruptedOverwrite::take();
    QVERIFY(m_sim.SaveState(nullptr));

    QVERIFY2(runKilled(kind, pattern, beforeCommand), "the overwrite ended before the command");

    // The next start: the instrument as it was at the kill.
    spectro.Disconnect();
    QVERIFY(m_sim.LoadState(nullptr));
    QVERIFY(SimulatedInstrument::connect());
    QCOMPARE(UnfinishedUserProfile::removeFromInstrument(*m_instrument), removed ? name : QString());
    if (isLibrary) {
        Ombrel::ColorLibrary there;
        QCOMPARE(m_instrument->DidGetColorLibrary(there, name) ? colorNames(there) : QStringLiteral("-"),
                 onInstrument == QLatin1String("old") ? m_oldLibrary : onInstrument);
    } else {
        QStringList names;
        m_instrument->GetUserProfileNames(names);
        UserProfile there;
        QCOMPARE(names.contains(name) && m_instrument->DidGetUserProfile(there, name) ? toolLabels(there)
                                                                                        : QStringLiteral("-"),
                 onInstrument == QLatin1String("old") ? m_oldProfile : onInstrument);
    }
    QCOMPARE(UnfinishedUserProfile::pending(), QString());

    const QList<InterruptedOverwrite::Item> interrupted = InterruptedOverwrite::take();
    QCOMPARE(interrupted.size(), 1);
    QCOMPARE(int(interrupted.first().kind),
             int(isLibrary ? InterruptedOverwrite::Kind::ColorLibrary : InterruptedOverwrite::Kind::UserProfile));
    QCOMPARE(interrupted.first().name, name);
    QCOMPARE(interrupted.first().kept, kept);
    QCOMPARE(localFingerprint(kind, kept), isLibrary ? m_oldLibrary : m_oldProfile);
    QVERIFY(InterruptedOverwrite::take().isEmpty());

    if (isLibrary) {
        GeneralListItem item{kept, QString(), GeneralListItem::E_ColorLibrary, false};
        QVERIFY(m_local.deleteColorLibrary(item));
    } else {
        QVERIFY(m_local.deleteUserProfile(kept));
    }
}

QTEST_MAIN(tst_InstrumentOverwriteKilled)
#include "tst_InstrumentOverwriteKilled.moc"
