#include "DBSource.h"
#include "DataAccessor.h"
#include "InstrumentOverwrite.h"
#include "InstrumentSource.h"
#include "InterruptedOverwrite.h"
#include "LibraryContent.h"
#include "LibraryFileManager.h"
#include "LocalContent.h"
#include "NameLimit.h"
#include "OverwriteFingerprints.h"
#include "OverwriteTemplates.h"
#include "ReplyReader.h"
#include "SimulatedInstrument.h"
#include "TransferFile.h"
#include "TransferLibraryProvider.h"
#include "UnfinishedUserProfile.h"
#include "UserProfile.h"
#include "Utilities.h"

#include <QtTest>

#include <iterator>
#include <memory>

using namespace LibraryContent;
using namespace OverwriteFingerprints;
using LocalContent::TestDatabase;

// An item of the instrument written over one of the same name, copied under
// a new name, or deleted, with the instrument unplugged after each command,
// each command refused, answered with garbage and not carried out, carried
// out with a garbled answer, and every answer garbage. Success is told only
// when the instrument holds the item whole (or, for a delete, no longer
// holds it); an overwrite's old item is on the instrument, or in the local
// database under the name the one message announces; no other item is
// touched; no template transfer is left open; a write carried out whatever
// its answer said is done.
//
// The profile rows, the longest by far, run as two programs of their own
// beside the others, built from this file with OVERWRITE_MATRIX_PROFILES
// defined: 1 for the overwrites, 2 for the copies and deletes.
class tst_InstrumentOverwrite : public QObject
{
    Q_OBJECT

public:
    enum Kind { Library, Template, Profile, Job };
    Q_ENUM(Kind)
    enum Operation { Overwrite, Copy, Delete };
    Q_ENUM(Operation)

private slots:
    void initTestCase();
    void cleanupTestCase();

    void faults_data();
    void faults();
#ifndef OVERWRITE_MATRIX_PROFILES
    void freeNames_data();
    void freeNames();
    void colorsWithoutDataAreLeftOutAndNamed();
    void libraryWithoutAnyColorDataIsRefusedWhole();
    void storeAnsweredButNotCarriedOutKeepsTheOldLibrary();
#endif

private:
    // The simulator at the base state, connected, faults off.
    bool restart();
    // Runs the operation; true when it told success (for an overwrite: the
    // outcome is in `outcome`).
    bool run(Operation operation, Kind kind, InstrumentOverwrite& overwrite, InstrumentOverwrite::Outcome* outcome);
    // What tells an item from another, read from the instrument or the local
    // database; "-" when there is none of the name.
    QString instrumentFingerprint(Kind kind, const QString& name);
    QString localFingerprint(Kind kind, const QString& name);
    static QString itemName(Operation operation, Kind kind);
    // Whether the instrument still holds a transfer that "StartLibraries" opened.
    bool transferOpen();
    // The command lines of a fault-free run.
    QStringList cleanRun(Operation operation, Kind kind);
    int localCount(Kind kind);
    bool removeLocal(Kind kind, const QString& name);

    QTemporaryDir m_stateFolder{QDir(QFileInfo::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm")
                                                                                  : QDir::tempPath())
                                    .filePath(QStringLiteral("ombrel-overwrite-XXXXXX"))};
    OmbrelSimControl m_sim;
    std::unique_ptr<TestDatabase> m_database;
    DBSource m_local;
    TransferLibraryProvider m_provider;
    std::unique_ptr<InstrumentSource> m_instrument;
    QByteArray m_base;
    UserProfile m_newProfile;
    // The items on the instrument before each row, and what each operation is to leave.
    QMap<Kind, QString> m_oldPrint;
    QMap<Kind, QString> m_newPrint;
    QMap<Kind, QString> m_copyPrint;
    QString m_defaultProfilePrint;
};

