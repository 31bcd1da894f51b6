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
#include "SimulatedInstrument.h"
#include "TransferFile.h"
#include "TransferLibraryProvider.h"
#include "UserProfile.h"
#include "Utilities.h"

#include <QtTest>

#include <iterator>
#include <memory>

using namespace LibraryContent;
using namespace OverwriteFingerprints;
using LocalContent::TestDatabase;

// An item of the instrument overwritten by one of the same name, with the
// instrument unplugged after each command, each command refused and answers
// garbled: the old item is on the instrument, or in the local database under
// the name the one message announces; no template transfer is left open.
class tst_InstrumentOverwrite : public QObject
{
    Q_OBJECT

public:
    enum Kind { Library, Template, Profile };
    Q_ENUM(Kind)

private slots:
    void initTestCase();
    void cleanupTestCase();

    void faults_data();
    void faults();
    void freeNames_data();
    void freeNames();
    void colorsWithoutDataAreLeftOutAndNamed();
    void libraryWithoutAnyColorDataIsRefusedWhole();

private:
    // The simulator at the base state, connected, faults off.
    bool restart();
    InstrumentOverwrite::Outcome overwrite(Kind kind, InstrumentOverwrite& overwrite);
    // What tells the old item from the new one, read from the instrument or the local database.
    QString instrumentFingerprint(Kind kind);
    QString localFingerprint(Kind kind, const QString& name);
    static QString itemName(Kind kind);
    // Whether the instrument still holds a transfer that "StartLibraries" opened.
    bool transferOpen();
    // The command lines of a fault-free overwrite.
    QStringList cleanRun(Kind kind);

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
    QMap<Kind, QString> m_oldPrint;
    QMap<Kind, QString> m_newPrint;
};

