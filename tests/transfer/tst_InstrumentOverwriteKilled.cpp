#include "CommandChannel.h"
#include "DBSource.h"
#include "DataAccessor.h"
#include "InstrumentOverwrite.h"
#include "InstrumentSource.h"
#include "InterruptedOverwrite.h"
#include "LibraryContent.h"
#include "LocalContent.h"
#include "NameLimit.h"
#include "OverwriteFingerprints.h"
#include "OverwriteTemplates.h"
#include "ReplyReader.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"
#include "TransferLibraryProvider.h"
#include "UnfinishedUserProfile.h"
#include "UserProfile.h"
#include "Utilities.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace LibraryContent;
using namespace OverwriteFingerprints;
using LocalContent::TestDatabase;

// An overwrite on the instrument whose program is killed right after the
// instrument's old item went (the clear was answered) and before the new one
// is written: no code of the program runs any more, so the old item is safe
// only when it was already on disk: in the local database, or for a library
// staged in the overwrite's record, which the next start puts in the local
// database. The overwrite runs in a child process that kills itself at that
// command (or right after the local database committed the old item's copy).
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
    void localCopyIsNamedAfterTheKill_data();
    void localCopyIsNamedAfterTheKill();
    void stagedLibraryIsKeptOnceAfterAKillInItsStore();
    void operatorsProfilesAreKeptAfterTheKill_data();
    void operatorsProfilesAreKeptAfterTheKill();

private:
    bool restart();
    // Runs the overwrite of `kind` in a child process that the command
    // matching `pattern` kills: before it reaches the instrument
    // (`beforeCommand`) or once answered. The simulated instrument's memory
    // is saved at the kill.
    bool runKilled(const QString& kind, const QString& pattern, bool beforeCommand);
    // Runs the overwrite of `kind` in a child process that is killed as soon
    // as the local database has committed the item `kept` of `kind`.
    bool runKilledAfterLocalCopy(const QString& kind, const QString& kept);
    // Runs the overwrite of `kind` in a child process, after `arm` set up its kill there.
    bool runInChild(const QString& kind, const std::function<void()>& arm);
    void runOverwrite(const QString& kind);
    // Runs `act` in a child process that is killed as soon as the local
    // database has committed the item `kept` of `kind`.
    bool runKilledAfterLocalCopy(const QString& kind, const QString& kept, const std::function<void()>& act);
    QString localFingerprint(const QString& kind, const QString& name);
    QString instrumentFingerprint(const QString& kind, const QString& name);
    void dropLocal(const QString& kind, const QString& name);
    // The local name the old item of `kind` is kept under.
    static QString keptName(const QString& kind);

    QTemporaryDir m_stateFolder;
    OmbrelSimControl m_sim;
    std::unique_ptr<TestDatabase> m_database;
    DBSource m_local;
    TransferLibraryProvider m_provider;
    std::unique_ptr<InstrumentSource> m_instrument;
    QByteArray m_base;
    QString m_oldLibrary;
    QString m_oldTemplate;
    QString m_oldProfile;
    QString m_newProfile;
};