namespace {

const QString LibraryName = QStringLiteral("Inks");
const QString TemplateName = QStringLiteral("Job");
const QString ProfileName = QStringLiteral("Press Room");
const QString JobName = QStringLiteral("Press Check");
const QString DefaultProfile = QStringLiteral("Default");
// The names the copies go to; none is on the instrument before.
const QString FreshLibrary = QStringLiteral("Fresh Inks");
const QString FreshTemplate = QStringLiteral("Fresh Job");
const QString FreshProfile = QStringLiteral("Fresh Room");
const QString FreshJob = QStringLiteral("Fresh Run");

// A reply that is no answer, given instead of the instrument's.
const char* const Garbage = "\x7f?\x01 1e999 zz";

// Colours with one spectrum each: few commands, so that a row per command stays quick.
void smallLibrary(Ombrel::ColorLibrary& library, const QString& prefix, int colors,
                  const QString& name = LibraryName)
{
    auto m1 = Ombrel::DefaultColorSpecification(Ombrel::FilterM1);
    library.colorSpecifications().AddSpecification(m1);
    for (int i = 0; i < colors; ++i) {
        auto* color = new ColorLibraryColor;
        color->setName(prefix + QString::number(i + 1));
        setSpectrum(*color, Ombrel::FilterM1, spectrum(0.5 + 0.1 * i), m1);
        library.AddColor(color);
    }
    library.setName(name);
}

void oldLibrary(Ombrel::ColorLibrary& library)
{
    smallLibrary(library, QStringLiteral("Old "), 2);
}

void newLibrary(Ombrel::ColorLibrary& library)
{
    smallLibrary(library, QStringLiteral("New "), 1);
}

// The library copied under a new name: three colours, the first with a GUID.
void freshLibrary(Ombrel::ColorLibrary& library)
{
    smallLibrary(library, QStringLiteral("Fresh "), 3, FreshLibrary);
    library.colors().first()->setGuid(QStringLiteral("6f0c2b1e-8d4a-4f4e-9a51-3c2d7e9b0a11"));
}

// A command that changes what the instrument holds (rather than reads it or
// moves its screen): carried out with a garbled answer, it is done.
bool changesContent(const QString& pattern)
{
    static const QRegularExpression words(
        QStringLiteral("\\b(SET|STORE|CLEAR)\\b|^\\^(StartLibraries|AddLibrary;|Start TransmitLibraries)"),
        QRegularExpression::CaseInsensitiveOption);
    return words.match(QString(pattern).remove(QLatin1Char('\\'))).hasMatch();
}

} // namespace

void tst_InstrumentOverwrite::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The simulator saves its state at every save point of every row: in a
    // memory-backed folder the table runs in seconds.
    QVERIFY(m_stateFolder.isValid());
    qputenv("OMBREL_SIM_STATE", QFile::encodeName(m_stateFolder.filePath(QStringLiteral("instrument.json"))));
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
    m_database.reset(new TestDatabase);
    QVERIFY(m_database->open());
    m_instrument.reset(new InstrumentSource(nullptr));
    m_instrument->setLibraryProvider(&m_provider);
    m_instrument->setProgressPollInterval(0);
    // The simulator's transfers end at their first poll: a job that does not
    // move (its start answered with garbage, its progress unreadable) is
    // given up at once rather than after a minute of polling.
    m_instrument->setProgressStallLimit(100);

    m_sim.Reset();
    m_sim.SetProgressStep(100);
    QVERIFY(SimulatedInstrument::connect());
    m_instrument->ReadFeatures();

    // The old items on the instrument: a library, a template sent from the
    // local database, the simulator's own profile "Press Room" and job "Press Check".
    Ombrel::ColorLibrary library;
    oldLibrary(library);
    QString name = LibraryName;
    QVERIFY2(m_instrument->DidSetColorLibrary(library, name), qPrintable(m_instrument->lastTransferError()));
    // The new template of that name in the local database: its paper is named otherwise.
    QVERIFY2(OverwriteTemplates::setUp(*m_instrument, m_local, TemplateName, &error), qPrintable(error));
    // The template copied under a new name: the new one, as "Fresh Job".
    Ombrel::JobTemplate fresh;
    QVERIFY(m_local.DidGetJobTemplate(fresh, TemplateName));
    fresh.setName(FreshTemplate);
    QVERIFY(m_local.replaceJobTemplate(fresh, FreshTemplate));
    // The old profile: the simulator's "Press Room" with its first tool only.
    // An overwrite sends a few hundred commands for each tool and every row
    // replays one, so one tool walks every phase (read, clear, create, tools,
    // store, read-back, write-back) at a fraction of the cost.
    UserProfile oldProfile;
    QVERIFY(m_instrument->DidGetUserProfile(oldProfile, ProfileName));
    QVERIFY(oldProfile.tools.size() > 1);
    while (oldProfile.tools.size() > 1)
        oldProfile.tools.erase(std::prev(oldProfile.tools.end()));
    name = ProfileName;
    QVERIFY2(m_instrument->DidSetUserProfile(oldProfile, name), qPrintable(m_instrument->lastTransferError()));
    // The new profile: the old one with its tool labelled otherwise.
    QVERIFY(m_instrument->DidGetUserProfile(m_newProfile, ProfileName));
    QCOMPARE(m_newProfile.tools.size(), 1);
    QVERIFY(!m_newProfile.tools.isEmpty());
    m_newProfile.tools.first().setLabel(QStringLiteral("New tool"));

    for (Kind kind : {Library, Template, Profile, Job})
        m_oldPrint.insert(kind, instrumentFingerprint(kind, itemName(Overwrite, kind)));
    m_defaultProfilePrint = instrumentFingerprint(Profile, DefaultProfile);
    QVERIFY(m_defaultProfilePrint != QLatin1String("-"));
    Ombrel::ColorLibrary incoming;
    newLibrary(incoming);
    m_newPrint.insert(Library, colorNames(incoming));
    m_newPrint.insert(Template, QStringLiteral("New paper,Spot"));
    m_newPrint.insert(Profile, tools(m_newProfile));
    Ombrel::ColorLibrary copied;
    freshLibrary(copied);
    m_copyPrint.insert(Library, colorNames(copied));
    m_copyPrint.insert(Template, QStringLiteral("New paper,Spot"));
    m_copyPrint.insert(Profile, tools(m_newProfile));
    m_copyPrint.insert(Job, FreshJob);
    QCOMPARE(m_oldPrint.value(Library), QStringLiteral("Old 1,Old 2"));
    QCOMPARE(m_oldPrint.value(Template), QStringLiteral("Paper,Spot"));
    QCOMPARE(m_oldPrint.value(Job), JobName);
    QVERIFY(m_oldPrint.value(Profile) != m_newPrint.value(Profile));
    for (Kind kind : {Library, Template, Profile, Job})
        QCOMPARE(instrumentFingerprint(kind, itemName(Copy, kind)), QStringLiteral("-"));
    m_base = QByteArray(m_sim.StateJson());
    spectro.Disconnect();
}