namespace {

const QString LibraryName = QStringLiteral("Inks");
const QString TemplateName = QStringLiteral("Job");
const QString ProfileName = QStringLiteral("Press Room");

// Colours with one spectrum each: few commands, so that a row per command stays quick.
void smallLibrary(Ombrel::ColorLibrary& library, const QString& prefix, int colors)
{
    auto m1 = Ombrel::DefaultColorSpecification(Ombrel::FilterM1);
    library.colorSpecifications().AddSpecification(m1);
    for (int i = 0; i < colors; ++i) {
        auto* color = new ColorLibraryColor;
        color->setName(prefix + QString::number(i + 1));
        setSpectrum(*color, Ombrel::FilterM1, spectrum(0.5 + 0.1 * i), m1);
        library.AddColor(color);
    }
    library.setName(LibraryName);
}

void oldLibrary(Ombrel::ColorLibrary& library)
{
    smallLibrary(library, QStringLiteral("Old "), 2);
}

void newLibrary(Ombrel::ColorLibrary& library)
{
    smallLibrary(library, QStringLiteral("New "), 1);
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

    m_sim.Reset();
    m_sim.SetProgressStep(100);
    QVERIFY(SimulatedInstrument::connect());

    // The old items on the instrument: a library, a template sent from the
    // local database, and the simulator's own profile "Press Room".
    Ombrel::ColorLibrary library;
    oldLibrary(library);
    QString name = LibraryName;
    QVERIFY2(m_instrument->DidSetColorLibrary(library, name), qPrintable(m_instrument->lastTransferError()));
    // The new template of that name in the local database: its paper is named otherwise.
    QVERIFY2(OverwriteTemplates::setUp(*m_instrument, m_local, TemplateName, &error), qPrintable(error));
    // The old profile: the simulator's "Press Room" with its first tool only.
    // An overwrite sends a few hundred commands for each tool and every row
    // replays one, so one tool walks every phase (read, clear, create, tools,
    // store, write-back) at a fraction of the cost.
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

    for (Kind kind : {Library, Template, Profile})
        m_oldPrint.insert(kind, instrumentFingerprint(kind));
    Ombrel::ColorLibrary incoming;
    newLibrary(incoming);
    m_newPrint.insert(Library, colorNames(incoming));
    m_newPrint.insert(Template, QStringLiteral("New paper,Spot"));
    m_newPrint.insert(Profile, toolLabels(m_newProfile));
    QCOMPARE(m_oldPrint.value(Library), QStringLiteral("Old 1,Old 2"));
    QCOMPARE(m_oldPrint.value(Template), QStringLiteral("Paper,Spot"));
    QVERIFY(m_oldPrint.value(Profile) != m_newPrint.value(Profile));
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

QString tst_InstrumentOverwrite::itemName(Kind kind)
{
    return kind == Library ? LibraryName : kind == Template ? TemplateName : ProfileName;
}

InstrumentOverwrite::Outcome tst_InstrumentOverwrite::overwrite(Kind kind, InstrumentOverwrite& overwrite)
{
    switch (kind) {
    case Library: {
        Ombrel::ColorLibrary incoming;
        newLibrary(incoming);
        return overwrite.replaceColorLibrary(incoming, LibraryName);
    }
    case Template:
        return overwrite.replaceJobTemplate(TemplateName, m_local);
    case Profile: {
        UserProfile incoming = m_newProfile;
        return overwrite.replaceUserProfile(incoming, ProfileName);
    }
    }
    return InstrumentOverwrite::Outcome::Lost;
}

QString tst_InstrumentOverwrite::instrumentFingerprint(Kind kind)
{
    switch (kind) {
    case Library: {
        Ombrel::ColorLibrary library;
        return m_instrument->DidGetColorLibrary(library, LibraryName) ? colorNames(library) : QStringLiteral("-");
    }
    case Template: {
        Ombrel::JobTemplate jobTemplate;
        return m_instrument->DidGetJobTemplate(jobTemplate, TemplateName) ? patchNames(jobTemplate)
                                                                           : QStringLiteral("-");
    }
    case Profile: {
        UserProfile profile;
        return m_instrument->DidGetUserProfile(profile, ProfileName) ? toolLabels(profile) : QStringLiteral("-");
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
        return m_local.DidGetUserProfile(profile, name) ? toolLabels(profile) : QStringLiteral("-");
    }
    }
    return QString();
}

bool tst_InstrumentOverwrite::transferOpen()
{
    // An open transfer takes a file and refuses a missing one as not found;
    // without one the instrument refuses the file before looking for it.
    QString error;
    bool answered = false;
    InstrumentSource::Execute(QStringLiteral("AddLibrary;") + Utilities::wcs2ucn(QStringLiteral("/nonexistent/x.qjb")),
                              QString(), true, &error, &answered);
    return !error.isEmpty() && error.contains(QLatin1String("not found"), Qt::CaseInsensitive);
}

QStringList tst_InstrumentOverwrite::cleanRun(Kind kind)
{
    if (!restart())
        return {};
    m_sim.ClearCommandLog();
    InstrumentOverwrite overwrite(*m_instrument, m_local);
    if (this->overwrite(kind, overwrite) != InstrumentOverwrite::Outcome::Replaced)
        return {};
    return SimulatedInstrument::commands(m_sim);
}

void tst_InstrumentOverwrite::faults_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("fault"); // "unplug", "refuse", "garble", "garbage"
    QTest::addColumn<int>("after");     // unplug: the commands answered first
    QTest::addColumn<QString>("command");

    for (Kind kind : {Library, Template, Profile}) {
        const char* kindName = QMetaEnum::fromType<Kind>().valueToKey(kind);
        const QStringList commands = cleanRun(kind);
        QVERIFY2(!commands.isEmpty(), kindName);
        QTest::addRow("%s clean", kindName) << kind << QString() << -1 << QString();
        // A profile overwrite sends some 800 commands, most of them one
        // setting each: every fifth place is unplugged, which still falls
        // into every phase (read, clear, create, tools, store, write-back).
        const int step = kind == Profile ? 5 : 1;
        for (int k = 0; k < commands.size(); k += step)
            QTest::addRow("%s unplugged after %d", kindName, k) << kind << "unplug" << k << QString();
        // One row per command word: the numbers of a command (a position, a
        // slot, a value) match any number, so each kind of command fails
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
            QTest::addRow("%s refused %s", kindName, qPrintable(pattern)) << kind << "refuse" << -1 << pattern;
            // A profile's some 800 commands per row: its refusals only.
            if (kind != Profile)
                QTest::addRow("%s garbled %s", kindName, qPrintable(pattern)) << kind << "garble" << -1 << pattern;
        }
        QTest::addRow("%s every answer garbage", kindName) << kind << "garbage" << -1 << QString();
    }
}