namespace {

const QString LibraryName = QStringLiteral("Inks");
const QString TemplateName = QStringLiteral("Job");
const QString ProfileName = QStringLiteral("Press Room");

OmbrelExecuteFn realExecute = nullptr;
OmbrelExecuteBinaryFn realExecuteBinary = nullptr;
QRegularExpression killAfter;
bool killBefore = false;
OmbrelSimControl* simulator = nullptr;

// The end of the program, with the instrument's memory saved.
void die()
{
    if (simulator)
        simulator->SaveState(nullptr);
    ::raise(SIGKILL);
}

// The driver's Execute and ExecuteBinary, and a kill before the command
// reaches the instrument or once the instrument has answered it.
const char* executeThenDie(const char* line)
{
    const bool matches = line && killAfter.match(QString::fromLatin1(line)).hasMatch();
    if (matches && killBefore)
        die();
    const char* reply = realExecute(line);
    if (matches)
        die();
    return reply;
}

int64_t executeBinaryThenDie(const char* frame, int64_t length, int64_t wait, char* reply, int capacity)
{
    const bool matches = frame && !QByteArray(frame, int(length)).startsWith('|')
                         && killAfter.match(QString::fromLatin1(frame, int(length))).hasMatch();
    if (matches && killBefore)
        die();
    const int64_t count = realExecuteBinary(frame, length, wait, reply, capacity);
    if (matches)
        die();
    return count;
}

// A kill as soon as the local database has committed the row that a
// temporary trigger saw written: the trigger arms it, the end of the next
// statement outside a transaction (the commit) fires it.
bool localCopyWritten = false;

void armKill(sqlite3_context* context, int, sqlite3_value**)
{
    localCopyWritten = true;
    sqlite3_result_null(context);
}

int killAfterCommit(unsigned, void* connection, void*, void*)
{
    if (localCopyWritten && sqlite3_get_autocommit(static_cast<sqlite3*>(connection)))
        die();
    return 0;
}

sqlite3* databaseHandle()
{
    const QVariant handle = QSqlDatabase::database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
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
    QVERIFY2(OverwriteTemplates::setUp(*m_instrument, m_local, TemplateName, &error), qPrintable(error));
    m_oldTemplate = instrumentFingerprint(QStringLiteral("template"), TemplateName);
    UserProfile profile;
    QVERIFY(m_instrument->DidGetUserProfile(profile, ProfileName));
    QVERIFY(profile.tools.size() > 1);
    m_oldProfile = toolLabels(profile);
    profile.tools.first().setLabel(QStringLiteral("New tool"));
    m_newProfile = toolLabels(profile);
    m_base = QByteArray(m_sim.StateJson());
    CommandChannel::disconnect();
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
        CommandChannel::disconnect();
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
    if (kind == QLatin1String("template")) {
        Ombrel::JobTemplate kept;
        return m_local.DidGetJobTemplate(kept, name) ? patchNames(kept) : QStringLiteral("-");
    }
    UserProfile kept;
    return m_local.DidGetUserProfile(kept, name) ? toolLabels(kept) : QStringLiteral("-");
}

QString tst_InstrumentOverwriteKilled::instrumentFingerprint(const QString& kind, const QString& name)
{
    if (kind == QLatin1String("library")) {
        Ombrel::ColorLibrary there;
        return m_instrument->DidGetColorLibrary(there, name) ? colorNames(there) : QStringLiteral("-");
    }
    if (kind == QLatin1String("template")) {
        Ombrel::JobTemplate there;
        return m_instrument->DidGetJobTemplate(there, name) ? patchNames(there) : QStringLiteral("-");
    }
    QStringList names;
    m_instrument->GetUserProfileNames(names);
    UserProfile there;
    return names.contains(name) && m_instrument->DidGetUserProfile(there, name) ? toolLabels(there)
                                                                                : QStringLiteral("-");
}

QString tst_InstrumentOverwriteKilled::keptName(const QString& kind)
{
    const bool profile = kind == QLatin1String("profile");
    const QString name = kind == QLatin1String("library")    ? LibraryName
                         : kind == QLatin1String("template") ? TemplateName
                                                             : ProfileName;
    return InstrumentOverwrite::freeName(name, [](const QString&) { return false; },
                                         profile ? Ombrel::MaxUserProfileNameLength : Ombrel::MaxNameLength);
}

void tst_InstrumentOverwriteKilled::dropLocal(const QString& kind, const QString& name)
{
    if (kind == QLatin1String("library"))
        m_local.deleteColorLibrary(GeneralListItem{name, QString(), GeneralListItem::E_ColorLibrary, false});
    else if (kind == QLatin1String("template"))
        m_local.deleteJobTemplate(name);
    else
        m_local.deleteUserProfile(name);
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
    const QString kept = keptName(kind);
    QCOMPARE(localFingerprint(kind, kept), QStringLiteral("-"));

    QVERIFY2(runKilled(kind, killAfter, false), "the overwrite ended before the command");

    // The next start, before any connection: a library staged in its record
    // goes to the local database.
    InterruptedOverwrite::keepStagedLibraries();
    QCOMPARE(localFingerprint(kind, kept), kind == QLatin1String("library") ? m_oldLibrary : m_oldProfile);
    // The next connection names it, once.
    const QList<InterruptedOverwrite::Item> interrupted = InterruptedOverwrite::take();
    QCOMPARE(interrupted.size(), 1);
    QCOMPARE(interrupted.first().kept, kept);
    QVERIFY(interrupted.first().library.isEmpty());
    QCOMPARE(localFingerprint(kind, kept), kind == QLatin1String("library") ? m_oldLibrary : m_oldProfile);
    QVERIFY(InterruptedOverwrite::take().isEmpty());
    if (kind == QLatin1String("library")) {
        GeneralListItem item{kept, QString(), GeneralListItem::E_ColorLibrary, false};
        QVERIFY(m_local.deleteColorLibrary(item));
    } else {
        QVERIFY(m_local.deleteUserProfile(kept));
    }
}

bool tst_InstrumentOverwriteKilled::runKilled(const QString& kind, const QString& pattern, bool beforeCommand)
{
    return runInChild(kind, [pattern, beforeCommand] {
        ::killAfter = QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
        ::killBefore = beforeCommand;
        realExecute = SpectroTestAccess::Execute(spectro);
        SpectroTestAccess::Execute(spectro) = executeThenDie;
        realExecuteBinary = SpectroTestAccess::ExecuteBinary(spectro);
        SpectroTestAccess::ExecuteBinary(spectro) = executeBinaryThenDie;
    });
}

bool tst_InstrumentOverwriteKilled::runKilledAfterLocalCopy(const QString& kind, const QString& kept)
{
    return runKilledAfterLocalCopy(kind, kept, [this, kind] { runOverwrite(kind); });
}

bool tst_InstrumentOverwriteKilled::runKilledAfterLocalCopy(const QString& kind, const QString& kept,
                                                            const std::function<void()>& act)
{
    const QString table = kind == QLatin1String("library")    ? QStringLiteral("color_libraries")
                          : kind == QLatin1String("template") ? QStringLiteral("job_templates")
                                                              : QStringLiteral("user_profiles_users");
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::simulator = &m_sim;
        sqlite3* connection = databaseHandle();
        if (!connection
            || sqlite3_create_function_v2(connection, "kill_after_commit", 0, SQLITE_UTF8, nullptr, armKill, nullptr,
                                          nullptr, nullptr)
                   != SQLITE_OK)
            ::_exit(4);
        sqlite3_trace_v2(connection, SQLITE_TRACE_PROFILE, killAfterCommit, connection);
        QString quoted = kept;
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        const QByteArray trigger = QStringLiteral("CREATE TEMP TRIGGER kill_watch AFTER INSERT ON main.%1 "
                                                  "WHEN NEW.name = '%2' BEGIN SELECT kill_after_commit(); END")
                                       .arg(table, quoted)
                                       .toUtf8();
        if (sqlite3_exec(connection, trigger.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(5);
        act();
        ::_exit(3);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool tst_InstrumentOverwriteKilled::runInChild(const QString& kind, const std::function<void()>& arm)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::simulator = &m_sim;
        arm();
        runOverwrite(kind);
        ::_exit(3);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void tst_InstrumentOverwriteKilled::runOverwrite(const QString& kind)
{
    InstrumentOverwrite overwrite(*m_instrument, m_local);
    if (kind == QLatin1String("library")) {
        Ombrel::ColorLibrary incoming;
        library(incoming, QStringLiteral("New "), 3);
        overwrite.replaceColorLibrary(incoming, LibraryName);
    } else if (kind == QLatin1String("template")) {
        overwrite.replaceJobTemplate(TemplateName, m_local);
    } else {
        UserProfile incoming;
        m_instrument->DidGetUserProfile(incoming, ProfileName);
        incoming.tools.first().setLabel(QStringLiteral("New tool"));
        overwrite.replaceUserProfile(incoming, ProfileName);
    }
}

void tst_InstrumentOverwriteKilled::nextConnectionAfterTheKill_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("beforeCommand");
    QTest::addColumn<QString>("onInstrument"); // the item's content there at the next connection: "old", "new", "-" for none
    QTest::addColumn<QString>("removed");      // the profile removed at the next connection, empty for none
    QTest::addColumn<QStringList>("kept");     // profiles new since then that were kept and named

    // Killed between the record of the profile being written and its clear:
    // the profile there is the old one, whole, and stays.
    QTest::newRow("profile, before its clear") << "profile" << "^UserProfile Clear " << true << "old" << ""
                                               << QStringList();
    QTest::newRow("profile, after its clear") << "profile" << "^UserProfile Clear " << false << "-" << ""
                                              << QStringList();
    // Made by the instrument under a name of its own before the program
    // heard of it: it may as well be the operator's, so it stays and is named.
    QTest::newRow("profile, after the new profile was made") << "profile" << "^UserProfile Set New$" << false << "-"
                                                             << "" << QStringList{"User 2"};
    // Made, listed and recorded, never named: removed.
    QTest::newRow("profile, after the new profile was listed") << "profile" << "^UserProfile Set Name " << true
                                                               << "-" << "User 2" << QStringList();
    // Half-written: removed at the next connection.
    QTest::newRow("profile, after the first tool") << "profile" << "^TOOL SET NAME " << false << "-" << "Press Room"
                                                   << QStringList();
    // Complete: the program ended once the instrument had stored it.
    QTest::newRow("profile, after its store") << "profile" << "^UserProfile Store$" << false << "new" << ""
                                              << QStringList();
    QTest::newRow("library, after its clear") << "library" << "^Library Clear " << false << "-" << ""
                                              << QStringList();
}

// The next connection after a killed overwrite: a profile that is whole stays,
// a half-written one goes (and no other profile is left beside it), and the
// overwrite that never returned is known with the local name its old item is
// kept under.
void tst_InstrumentOverwriteKilled::nextConnectionAfterTheKill()
{
    QFETCH(QString, kind);
    QFETCH(QString, pattern);
    QFETCH(bool, beforeCommand);
    QFETCH(QString, onInstrument);
    QFETCH(QString, removed);
    QFETCH(QStringList, kept);
    const bool isLibrary = kind == QLatin1String("library");
    const QString name = isLibrary ? LibraryName : ProfileName;
    const QString keptLocally = keptName(kind);
    // What an earlier row that failed may have left.
    dropLocal(kind, keptLocally);
    QVERIFY(restart());
    QStringList profilesBefore;
    m_instrument->GetUserProfileNames(profilesBefore);
    UnfinishedUserProfile::finish();
    InterruptedOverwrite::take();
    QVERIFY(m_sim.SaveState(nullptr));

    QVERIFY2(runKilled(kind, pattern, beforeCommand), "the overwrite ended before the command");

    // The next start: the instrument as it was at the kill.
    CommandChannel::disconnect();
    QVERIFY(m_sim.LoadState(nullptr));
    QVERIFY(SimulatedInstrument::connect());
    const UnfinishedUserProfile::Cleanup cleanup = UnfinishedUserProfile::removeFromInstrument(*m_instrument);
    QCOMPARE(cleanup.removed, removed);
    QCOMPARE(cleanup.kept, kept);
    const QString old = isLibrary ? m_oldLibrary : m_oldProfile;
    QCOMPARE(instrumentFingerprint(kind, name),
             onInstrument == QLatin1String("old")   ? old
             : onInstrument == QLatin1String("new") ? m_newProfile
                                                    : onInstrument);
    QStringList profiles;
    m_instrument->GetUserProfileNames(profiles);
    // Nothing new is left unnamed.
    for (const QString& profile : profiles)
        QVERIFY2(profilesBefore.contains(profile) || kept.contains(profile), qPrintable(profile));
    QCOMPARE(UnfinishedUserProfile::pending(), QString());

    const QList<InterruptedOverwrite::Item> interrupted = InterruptedOverwrite::take();
    QCOMPARE(interrupted.size(), 1);
    QCOMPARE(int(interrupted.first().kind),
             int(isLibrary ? InterruptedOverwrite::Kind::ColorLibrary : InterruptedOverwrite::Kind::UserProfile));
    QCOMPARE(interrupted.first().name, name);
    QCOMPARE(interrupted.first().kept, keptLocally);
    QCOMPARE(localFingerprint(kind, keptLocally), old);
    QVERIFY(InterruptedOverwrite::take().isEmpty());
    dropLocal(kind, keptLocally);
}

void tst_InstrumentOverwriteKilled::localCopyIsNamedAfterTheKill_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("library") << "library";
    QTest::newRow("template") << "template";
    QTest::newRow("profile") << "profile";
}

// Killed the moment the old item's copy is on disk (committed in the local
// database, or for a library staged in its record: before the clear goes
// out): the next start names the interrupted overwrite and that copy, and the
// instrument still holds its old item.
void tst_InstrumentOverwriteKilled::localCopyIsNamedAfterTheKill()
{
    QFETCH(QString, kind);
    const QString name = kind == QLatin1String("library")    ? LibraryName
                         : kind == QLatin1String("template") ? TemplateName
                                                             : ProfileName;
    const QString old = kind == QLatin1String("library")    ? m_oldLibrary
                        : kind == QLatin1String("template") ? m_oldTemplate
                                                            : m_oldProfile;
    const QString kept = keptName(kind);
    dropLocal(kind, kept);
    QVERIFY(restart());
    UnfinishedUserProfile::finish();
    InterruptedOverwrite::take();
    QVERIFY(m_sim.SaveState(nullptr));

    if (kind == QLatin1String("library"))
        QVERIFY2(runKilled(kind, QStringLiteral("^Library Clear "), true), "the overwrite ended before the clear");
    else
        QVERIFY2(runKilledAfterLocalCopy(kind, kept), "the overwrite ended without the copy");

    CommandChannel::disconnect();
    QVERIFY(m_sim.LoadState(nullptr));
    QVERIFY(SimulatedInstrument::connect());
    QCOMPARE(UnfinishedUserProfile::removeFromInstrument(*m_instrument).removed, QString());
    QCOMPARE(instrumentFingerprint(kind, name), old);
    const QList<InterruptedOverwrite::Item> interrupted = InterruptedOverwrite::take();
    QCOMPARE(interrupted.size(), 1);
    QCOMPARE(interrupted.first().name, name);
    QCOMPARE(interrupted.first().kept, kept);
    QCOMPARE(localFingerprint(kind, kept), old);
    dropLocal(kind, kept);
}

// Killed the moment the next start has committed the staged library's copy in
// the local database, before its record went: the start after that finds the
// copy there and names it, and makes no second one.
void tst_InstrumentOverwriteKilled::stagedLibraryIsKeptOnceAfterAKillInItsStore()
{
    const QString kind = QStringLiteral("library");
    const QString kept = keptName(kind);
    dropLocal(kind, kept);
    QVERIFY(restart());
    InterruptedOverwrite::take();
    QVERIFY2(runKilled(kind, QStringLiteral("^Library Clear "), false), "the overwrite ended before the clear");

    QVERIFY2(runKilledAfterLocalCopy(kind, kept, [] { InterruptedOverwrite::take(); }),
             "the next start did not store the staged library");

    const QList<InterruptedOverwrite::Item> interrupted = InterruptedOverwrite::take();
    QCOMPARE(interrupted.size(), 1);
    QCOMPARE(interrupted.first().name, LibraryName);
    QCOMPARE(interrupted.first().kept, kept);
    QVERIFY(!interrupted.first().onlyStaged);
    QCOMPARE(localFingerprint(kind, kept), m_oldLibrary);
    QVector<GeneralListItem> libraries;
    m_local.getColorLibraryItems(libraries);
    QStringList copies;
    for (const GeneralListItem& library : libraries) {
        if (library.name.startsWith(LibraryName))
            copies << library.name;
    }
    QCOMPARE(copies, QStringList{kept});
    QVERIFY(InterruptedOverwrite::take().isEmpty());
    dropLocal(kind, kept);
}

void tst_InstrumentOverwriteKilled::operatorsProfilesAreKeptAfterTheKill_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("beforeCommand");
    QTest::addColumn<QString>("act");        // the operator's on the instrument before the next connection
    QTest::addColumn<QString>("removed");    // the profile removed at the next connection, empty for none
    QTest::addColumn<QStringList>("kept");   // profiles new since the kill that were kept and named
    QTest::addColumn<QStringList>("profiles"); // on the instrument afterwards

    // The program ended before "Set New" reached the instrument: it made nothing.
    const QString beforeNew = QStringLiteral("^UserProfile Set New$");
    QTest::newRow("before Set New, a profile made") << beforeNew << true << "make" << "" << QStringList{"Mine"}
                                                    << QStringList{"Default", "Mine"};
    QTest::newRow("before Set New, a profile renamed") << beforeNew << true << "rename Default" << ""
                                                       << QStringList{"Mine"} << QStringList{"Mine"};
    // "Set New" made "User 2", but the program never heard its answer: which
    // new profile is the program's cannot be told.
    QTest::newRow("Set New unanswered, a profile made") << beforeNew << false << "make" << ""
                                                        << QStringList{"Mine", "User 2"}
                                                        << QStringList{"Default", "Mine", "User 2"};
    QTest::newRow("Set New unanswered, its profile renamed") << beforeNew << false << "rename User 2" << ""
                                                             << QStringList{"Mine"} << QStringList{"Default", "Mine"};
    // "Set New" answered and its profile "User 2" recorded: that one, and only that one, goes.
    const QString beforeName = QStringLiteral("^UserProfile Set Name ");
    QTest::newRow("recorded, a profile made") << beforeName << true << "make" << "User 2" << QStringList()
                                              << QStringList{"Default", "Mine"};
    QTest::newRow("recorded, a profile renamed") << beforeName << true << "rename Default" << "User 2"
                                                 << QStringList() << QStringList{"Mine"};
    QTest::newRow("recorded, its profile renamed") << beforeName << true << "rename User 2" << ""
                                                   << QStringList{"Mine"} << QStringList{"Default", "Mine"};
}

// The instrument works unplugged: after a kill during a profile's write the
// operator makes or renames a profile there before the next connection. The
// next connection removes only the profile the program itself made, and
// keeps and names every profile it cannot tell from the operator's.
void tst_InstrumentOverwriteKilled::operatorsProfilesAreKeptAfterTheKill()
{
    QFETCH(QString, pattern);
    QFETCH(bool, beforeCommand);
    QFETCH(QString, act);
    QFETCH(QString, removed);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, profiles);
    const QString keptLocally = keptName(QStringLiteral("profile"));
    dropLocal(QStringLiteral("profile"), keptLocally);
    QVERIFY(restart());
    UnfinishedUserProfile::finish();
    InterruptedOverwrite::take();
    QVERIFY(m_sim.SaveState(nullptr));