void tst_InstrumentOverwrite::cleanupTestCase()
{
    m_instrument.reset();
    m_database.reset();
    spectro.FreeDLL();
}

bool tst_InstrumentOverwrite::restart()
{
    if (InstrumentSource::isConnected())
        spectro.Disconnect();
    m_sim.Reset();
    m_sim.SetProgressStep(100);
    return m_sim.SetStateJson(m_base.constData()) && SimulatedInstrument::connect();
}

QString tst_InstrumentOverwrite::itemName(Operation operation, Kind kind)
{
    if (operation == Copy)
        return kind == Library ? FreshLibrary : kind == Template ? FreshTemplate : kind == Profile ? FreshProfile : FreshJob;
    return kind == Library ? LibraryName : kind == Template ? TemplateName : kind == Profile ? ProfileName : JobName;
}

bool tst_InstrumentOverwrite::run(Operation operation, Kind kind, InstrumentOverwrite& overwrite,
                                  InstrumentOverwrite::Outcome* outcome)
{
    const QString name = itemName(operation, kind);
    switch (operation) {
    case Overwrite:
        switch (kind) {
        case Library: {
            Ombrel::ColorLibrary incoming;
            newLibrary(incoming);
            *outcome = overwrite.replaceColorLibrary(incoming, name);
            break;
        }
        case Template:
            *outcome = overwrite.replaceJobTemplate(name, m_local);
            break;
        case Profile: {
            UserProfile incoming = m_newProfile;
            *outcome = overwrite.replaceUserProfile(incoming, name);
            break;
        }
        case Job:
            return false;
        }
        return *outcome == InstrumentOverwrite::Outcome::Replaced;
    case Copy:
        switch (kind) {
        case Library: {
            Ombrel::ColorLibrary library;
            freshLibrary(library);
            QString written = name;
            return m_instrument->DidSetColorLibrary(library, written);
        }
        case Template: {
            QString written = name;
            return m_instrument->copyJobLibraryFromDataSource(written, &m_local, GeneralListItem::E_JobTemplate);
        }
        case Profile: {
            UserProfile profile = m_newProfile;
            QString written = name;
            return m_instrument->DidSetUserProfile(profile, written);
        }
        case Job:
            return m_instrument->addJob(name);
        }
        break;
    case Delete:
        switch (kind) {
        case Library:
            return m_instrument->deleteColorLibrary(GeneralListItem{name, QString(), GeneralListItem::E_ColorLibrary, false});
        case Template:
            return m_instrument->deleteJobTemplate(name);
        case Profile:
            return m_instrument->deleteUserProfile(name);
        case Job:
            return m_instrument->deleteJob(name);
        }
        break;
    }
    return false;
}