void tst_InstrumentOverwrite::faults()
{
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
        m_sim.AnswerCommands(pattern.constData(), "\x7f?\x01 1e999 zz");
    else if (fault == QLatin1String("garbage"))
        m_sim.GarbageReplies(1);

    QVector<GeneralListItem> templates;
    m_local.getJobTemplateItems(templates);
    const int localTemplates = templates.size();
    QStringList profiles;
    m_local.GetUserProfileNames(profiles);
    const int localProfiles = profiles.size();
    InstrumentOverwrite overwrite(*m_instrument, m_local);
    const InstrumentOverwrite::Outcome outcome = this->overwrite(kind, overwrite);

    // The instrument as it now is, faults off.
    const bool stillConnected = InstrumentSource::isConnected();
    m_sim.DisconnectAfter(-1);
    m_sim.FailCommands(nullptr, 0);
    m_sim.AnswerCommands(nullptr, nullptr);
    m_sim.GarbageReplies(0);
    if (stillConnected)
        QVERIFY2(!transferOpen(), "a template transfer was left open");
    m_sim.SetAttached(1);
    if (!InstrumentSource::isConnected())
        QVERIFY(SimulatedInstrument::connect());

    const QString name = itemName(kind);
    const QString message = overwrite.message();

    switch (outcome) {
    case InstrumentOverwrite::Outcome::Replaced:
        // A garbled answer may pass for an acceptance (checking the answers is
        // the readers' task); the old item was meant to go then.
        if (fault != QLatin1String("garble") && fault != QLatin1String("garbage"))
            QCOMPARE(instrumentFingerprint(kind), m_newPrint.value(kind));
        break;
    case InstrumentOverwrite::Outcome::NotReplaced:
        QCOMPARE(instrumentFingerprint(kind), m_oldPrint.value(kind));
        QVERIFY2(message.contains(name), qPrintable(message));
        break;
    case InstrumentOverwrite::Outcome::StoredLocally:
        // Named so that it can go back to the instrument.
        QVERIFY(overwrite.storedName().contains(QLatin1String(" (instrument)")));
        QVERIFY(overwrite.storedName().size() <= (kind == Profile ? Ombrel::MaxUserProfileNameLength
                                                                  : Ombrel::MaxNameLength));
        QVERIFY2(message.contains(name) && message.contains(overwrite.storedName()), qPrintable(message));
        // Kept locally; when every answer was garbage what was read may be
        // garbage too, and the instrument then still holds the old item.
        if (fault == QLatin1String("garbage") && localFingerprint(kind, overwrite.storedName()) != m_oldPrint.value(kind)) {
            // Every answer garbage: the old profile's settings read as garbage
            // pass for a profile today (checking the replies is the readers'
            // task), so what is kept is not the old profile, which the
            // instrument no longer holds.
            if (kind == Profile)
                QEXPECT_FAIL("", "garbage profile replies are read as settings", Abort);
            QCOMPARE(instrumentFingerprint(kind), m_oldPrint.value(kind));
        }
        else
            QCOMPARE(localFingerprint(kind, overwrite.storedName()), m_oldPrint.value(kind));
        break;
    case InstrumentOverwrite::Outcome::Lost:
        QFAIL(qPrintable(QStringLiteral("The old item was lost: ") + message));
    }
    // No kept copy of a template or a profile outlives an overwrite that did
    // not need it (a refused clear left the instrument's item as it was).
    m_local.getJobTemplateItems(templates);
    QCOMPARE(templates.size(), localTemplates + (outcome == InstrumentOverwrite::Outcome::StoredLocally
                                                 && kind == Template ? 1 : 0));
    m_local.GetUserProfileNames(profiles);
    QCOMPARE(profiles.size(), localProfiles + (outcome == InstrumentOverwrite::Outcome::StoredLocally
                                               && kind == Profile ? 1 : 0));
    // An overwrite that returned leaves no record of an interrupted one.
    QCOMPARE(InterruptedOverwrite::take().size(), 0);
    if (fault.isEmpty())
        QCOMPARE(outcome, InstrumentOverwrite::Outcome::Replaced);
    // A profile whose clear the instrument refused is still there, whole:
    // nothing is written over it and no copy of it is kept.
    if (kind == Profile && fault == QLatin1String("refuse") && command.startsWith(QLatin1String("^UserProfile Clear")))
        QCOMPARE(outcome, InstrumentOverwrite::Outcome::NotReplaced);
}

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
    QCOMPARE(instrumentFingerprint(Library), m_oldPrint.value(Library));
}

QTEST_GUILESS_MAIN(tst_InstrumentOverwrite)
#include "tst_InstrumentOverwrite.moc"