    QVERIFY2(runKilled(QStringLiteral("profile"), pattern, beforeCommand), "the overwrite ended before the command");

    // The instrument as it was at the kill, and what the operator did on it.
    CommandChannel::disconnect();
    QVERIFY(m_sim.LoadState(nullptr));
    QVERIFY(SimulatedInstrument::connect());
    if (act == QLatin1String("make")) {
        QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile Set New"), ReplyReader::Channel::Binary, 5000).answered());
    } else {
        const QString renamed = act.mid(QStringLiteral("rename ").size());
        QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile Select"), renamed).answered());
    }
    QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile Set Name Mine")).answered());
    CommandChannel::disconnect();
    QVERIFY(SimulatedInstrument::connect());

    const UnfinishedUserProfile::Cleanup cleanup = UnfinishedUserProfile::removeFromInstrument(*m_instrument);
    QCOMPARE(cleanup.removed, removed);
    QCOMPARE(cleanup.kept, kept);
    if (!removed.isEmpty() || !kept.isEmpty())
        QCOMPARE(cleanup.written, ProfileName);
    QStringList names;
    m_instrument->GetUserProfileNames(names);
    QCOMPARE(names, profiles);
    QCOMPARE(UnfinishedUserProfile::pending(), QString());
    InterruptedOverwrite::take();
    dropLocal(QStringLiteral("profile"), keptLocally);
}

QTEST_MAIN(tst_InstrumentOverwriteKilled)
#include "tst_InstrumentOverwriteKilled.moc"