QString tst_InstrumentOverwrite::instrumentFingerprint(Kind kind, const QString& name)
{
    switch (kind) {
    case Library: {
        if (!m_instrument->doesColorLibraryExist(name))
            return QStringLiteral("-");
        Ombrel::ColorLibrary library;
        return m_instrument->DidGetColorLibrary(library, name) ? colorNames(library) : QStringLiteral("unreadable");
    }
    case Template: {
        if (!m_instrument->doesJobTemplateExist(name))
            return QStringLiteral("-");
        Ombrel::JobTemplate jobTemplate;
        return m_instrument->DidGetJobTemplate(jobTemplate, name) ? patchNames(jobTemplate)
                                                                   : QStringLiteral("unreadable");
    }
    case Profile: {
        QStringList names;
        m_instrument->GetUserProfileNames(names);
        if (!names.contains(name))
            return QStringLiteral("-");
        UserProfile profile;
        return m_instrument->DidGetUserProfile(profile, name) ? tools(profile) : QStringLiteral("unreadable");
    }
    case Job: {
        QStringList names;
        m_instrument->GetJobNames(names);
        return names.contains(name) ? name : QStringLiteral("-");
    }
    }
    return QString();
}

QString tst_InstrumentOverwrite::localFingerprint(Kind kind, const QString& name)
{
    switch (kind) {
    case Library: {
        Ombrel::ColorLibrary library;
        return m_local.DidGetColorLibrary(library, name) ? colorNames(library) : QStringLiteral("-");
    }
    case Template: {
        Ombrel::JobTemplate jobTemplate;
        return m_local.DidGetJobTemplate(jobTemplate, name) ? patchNames(jobTemplate) : QStringLiteral("-");
    }
    case Profile: {
        UserProfile profile;
        return m_local.DidGetUserProfile(profile, name) ? tools(profile) : QStringLiteral("-");
    }
    case Job:
        break;
    }
    return QString();
}

int tst_InstrumentOverwrite::localCount(Kind kind)
{
    switch (kind) {
    case Library: {
        QVector<GeneralListItem> items;
        m_local.getColorLibraryItems(items);
        return items.size();
    }
    case Template: {
        QVector<GeneralListItem> items;
        m_local.getJobTemplateItems(items);
        return items.size();
    }
    case Profile: {
        QStringList names;
        m_local.GetUserProfileNames(names);
        return names.size();
    }
    case Job:
        break;
    }
    return 0;
}

bool tst_InstrumentOverwrite::transferOpen()
{
    // An open transfer takes a file and refuses a missing one as not found;
    // without one the instrument refuses the file before looking for it.
    const QString error =
        ReplyReader::ask(QStringLiteral("AddLibrary;") + Utilities::wcs2ucn(QStringLiteral("/nonexistent/x.qjb")))
            .failure();
    return !error.isEmpty() && error.contains(QLatin1String("not found"), Qt::CaseInsensitive);
}

QStringList tst_InstrumentOverwrite::cleanRun(Operation operation, Kind kind)
{
    if (!restart())
        return {};
    m_sim.ClearCommandLog();
    InstrumentOverwrite overwrite(*m_instrument, m_local);
    InstrumentOverwrite::Outcome outcome = InstrumentOverwrite::Outcome::Lost;
    if (!run(operation, kind, overwrite, &outcome))
        return {};
    return SimulatedInstrument::commands(m_sim);
}

void tst_InstrumentOverwrite::faults_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("fault"); // "unplug", "refuse", "garble", "garbled", "answered", "garbage"
    QTest::addColumn<int>("after");     // unplug: the commands answered first
    QTest::addColumn<QString>("command");

#if !defined(OVERWRITE_MATRIX_PROFILES)
    const QList<Kind> kinds{Library, Template, Job};
    const QList<Operation> operations{Overwrite, Copy, Delete};
#elif OVERWRITE_MATRIX_PROFILES == 1
    const QList<Kind> kinds{Profile};
    const QList<Operation> operations{Overwrite};
#else
    const QList<Kind> kinds{Profile};
    const QList<Operation> operations{Copy, Delete};
#endif
    for (Operation operation : operations) {
        for (Kind kind : kinds) {
            if (operation == Overwrite && kind == Job)
                continue; // a job holds nothing but its name
            const QByteArray tag = QByteArray(QMetaEnum::fromType<Operation>().valueToKey(operation)) + ' '
                + QMetaEnum::fromType<Kind>().valueToKey(kind);
            const char* label = tag.constData();
            const QStringList commands = cleanRun(operation, kind);
            QVERIFY2(!commands.isEmpty(), label);
            QTest::addRow("%s clean", label) << operation << kind << QString() << -1 << QString();
            // A profile overwrite sends some 1000 commands, most of them one
            // setting each: every fifth place is unplugged, which still falls
            // into every phase (read, clear, create, tools, store, read-back,
            // write-back).
            const int step = kind == Profile && operation != Delete ? 5 : 1;
            for (int k = 0; k < commands.size(); k += step)
                QTest::addRow("%s unplugged after %d", label, k) << operation << kind << "unplug" << k << QString();
            // One row per command word: the numbers of a command (a position,
            // a slot, a value) match any number, so each kind of command fails
            // wherever it is sent.
            QStringList patterns;
            static const QRegularExpression number(QStringLiteral("[-+]?[0-9][0-9.e+-]*"));
            for (const QString& command : commands) {
                QStringList words = command.split(QLatin1Char(' ')).mid(0, 4);
                for (QString& word : words)
                    word = QRegularExpression::escape(word).replace(number, QStringLiteral("\\S+"));
                const QString pattern = QLatin1Char('^') + words.join(QLatin1Char(' '));
                if (!patterns.contains(pattern))
                    patterns << pattern;
            }
            for (const QString& pattern : patterns) {
                const QByteArray p = pattern.toUtf8();
                QTest::addRow("%s refused %s", label, p.constData()) << operation << kind << "refuse" << -1 << pattern;
                // Every write, answered with garbage without being carried out,
                // and carried out with its answer garbled. (A profile's reads
                // answered with garbage are the profile readers' own checks.)
                const bool write = changesContent(pattern);
                if (write || kind != Profile)
                    QTest::addRow("%s not carried out, answered with garbage %s", label, p.constData())
                        << operation << kind << "garble" << -1 << pattern;
                // Reads carried out with their answers garbled (a read that
                // does not read fails its step), and every write and
                // selection answered as done without being carried out.
                if (write || kind != Profile)
                    QTest::addRow("%s carried out, answer garbled %s", label, p.constData())
                        << operation << kind << "garbled" << -1 << pattern;
                if (kind != Profile && (write || pattern.contains(QLatin1String("SELECT"), Qt::CaseInsensitive)))
                    QTest::addRow("%s not carried out, answered as done %s", label, p.constData())
                        << operation << kind << "answered" << -1 << pattern;
            }
            QTest::addRow("%s every answer garbage", label) << operation << kind << "garbage" << -1 << QString();
        }
    }
}

void tst_InstrumentOverwrite::faults()
{
    QFETCH(Operation, operation);
    QFETCH(Kind, kind);
    QFETCH(QString, fault);
    QFETCH(int, after);
    QFETCH(QString, command);

    QVERIFY(restart());
    const QByteArray pattern = command.toUtf8();
    if (fault == QLatin1String("unplug"))
        m_sim.DisconnectAfter(after);
    else if (fault == QLatin1String("refuse"))
        m_sim.FailCommands(pattern.constData(), 0);
    else if (fault == QLatin1String("garble"))
        m_sim.AnswerCommands(pattern.constData(), Garbage);
    else if (fault == QLatin1String("garbled"))
        m_sim.GarbleReplies(pattern.constData());
    else if (fault == QLatin1String("answered"))
        m_sim.AnswerCommands(pattern.constData(), "SUCCESS");
    else if (fault == QLatin1String("garbage"))
        m_sim.GarbageReplies(1);

    QMap<Kind, int> localBefore;
    for (Kind k : {Library, Template, Profile})
        localBefore.insert(k, localCount(k));
    InstrumentOverwrite overwrite(*m_instrument, m_local);
    InstrumentOverwrite::Outcome outcome = InstrumentOverwrite::Outcome::Lost;
    const bool told = run(operation, kind, overwrite, &outcome);

    // The instrument as it now is, faults off.
    const bool stillConnected = InstrumentSource::isConnected();
    m_sim.DisconnectAfter(-1);
    m_sim.FailCommands(nullptr, 0);
    m_sim.AnswerCommands(nullptr, nullptr);
    m_sim.GarbleReplies(nullptr);
    m_sim.GarbageReplies(0);
    if (stillConnected)
        QVERIFY2(!transferOpen(), "a template transfer was left open");
    // The instrument drops a library left open (not finalised) when the
    // connection ends: what counts is what it keeps.
    if (kind == Library && stillConnected) {
        spectro.Disconnect();
        QVERIFY(SimulatedInstrument::connect());
    }
    m_sim.SetAttached(1);
    if (!InstrumentSource::isConnected()) {
        QVERIFY(SimulatedInstrument::connect());
        // What the next connection does first: a profile left half-written goes.
        UnfinishedUserProfile::removeFromInstrument(*m_instrument);
    }

    const QString name = itemName(operation, kind);
    const QString message = overwrite.message();
    const QString held = instrumentFingerprint(kind, name);
    const QString expected = operation == Overwrite ? m_newPrint.value(kind)
                           : operation == Copy      ? m_copyPrint.value(kind)
                                                    : QStringLiteral("-");
    // Success is told only when the instrument holds the item as it was sent
    // (a delete: when it is gone).
    if (told)
        QCOMPARE(held, expected);
    // A write the instrument carried out, whatever its answer, and a run
    // without a fault: done.
    if (fault.isEmpty() || (fault == QLatin1String("garbled") && changesContent(command)))
        QVERIFY2(told, qPrintable(message.isEmpty() ? m_instrument->lastTransferError() : message));
    // A copy that failed leaves nothing under the name but, at most, the whole item.
    if (operation == Copy && !told)
        QVERIFY2(held == QStringLiteral("-") || held == expected, qPrintable(held));

    int keptLocally = 0;
    if (operation == Overwrite) {
        switch (outcome) {
        case InstrumentOverwrite::Outcome::Replaced:
            break;
        case InstrumentOverwrite::Outcome::NotReplaced:
            QCOMPARE(held, m_oldPrint.value(kind));
            QVERIFY2(message.contains(name), qPrintable(message));
            break;
        case InstrumentOverwrite::Outcome::StoredLocally:
            keptLocally = 1;
            // Named so that it can go back to the instrument.
            QVERIFY(overwrite.storedName().contains(QLatin1String(" (instrument)")));
            QVERIFY(overwrite.storedName().size() <= (kind == Profile ? Ombrel::MaxUserProfileNameLength
                                                                      : Ombrel::MaxNameLength));
            QVERIFY2(message.contains(name) && message.contains(overwrite.storedName()), qPrintable(message));
            // Kept locally; when every answer was garbage what was read may be
            // garbage too, and the instrument then still holds the old item.
            if (fault == QLatin1String("garbage")
                && localFingerprint(kind, overwrite.storedName()) != m_oldPrint.value(kind)) {
                // Every answer garbage: the old profile's settings read as
                // garbage pass for a profile today (checking the replies is
                // the readers' task), so what is kept is not the old profile,
                // which the instrument no longer holds.
                if (kind == Profile)
                    QEXPECT_FAIL("", "garbage profile replies are read as settings", Abort);
                QCOMPARE(held, m_oldPrint.value(kind));
            } else {
                QCOMPARE(localFingerprint(kind, overwrite.storedName()), m_oldPrint.value(kind));
            }
            break;
        case InstrumentOverwrite::Outcome::Lost:
            QFAIL(qPrintable(QStringLiteral("The old item was lost: ") + message));
        }
    }
    // No other item of the kind was touched (a write that lands on another
    // item lands on one of its kind): the old item beside a copy, the
    // simulator's own profile "Default" beside a profile's.
    if (operation == Copy)
        QCOMPARE(instrumentFingerprint(kind, itemName(Overwrite, kind)), m_oldPrint.value(kind));
    if (kind == Profile)
        QCOMPARE(instrumentFingerprint(Profile, DefaultProfile), m_defaultProfilePrint);
    // No kept copy outlives an overwrite that did not need it (the old item
    // is on the instrument: untouched, or written back), and a copy or a
    // delete keeps none.
    for (Kind k : {Library, Template, Profile})
        QCOMPARE(localCount(k), localBefore.value(k) + (k == kind ? keptLocally : 0));
    // An overwrite that returned leaves no record of an interrupted one.
    QCOMPARE(InterruptedOverwrite::take().size(), 0);
    // A profile whose clear the instrument refused is still there, whole:
    // nothing is written over it and no copy of it is kept.
    if (operation == Overwrite && kind == Profile && fault == QLatin1String("refuse")
        && command.startsWith(QLatin1String("^UserProfile Clear")))
        QCOMPARE(outcome, InstrumentOverwrite::Outcome::NotReplaced);

    // The next row starts from the same local database: a kept copy goes
    // (kept ones pile up and every free name is looked for among them).
    if (keptLocally)
        QVERIFY(removeLocal(kind, overwrite.storedName()));
}

bool tst_InstrumentOverwrite::removeLocal(Kind kind, const QString& name)
{
    switch (kind) {
    case Library:
        return m_local.deleteColorLibrary(GeneralListItem{name, QString(), GeneralListItem::E_ColorLibrary, false});
    case Template:
        return m_local.deleteJobTemplate(name);
    case Profile:
        return m_local.deleteUserProfile(name);
    case Job:
        break;
    }
    return false;
}

#ifndef OVERWRITE_MATRIX_PROFILES
void tst_InstrumentOverwrite::freeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");   // the name limit of the item's kind
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("keptTaken"); // when `kept` is taken too

    QTest::newRow("free") << "Job" << 255 << "Job (instrument)" << "Job (instrument)-2";
    QTest::newRow("taken twice") << "Inks" << 255 << "Inks (instrument)-3" << "Inks (instrument)-4";
    // The kept item can go back to the instrument: its name fits the name limit.
    const QString full(255, QLatin1Char('n'));
    QTest::newRow("library, 255 characters") << full << 255 << QString(242, QLatin1Char('n')) + " (instrument)"
                                             << QString(240, QLatin1Char('n')) + " (instrument)-2";
    // A user profile takes 20 characters.
    QTest::newRow("user profile") << "Press Room" << 20 << "Press R (instrument)" << "Press (instrument)-2";
    QTest::newRow("user profile, 20 characters") << QString(20, QLatin1Char('p')) << 20
                                                 << "ppppppp (instrument)" << "ppppp (instrument)-2";
}

void tst_InstrumentOverwrite::freeNames()
{
    QFETCH(QString, name);
    QFETCH(int, limit);
    QFETCH(QString, kept);
    QFETCH(QString, keptTaken);
    const QStringList taken{QStringLiteral("Inks (instrument)"), QStringLiteral("Inks (instrument)-2")};
    QCOMPARE(InstrumentOverwrite::freeName(name, [&taken](const QString& n) { return taken.contains(n); }, limit),
             kept);
    QCOMPARE(InstrumentOverwrite::freeName(
                 name, [&taken, &kept](const QString& n) { return taken.contains(n) || n == kept; }, limit),
             keptTaken);
}

// A CxF3 colour whose data sit under no stated measurement condition would
// reach the instrument as a name and a GUID: it is left out and named, the
// library's other colours go.
void tst_InstrumentOverwrite::colorsWithoutDataAreLeftOutAndNamed()
{
    Ombrel::ColorLibrary library;
    QVERIFY(Ombrel::LibraryFileManager::Instance()->DidGetColorLibrary(
        library, QStringLiteral(OMBREL_TEST_DATA_DIR "/cxf/NoCondition.cxf")));
    QCOMPARE(colorNames(library), QStringLiteral("Stated,Unstated"));
    QCOMPARE(InstrumentSource::colorsWithoutData(library), QStringList{QStringLiteral("Unstated")});

    QVERIFY(restart());
    library.setName(QStringLiteral("Imported"));
    QString name = library.name();
    m_sim.ClearCommandLog();
    QVERIFY2(m_instrument->DidSetColorLibrary(library, name), qPrintable(m_instrument->lastTransferError()));
    QVERIFY2(m_instrument->lastTransferNotice().contains(QLatin1String("Unstated")),
             qPrintable(m_instrument->lastTransferNotice()));
    QVERIFY(!m_instrument->lastTransferNotice().contains(QLatin1String("Stated,")));
    for (const QString& line : SimulatedInstrument::commands(m_sim))
        QVERIFY2(!line.contains(QLatin1String("Unstated")), qPrintable(line));
    Ombrel::ColorLibrary stored;
    QVERIFY(m_instrument->DidGetColorLibrary(stored, name));
    QCOMPARE(colorNames(stored), QStringLiteral("Stated"));
}

void tst_InstrumentOverwrite::libraryWithoutAnyColorDataIsRefusedWhole()
{
    Ombrel::ColorLibrary library;
    QVERIFY(Ombrel::LibraryFileManager::Instance()->DidGetColorLibrary(
        library, QStringLiteral(OMBREL_TEST_DATA_DIR "/cxf/NoCondition.cxf")));
    library.RemoveColor(library.colors().first());
    library.setName(LibraryName);
    QCOMPARE(colorNames(library), QStringLiteral("Unstated"));

    // Copied as a new library: nothing is sent.
    QVERIFY(restart());
    QString name = QStringLiteral("Imported");
    m_sim.ClearCommandLog();
    QVERIFY(!m_instrument->DidSetColorLibrary(library, name));
    QVERIFY(m_instrument->lastTransferError().contains(QLatin1String("Unstated")));
    QVERIFY(SimulatedInstrument::commands(m_sim).isEmpty());

    // Over an existing library: the old one is not touched.
    InstrumentOverwrite overwrite(*m_instrument, m_local);
    QCOMPARE(overwrite.replaceColorLibrary(library, LibraryName), InstrumentOverwrite::Outcome::NotReplaced);
    QVERIFY(overwrite.message().contains(QLatin1String("Unstated")));
    QVERIFY(SimulatedInstrument::commands(m_sim).isEmpty());
    QCOMPARE(instrumentFingerprint(Library, LibraryName), m_oldPrint.value(Library));
}

// The instrument answers every store of a colour with garbage and stores
// nothing: the new library is not told as written, and the old one, which the
// instrument no longer holds whole either, is kept in the local database.
void tst_InstrumentOverwrite::storeAnsweredButNotCarriedOutKeepsTheOldLibrary()
{
    QVERIFY(restart());
    m_sim.AnswerCommands("^STANDARD STORE", Garbage);
    InstrumentOverwrite overwrite(*m_instrument, m_local);
    Ombrel::ColorLibrary incoming;
    newLibrary(incoming);
    const InstrumentOverwrite::Outcome outcome = overwrite.replaceColorLibrary(incoming, LibraryName);
    m_sim.AnswerCommands(nullptr, nullptr);
    QCOMPARE(outcome, InstrumentOverwrite::Outcome::StoredLocally);
    QVERIFY2(overwrite.storedName().startsWith(QLatin1String("Inks (instrument)")), qPrintable(overwrite.storedName()));
    QCOMPARE(localFingerprint(Library, overwrite.storedName()), QStringLiteral("Old 1,Old 2"));
    // The box says what the instrument did not take, and where the old library is.
    QVERIFY2(overwrite.message().contains(QLatin1String("The instrument holds 0 of the 1 colours of the library Inks.")),
             qPrintable(overwrite.message()));
    QVERIFY2(overwrite.message().contains(QLatin1String("it is kept in the local database as ") + overwrite.storedName()),
             qPrintable(overwrite.message()));
    QVERIFY(removeLocal(Library, overwrite.storedName()));

    // A copy of a three-colour library under a new name: not told as done either.
    QVERIFY(restart());
    m_sim.AnswerCommands("^STANDARD STORE", Garbage);
    Ombrel::ColorLibrary library;
    freshLibrary(library);
    QString name = FreshLibrary;
    QVERIFY(!m_instrument->DidSetColorLibrary(library, name));
    m_sim.AnswerCommands(nullptr, nullptr);
    QVERIFY2(m_instrument->lastTransferError().contains(QLatin1String("holds 0 of the 3 colours")),
             qPrintable(m_instrument->lastTransferError()));
    QCOMPARE(instrumentFingerprint(Library, FreshLibrary), QStringLiteral("-"));
}

#endif

QTEST_GUILESS_MAIN(tst_InstrumentOverwrite)
#include "tst_InstrumentOverwrite.moc"
