#pragma once

// The fault sweep of everything that moves items between the local database
// and the instrument, shared by the test programs that run it (each sweeps
// some of the paths, so that ctest runs them side by side).
//
// The paths: a library, a job template, a user profile overwritten on the
// instrument, copied there under a new name, deleted there, and read from
// there into the local database; a job copied and deleted; whether a library
// or a template is on the instrument; the instrument's lists; Delete All of
// each kind; a template marked read-only; and the clean-up of a user profile
// left half-written, at the next connection.
//
// Every command of a path (its command words, with the numbers in them
// matching any number) is faulted in turn, wherever the path sends it:
// - answered with garbage and not carried out;
// - carried out, its reply garbled;
// - carried out, its reply lost (empty, with the communication-failure code);
// - answered as done ("SUCCESS") and not carried out, for a write or a
//   selection (where no command reads back what the write sets, the library
//   size, a standard's calibration standard and the profile selected, this
//   cannot be told from the write carried out, and is held as a wrong answer
//   that reads as well as the right one, below);
// - answered readably but wrongly and not carried out: a write answered "0"
//   instead of "SUCCESS", a value or a reply of several parts answered
//   "SUCCESS"; or an answer that reads as well as the right one (a list
//   naming something else, the other flag, "SUCCESS" for a name or a word),
//   which the program cannot tell from the right one: then the target may
//   be read wrongly, but it is not lost and nothing else suffers;
// - refused.
// The instrument is also unplugged after each command (every few commands
// on the long paths), and every answer is garbage once.
//
// The oracle is the whole state of both sides: the simulator's every library,
// template, job and profile with all it holds (colour data, tolerances, the
// library size, settings, tools and their parameters) and its other parts,
// and every item of the local database. A condition the instrument holds no
// value for counts as the default it reads as. After a faulted run and what the
// next connection does first (removing a profile left half-written):
// - every item equals what it was before the run or what the run without
//   faults leaves; nothing else is added (aside from an overwrite's old item
//   kept in the local database, which must equal the old item as read, and a
//   profile the instrument made that the program kept and named as not known
//   to be its own);
// - success is told only when the target equals what the run without faults
//   leaves (for a read: the local copy; for an existence or list read: the
//   same answer, unless the read told that it could not read the instrument);
// - a write the instrument carried out, whatever its reply said, is done;
// - the overwrite's own promises hold: "not replaced" leaves the old item,
//   "kept" names where, and no record of an interrupted overwrite is left;
// - a clean-up that dropped its record did the clean-up.
//
// TRANSFER_SWEEP_REPORT, when set, names a folder into which each program
// writes its failing rows, one per line: path, fault, command, problem.

#include "CommandChannel.h"
#include "DBSource.h"
#include "DataAccessor.h"
#include "DatabaseFixture.h"
#include "GeneralListItem.h"
#include "InstrumentOverwrite.h"
#include "InstrumentSource.h"
#include "InterruptedOverwrite.h"
#include "LibraryContent.h"
#include "LocalDatabaseItems.h"
#include "NameLimit.h"
#include "OverwriteTemplates.h"
#include "ProfilePasswordCipher.h"
#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"
#include "TransferLibraryProvider.h"
#include "UnfinishedUserProfile.h"
#include "UserProfile.h"
#include "Utilities.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <iterator>
#include <memory>
#include <optional>

enum class TransferFault { None, Garbage, Garbled, Lost, WrongAnswer, AnsweredAsDone, Refused, Unplugged, AllGarbage };
Q_DECLARE_METATYPE(TransferFault)

class TransferSweep
{
public:
    using Fault = TransferFault;
    enum class Item { Library, Template, Profile, Job };
    enum class Action { Overwrite, Copy, Delete, Read, Exists, List, DeleteAll, MarkReadOnly, CleanUp };
    // Both sides, item by item: "instrument:<part>/<name>", "instrument:<part>",
    // "local:<table>/<name>", "local:<table>".
    using State = QMap<QString, QString>;

    // What a run told.
    struct Told
    {
        bool success = false;
        // An existence or list read that said it could not read the instrument.
        bool notKnown = false;
        // What an existence or list read answered, and the items a list
        // marked read-only.
        QString answer;
        QStringList readOnly;
        bool overwrite = false;
        InstrumentOverwrite::Outcome outcome = InstrumentOverwrite::Outcome::Lost;
        QString message;
        QString storedName;
        // The profiles a clean-up kept and named as not known to be the program's.
        QStringList named;
    };

    struct Path
    {
        QString name;
        Item item = Item::Library;
        Action action = Action::Copy;
        // The item the path is about (empty for a whole kind).
        QString target;
        // Sets the starting state, after the base state is in place.
        std::function<void(TransferSweep&)> prepare;
        std::function<Told(TransferSweep&)> run;
    };

    // What a run without faults did and left.
    struct Clean
    {
        State before;
        State after;
        Told told;
        QStringList commands;
        // Each command line with its reply, in order.
        QList<QPair<QString, QByteArray>> replies;
    };

    // Sweeps the paths of these names (all paths: allPaths()): of their
    // rows, share `share` (from 0) of `shares`, every shares-th row.
    explicit TransferSweep(const QStringList& names, int share = 0, int shares = 1)
        : m_names(names)
        , m_share(share)
        , m_shares(shares)
    {
    }

    static QStringList pathNames(Item item)
    {
        QStringList names;
        for (const Path& path : allPaths()) {
            if (path.item == item)
                names << path.name;
        }
        return names;
    }
    static QStringList pathNames(Item item, Action action)
    {
        QStringList names;
        for (const Path& path : allPaths()) {
            if (path.item == item && path.action == action)
                names << path.name;
        }
        return names;
    }

    // The names the items go by.
    static QString itemName(Action action, Item item)
    {
        if (action == Action::Copy)
            return item == Item::Library    ? QStringLiteral("Fresh Inks")
                   : item == Item::Template ? QStringLiteral("Fresh Job")
                   : item == Item::Profile  ? QStringLiteral("Fresh Room")
                                            : QStringLiteral("Fresh Run");
        if (action == Action::Read)
            return item == Item::Library ? QStringLiteral("Process Colours")
                   : item == Item::Template ? QStringLiteral("Coated Proof")
                                            : QStringLiteral("Press Room");
        return item == Item::Library    ? QStringLiteral("Inks")
               : item == Item::Template ? QStringLiteral("Job")
               : item == Item::Profile  ? QStringLiteral("Press Room")
                                        : QStringLiteral("Press Check");
    }

    // A reply that is no answer, given instead of the instrument's.
    static constexpr const char* Garbage = "\x7f?\x01 1e999 zz";

    void initTestCase();
    void cleanupTestCase()
    {
        Prompt::setAnswerer(nullptr);
        m_instrument.reset();
        DataAccessor::Instance()->setDatabasePath(QString());
        spectro.FreeDLL();
    }
    void addRows();
    void checkRow();

    // The simulator at the base state, connected, faults off; the local
    // database and the settings as after the set-up.
    bool restart();
    void clearFaults() { SimulatedInstrument::clearFaults(m_sim); }
    State state() const;
    // The items of the local database; a profile's password as what it holds.
    static LocalDatabaseItems::Items localItems()
    {
        return LocalDatabaseItems::read([](const QString& table, const QString& column, const QVariant& value) {
            if (table == QLatin1String("user_profiles_single_values") && column == QLatin1String("loginPw")
                && !value.isNull())
                return QStringLiteral("password ") + ProfilePasswordCipher::decipher(value.toString());
            return value.isNull() ? QStringLiteral("NULL") : value.toString();
        });
    }

    // The libraries of the runs: the old one on the instrument, the new one
    // written over it, the one copied under a new name.
    static void oldLibrary(Ombrel::ColorLibrary& library);
    static void newLibrary(Ombrel::ColorLibrary& library);
    static void freshLibrary(Ombrel::ColorLibrary& library);

    OmbrelSimControl m_sim;
    DBSource m_local;
    std::unique_ptr<InstrumentSource> m_instrument;
    // The profile written over "Press Room" and copied as "Fresh Room".
    UserProfile m_newProfile;

private:
    static QVector<Path> allPaths();
    static QString instrumentKey(Item item, const QString& name);
    static QString localKey(Item item, const QString& name);
    // The keys of what the path's success is about.
    static QStringList targetKeys(const Path& path, const State& before, const State& clean, const State& after);
    // A command as the simulator's pattern for every command of its kind.
    static QString patternOf(const QString& command);
    static bool changesContent(const QString& pattern);
    // Whether the instrument can be asked for what the write sets: the size
    // a library is made for, a standard's calibration standard and the
    // profile selected it keeps without a command that reads them, so that
    // their write answered as done cannot be told from one carried out.
    static bool readBack(const QString& pattern)
    {
        static const QRegularExpression unread(
            QStringLiteral("^\\^(LIBRARY SET SIZE|STANDARD SET CALSTD|UserProfile Select)( |\\\\|$)"),
                                               QRegularExpression::CaseInsensitiveOption);
        return !unread.match(pattern).hasMatch();
    }
    // A command that selects what the next ones work on.
    static bool selects(const QString& pattern)
    {
        return pattern.contains(QLatin1String("SELECT"), Qt::CaseInsensitive);
    }
    // A readable answer to the commands of `pattern` (whose first reply in
    // the run without faults was `reply`) that is not the right one;
    // `detectable`: whether its form tells it from the right one (a
    // confirmation or a value where the status word came, the status word
    // where a value or a reply of several parts was due).
    static QString wrongAnswer(const QString& pattern, const QByteArray& reply, bool* detectable);
    Told runClean(const Path& path, Clean& clean);
    // Puts the local database back as it was after the set-up.
    bool restoreLocal();
    // The instrument plugged in and connected anew: what it keeps is what
    // counts (a library left open, not finalised, goes with the connection).
    bool nextConnection()
    {
        if (InstrumentSource::isConnected())
            CommandChannel::disconnect();
        m_sim.SetAttached(1);
        return SimulatedInstrument::connect();
    }
    bool transferOpen();
    // The settings of a user profile left half-written.
    static QVariantMap unfinishedRecord();
    static void setUnfinishedRecord(const QVariantMap& record);
    static bool unfinishedRecordGone();
    // Interrupted copies of "Fresh Room" for the clean-up paths: the
    // instrument's state and the record, after `count` commands.
    bool interruptedCopy(int count, QByteArray* instrument, QVariantMap* record);
    void prepareInterruptedCopies();
    void report(const Path& path, Fault fault, const QString& command, const QStringList& problems);

    QStringList m_names;
    int m_share = 0;
    int m_shares = 1;
    QVector<Path> m_paths;
    QVector<Clean> m_clean;
    QTemporaryDir m_stateFolder{QDir(QFileInfo::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm")
                                                                                  : QDir::tempPath())
                                    .filePath(QStringLiteral("ombrel-sweep-XXXXXX"))};
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
    TransferLibraryProvider m_provider;
    QByteArray m_base;
    QString m_localFile;
    QString m_localSnapshot;
    LocalDatabaseItems::Items m_baseLocal;
    bool m_localChanged = false;
    // The old item of each kind as the local database holds it once read
    // from the instrument: what a kept copy must equal.
    QMap<Item, QString> m_oldAsRead;
    // The clean-up paths' starting points: instrument state and record.
    QMap<QString, QPair<QByteArray, QVariantMap>> m_interrupted;
    QString m_reportFile;
};

// --- The content -------------------------------------------------------------

namespace TransferSweepContent {

using namespace LibraryContent;

// Colours with one spectrum each, few commands.
inline void smallLibrary(Ombrel::ColorLibrary& library, const QString& prefix, int colors, const QString& name)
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

// A colour with everything a standard holds besides its spectrum: L*a*b*,
// L*C*h and a density under M2 and D65/10 (not the instrument's defaults, so
// that a condition not written shows), tolerances, and a GUID.
inline void addFullColor(Ombrel::ColorLibrary& library, const QString& name, double level)
{
    auto m0 = Ombrel::DefaultColorSpecification(Ombrel::FilterM0);
    auto m2 = Ombrel::DefaultColorSpecification(Ombrel::FilterM2);
    m2->setIllum(QStringLiteral("D65"));
    m2->setObserver(10);
    library.colorSpecifications().AddSpecification(m0);
    library.colorSpecifications().AddSpecification(m2);
    auto* color = new ColorLibraryColor;
    color->setName(name);
    setSpectrum(*color, Ombrel::FilterM0, spectrum(level), m0);
    setSpectrum(*color, Ombrel::FilterM2, spectrum(level * 0.9), m2);
    setLab(*color, Ombrel::FilterM2, Ombrel::ColorSpaceLab, {level * 50, 3.25, -7.5}, m2);
    setLab(*color, Ombrel::FilterM2, Ombrel::ColorSpaceLch, {level * 50, 12.5, 270.25}, m2);
    ColorLibraryColor::ColorDataDensity density;
    density.setSpecification(m2);
    density.setDensityValue(1.45);
    density.setDensityStatus(Ombrel::DensityStatusT);
    density.setWhiteBase(Ombrel::WhiteBaseAbsolute);
    density.setDensityColor(ColorLibraryColor::ColorDataDensity::DensityColorSpot);
    density.setSingleWaveLength(450);
    color->setColorData(density, Ombrel::FilterM2, Ombrel::ColorSpaceDensity);
    Tolerance dE = tolerance(Tolerance::ToleranceDE00, 0.5);
    dE.FilterCategory = Ombrel::FilterM2;
    dE.IllumObs = QStringLiteral("D65/10");
    color->addTolerance(dE);
    color->addTolerance(tolerance(Tolerance::ToleranceDLab, 1.5));
    color->setGuid(QStringLiteral("6f0c2b1e-8d4a-4f4e-9a51-3c2d7e9b0a%1").arg(int(level * 10) % 100, 2, 10,
                                                                               QLatin1Char('0')));
    library.AddColor(color);
}

} // namespace TransferSweepContent

inline void TransferSweep::oldLibrary(Ombrel::ColorLibrary& library)
{
    TransferSweepContent::smallLibrary(library, QStringLiteral("Old "), 1, itemName(Action::Overwrite, Item::Library));
    TransferSweepContent::addFullColor(library, QStringLiteral("Old 2"), 0.8);
}

inline void TransferSweep::newLibrary(Ombrel::ColorLibrary& library)
{
    library.setName(itemName(Action::Overwrite, Item::Library));
    TransferSweepContent::addFullColor(library, QStringLiteral("New 1"), 0.6);
}

inline void TransferSweep::freshLibrary(Ombrel::ColorLibrary& library)
{
    TransferSweepContent::smallLibrary(library, QStringLiteral("Fresh "), 1, itemName(Action::Copy, Item::Library));
    library.colors().first()->setGuid(QStringLiteral("6f0c2b1e-8d4a-4f4e-9a51-3c2d7e9b0a11"));
    TransferSweepContent::addFullColor(library, QStringLiteral("Fresh 2"), 0.4);
}

// --- Set-up --------------------------------------------------------------------

inline void TransferSweep::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Every row saves the simulator's state at its save points, commits to
    // the local database, writes the settings and transfer files: in a
    // memory-backed folder the sweep runs in seconds.
    QVERIFY(m_stateFolder.isValid());
    qputenv("OMBREL_SIM_STATE", QFile::encodeName(m_stateFolder.filePath(QStringLiteral("instrument.json"))));
    const QString runtime = m_stateFolder.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_stateFolder.filePath(QStringLiteral("settings")));
    const QString reports = qEnvironmentVariable("TRANSFER_SWEEP_REPORT");
    if (!reports.isEmpty()) {
        QDir().mkpath(reports);
        m_reportFile = QDir(reports).filePath(QCoreApplication::applicationName() + QStringLiteral(".tsv"));
        QFile::remove(m_reportFile);
    }
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
    QVERIFY(DatabaseFixture::openNewDatabase(m_stateFolder.filePath(QStringLiteral("db.sqlite"))));
    m_instrument.reset(new InstrumentSource(nullptr));
    m_instrument->setLibraryProvider(&m_provider);
    m_instrument->setProgressPollInterval(0);
    // The simulator's transfers end at their first poll: a job that does not
    // move (its start answered with garbage, its progress unreadable) is
    // given up at once rather than after a minute of polling.
    m_instrument->setProgressStallLimit(100);
    UnfinishedUserProfile::finish();
    InterruptedOverwrite::take();

    m_sim.Reset();
    m_sim.SetProgressStep(100);
    QVERIFY(SimulatedInstrument::connect());
    m_instrument->ReadFeatures();

    // The old items on the instrument: a library, a template sent from the
    // local database, the simulator's own profile "Press Room" and job "Press Check".
    Ombrel::ColorLibrary library;
    oldLibrary(library);
    QString name = library.name();
    QVERIFY2(m_instrument->DidSetColorLibrary(library, name), qPrintable(m_instrument->lastTransferError()));
    // The new template of that name in the local database: its paper is named otherwise.
    const QString templateName = itemName(Action::Overwrite, Item::Template);
    QVERIFY2(OverwriteTemplates::setUp(*m_instrument, m_local, templateName, &error), qPrintable(error));
    // The template copied under a new name: the new one, as "Fresh Job".
    Ombrel::JobTemplate fresh;
    QVERIFY(m_local.DidGetJobTemplate(fresh, templateName));
    fresh.setName(itemName(Action::Copy, Item::Template));
    QVERIFY(m_local.replaceJobTemplate(fresh, fresh.name()));
    // The old profile: the simulator's "Press Room" with its first tool only.
    // An overwrite sends a few hundred commands for each tool and every row
    // replays one, so one tool walks every phase (read, clear, create, tools,
    // store, read-back, write-back) at a fraction of the cost.
    const QString profileName = itemName(Action::Overwrite, Item::Profile);
    UserProfile oldProfile;
    QVERIFY(m_instrument->DidGetUserProfile(oldProfile, profileName));
    QVERIFY(oldProfile.tools.size() > 1);
    while (oldProfile.tools.size() > 1)
        oldProfile.tools.erase(std::prev(oldProfile.tools.end()));
    name = profileName;
    QVERIFY2(m_instrument->DidSetUserProfile(oldProfile, name), qPrintable(m_instrument->lastTransferError()));
    // The new profile: the old one with its tool labelled otherwise, and
    // every value a copy writes besides names away from the old one's: the
    // volume, the icon, the profile's and the tool's ΔE parameters.
    QVERIFY(m_instrument->DidGetUserProfile(m_newProfile, profileName));
    QCOMPARE(m_newProfile.tools.size(), 1);
    Tool& tool = m_newProfile.tools.first();
    tool.setLabel(QStringLiteral("New tool"));
    tool.getColorSettings().setDe2000L(2.5);
    tool.getColorSettings().setDecmcC(1.5);
    m_newProfile.colorSettings.setDe2000L(1.75);
    m_newProfile.colorSettings.setDe94C(2.25);
    m_newProfile.setBeeperVolume(m_newProfile.getBeeperVolume() == UserProfile::LevelHigh ? UserProfile::LevelLow
                                                                                           : UserProfile::LevelHigh);
    m_newProfile.setAvatar(UserProfile::Avatar((int(m_newProfile.getAvatar()) + 1) % 6));
    QVERIFY(m_instrument->doesColorLibraryExist(itemName(Action::Read, Item::Library)));
    QVERIFY(m_instrument->doesJobTemplateExist(itemName(Action::Read, Item::Template)));

    // The old items as the local database keeps them once read: what a copy
    // kept there in an overwrite must equal.
    const QString kept = QStringLiteral("kept");
    Ombrel::ColorLibrary oldRead;
    QVERIFY(m_instrument->DidGetColorLibrary(oldRead, itemName(Action::Overwrite, Item::Library)));
    QVERIFY(m_local.replaceColorLibrary(oldRead, kept));
    Ombrel::JobTemplate oldTemplate;
    QVERIFY(m_instrument->DidGetJobTemplate(oldTemplate, templateName));
    QVERIFY(m_local.replaceJobTemplate(oldTemplate, kept));
    UserProfile oldProfileRead;
    QVERIFY(m_instrument->DidGetUserProfile(oldProfileRead, profileName));
    oldProfileRead.setName(kept);
    name = kept;
    QVERIFY(m_local.DidSetUserProfile(oldProfileRead, name));
    const LocalDatabaseItems::Items local = localItems();
    for (Item item : {Item::Library, Item::Template, Item::Profile}) {
        const QString key = localKey(item, kept).mid(6);
        QVERIFY2(local.contains(key), qPrintable(key));
        m_oldAsRead.insert(item, local.value(key));
    }
    QVERIFY(m_local.deleteColorLibrary(GeneralListItem{kept, QString(), GeneralListItem::E_ColorLibrary, false}));
    QVERIFY(m_local.deleteJobTemplate(kept));
    QVERIFY(m_local.deleteUserProfile(kept));

    m_base = QByteArray(m_sim.StateJson());
    CommandChannel::disconnect();
    // The local database as every row starts from it, kept beside it.
    m_baseLocal = localItems();
    m_localFile = DataAccessor::Instance()->databasePath();
    m_localSnapshot = m_stateFolder.filePath(QStringLiteral("local.sqlite"));
    DataAccessor::Instance()->setDatabasePath(QString());
    QVERIFY(QFile::copy(m_localFile, m_localSnapshot));
    QVERIFY(DatabaseFixture::openNewDatabase(m_localFile));
    QCOMPARE(localItems(), m_baseLocal);
}

inline bool TransferSweep::restart()
{
    if (InstrumentSource::isConnected())
        CommandChannel::disconnect();
    clearFaults();
    m_sim.Reset();
    m_sim.SetProgressStep(100);
    UnfinishedUserProfile::finish();
    InterruptedOverwrite::take();
    m_instrument->setLastTransferError(QString());
    // A box a run shows is answered as if Enter were pressed.
    m_answerer.reset(new ScriptedPromptAnswerer);
    Prompt::setAnswerer(m_answerer.get());
    return restoreLocal() && m_sim.SetStateJson(m_base.constData()) && SimulatedInstrument::connect();
}

inline bool TransferSweep::restoreLocal()
{
    if (!m_localChanged)
        return true;
    DataAccessor::Instance()->setDatabasePath(QString());
    QFile::remove(m_localFile);
    if (!QFile::copy(m_localSnapshot, m_localFile) || !DatabaseFixture::openNewDatabase(m_localFile))
        return false;
    m_localChanged = false;
    return true;
}

// --- The state of both sides -----------------------------------------------------

inline QString TransferSweep::instrumentKey(Item item, const QString& name)
{
    const char* part = item == Item::Library    ? "libraries"
                       : item == Item::Template ? "jobTemplates"
                       : item == Item::Profile  ? "profiles"
                                                : "jobs";
    return QStringLiteral("instrument:") + QLatin1String(part) + QLatin1Char('/') + name;
}

inline QString TransferSweep::localKey(Item item, const QString& name)
{
    const char* table = item == Item::Library    ? "color_libraries"
                        : item == Item::Template ? "job_templates"
                        : item == Item::Profile  ? "user_profiles_users"
                                                 : "jobs";
    return QStringLiteral("local:") + QLatin1String(table) + QLatin1Char('/') + name;
}

namespace TransferSweepState {

// A condition the instrument holds no value for reads as its default ("M0",
// "D50/2", the "Unknown ..." words): held empty or as the default, it is
// the same to the instrument.
inline QJsonValue asRead(const QJsonValue& value)
{
    static const QMap<QString, QString> defaults{
        {QStringLiteral("illumFilter"), QStringLiteral("M0")},
        {QStringLiteral("illumObs"), QStringLiteral("D50/2")},
        {QStringLiteral("densityStatus"), QStringLiteral("Unknown Density Status")},
        {QStringLiteral("densityBase"), QStringLiteral("Unknown White Base")},
        {QStringLiteral("whiteBase"), QStringLiteral("Unknown White Base")},
        {QStringLiteral("processToolType"), QStringLiteral("NONE")},
    };
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& entry : value.toArray())
            array.append(asRead(entry));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString() && it.value().toString().isEmpty() && defaults.contains(it.key()))
            it.value() = defaults.value(it.key());
        else
            it.value() = asRead(it.value());
    }
    return object;
}

} // namespace TransferSweepState

inline TransferSweep::State TransferSweep::state() const
{
    State all;
    const QJsonObject instrument = QJsonDocument::fromJson(QByteArray(m_sim.StateJson())).object();
    for (auto part = instrument.begin(); part != instrument.end(); ++part) {
        // What happened, not what the instrument holds.
        if (part.key() == QLatin1String("eventLog"))
            continue;
        const QString prefix = QStringLiteral("instrument:") + part.key();
        const QJsonObject object = TransferSweepState::asRead(part.value()).toObject();
        const bool itemised = object.size() == 1 && object.value(QStringLiteral("list")).isArray();
        if (!itemised) {
            all.insert(prefix, QString::fromUtf8(QJsonDocument(QJsonArray{object}).toJson(QJsonDocument::Compact)));
            continue;
        }
        QMap<QString, int> seen;
        for (const QJsonValue& entry : object.value(QStringLiteral("list")).toArray()) {
            const QString name = entry.isObject() ? entry.toObject().value(QStringLiteral("name")).toString()
                                                  : entry.toString();
            QString key = prefix + QLatin1Char('/') + name;
            if (++seen[key] > 1)
                key += QStringLiteral("#%1").arg(seen[key]);
            all.insert(key, QString::fromUtf8(QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact)));
        }
    }
    const LocalDatabaseItems::Items local = localItems();
    for (auto it = local.begin(); it != local.end(); ++it)
        all.insert(QStringLiteral("local:") + it.key(), it.value());
    return all;
}

inline QStringList TransferSweep::targetKeys(const Path& path, const State& before, const State& clean,
                                             const State& after)
{
    switch (path.action) {
    case Action::Read:
        return {localKey(path.item, path.target)};
    case Action::Exists:
    case Action::List:
        return {};
    case Action::DeleteAll:
    case Action::CleanUp: {
        // Every item of the kind on the instrument.
        const QString prefix = instrumentKey(path.item, QString());
        QStringList keys;
        for (const State* state : {&before, &clean, &after}) {
            for (auto it = state->begin(); it != state->end(); ++it) {
                if (it.key().startsWith(prefix) && !keys.contains(it.key()))
                    keys << it.key();
            }
        }
        return keys;
    }
    default:
        return {instrumentKey(path.item, path.target)};
    }
}

// --- Faults ------------------------------------------------------------------------

inline QString TransferSweep::patternOf(const QString& command)
{
    // The first four words; the numbers of a command (a position, a slot, a
    // value) match any number, so each kind of command fails wherever it is
    // sent.
    static const QRegularExpression number(QStringLiteral("[-+]?[0-9][0-9.e+-]*"));
    // A command word with ";" ends the command at it: a file path follows.
    const int semicolon = command.indexOf(QLatin1Char(';'));
    if (semicolon >= 0 && !command.left(semicolon).contains(QLatin1Char(' ')))
        return QLatin1Char('^') + QRegularExpression::escape(command.left(semicolon + 1));
    QStringList words = command.split(QLatin1Char(' ')).mid(0, 4);
    for (QString& word : words)
        word = QRegularExpression::escape(word).replace(number, QStringLiteral("\\S+"));
    // Whole words: "GET NAME" is not "GET NAMES".
    return QLatin1Char('^') + words.join(QLatin1Char(' ')) + QStringLiteral("( |$)");
}

// A command that changes what the instrument holds (rather than reads it or
// moves its screen).
inline bool TransferSweep::changesContent(const QString& pattern)
{
    static const QRegularExpression words(
        QStringLiteral("\\b(SET|STORE|CLEAR)\\b|^\\^(StartLibraries|AddLibrary;|Start TransmitLibraries)"),
        QRegularExpression::CaseInsensitiveOption);
    return words.match(QString(pattern).remove(QLatin1Char('\\'))).hasMatch();
}

inline QString TransferSweep::wrongAnswer(const QString& pattern, const QByteArray& reply, bool* detectable)
{
    const QString text = QString::fromUtf8(reply).trimmed();
    const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    static const QRegularExpression list(QStringLiteral("\\b(NAMES|LIST|MENU)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?$"));
    // A write: a readable reply that is not the instrument's confirmation.
    *detectable = true;
    if (text == QLatin1String("SUCCESS"))
        return QStringLiteral("0");
    // A value or a reply of several parts: the status word, which is none.
    if (!list.match(QString(pattern).remove(QLatin1Char('\\'))).hasMatch()
        && (tokens.size() > 1 || (tokens.size() == 1 && number.match(text).hasMatch() && text != QLatin1String("0")
                                  && text != QLatin1String("1"))))
        return QStringLiteral("SUCCESS");
    // Answers that read as well as the right one: another list, the other
    // flag, another name or word.
    *detectable = false;
    if (list.match(QString(pattern).remove(QLatin1Char('\\'))).hasMatch())
        return QStringLiteral("Elsewhere");
    if (text == QLatin1String("0") || text == QLatin1String("1"))
        return text == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
    return QStringLiteral("SUCCESS");
}

namespace TransferSweepReplies {

// The replies of the run without faults, recorded at the driver's entry
// points: a plain binary frame's reply without its status word and code.
struct Recorder
{
    OmbrelExecuteFn execute = nullptr;
    OmbrelExecuteBinaryFn executeBinary = nullptr;
    QList<QPair<QString, QByteArray>>* replies = nullptr;
};
inline Recorder& recorder()
{
    static Recorder recorder;
    return recorder;
}
inline const char* recordingExecute(const char* line)
{
    const char* reply = recorder().execute(line);
    if (recorder().replies)
        recorder().replies->append({QString::fromLatin1(line ? line : ""), QByteArray(reply ? reply : "")});
    return reply;
}
inline int64_t recordingExecuteBinary(const char* frame, int64_t length, int64_t wait, char* reply, int capacity)
{
    const int64_t count = recorder().executeBinary(frame, length, wait, reply, capacity);
    if (recorder().replies && frame && length > 0 && frame[0] != '|') {
        static const QRegularExpression status(QStringLiteral("^\\S+ 0x[0-9A-Fa-f]+ (.*)$"),
                                               QRegularExpression::DotMatchesEverythingOption);
        const QString text = QString::fromUtf8(reply, count > 0 ? int(count) : 0);
        const QRegularExpressionMatch match = status.match(text);
        recorder().replies->append({QString::fromLatin1(frame, int(qstrnlen(frame, int(length)))),
                                    (match.hasMatch() ? match.captured(1) : text).toUtf8()});
    }
    return count;
}

} // namespace TransferSweepReplies

// --- The unfinished profile's record ------------------------------------------------

inline QVariantMap TransferSweep::unfinishedRecord()
{
    // Every key the record keeps in its settings group.
    QSettings settings;
    settings.beginGroup(QString::fromLatin1(UnfinishedUserProfile::NameKey).section(QLatin1Char('/'), 0, 0));
    QVariantMap record;
    for (const QString& key : settings.childKeys())
        record.insert(settings.group() + QLatin1Char('/') + key, settings.value(key));
    return record;
}

inline void TransferSweep::setUnfinishedRecord(const QVariantMap& record)
{
    UnfinishedUserProfile::finish();
    QSettings settings;
    for (auto it = record.begin(); it != record.end(); ++it)
        settings.setValue(it.key(), it.value());
    settings.sync();
}

inline bool TransferSweep::unfinishedRecordGone()
{
    return unfinishedRecord().isEmpty();
}

inline bool TransferSweep::interruptedCopy(int count, QByteArray* instrument, QVariantMap* record)
{
    if (!restart())
        return false;
    m_sim.DisconnectAfter(count);
    UserProfile profile = m_newProfile;
    QString name = itemName(Action::Copy, Item::Profile);
    const bool done = m_instrument->DidSetUserProfile(profile, name);
    m_sim.DisconnectAfter(-1);
    m_sim.SetAttached(1);
    if (done || InstrumentSource::isConnected() || !SimulatedInstrument::connect())
        return false;
    *instrument = QByteArray(m_sim.StateJson());
    *record = unfinishedRecord();
    return !record->isEmpty();
}

inline bool TransferSweep::transferOpen()
{
    // An open transfer takes a file and refuses a missing one as not found;
    // without one the instrument refuses the file before looking for it.
    const QByteArray line = "AddLibrary;" + Utilities::wcs2ucn(QStringLiteral("/nonexistent/x.qjb")).toLatin1();
    const char* reply = SpectroTestAccess::Execute(spectro)(line.constData());
    const QString error = QString::fromUtf8(SpectroTestAccess::GetLastErrorString(spectro) ? SpectroTestAccess::GetLastErrorString(spectro)() : "");
    return (!reply || !*reply) && error.contains(QLatin1String("not found"), Qt::CaseInsensitive);
}

namespace TransferSweepText {

// Where two texts first differ, with a little around it.
inline QString difference(const QString& now, const QString& expected)
{
    int at = 0;
    while (at < now.size() && at < expected.size() && now.at(at) == expected.at(at))
        ++at;
    const int from = qMax(0, at - 30);
    return QStringLiteral("…%1… instead of …%2…").arg(now.mid(from, 90), expected.mid(from, 90));
}

inline QString faultText(TransferFault fault, const QString& answer)
{
    switch (fault) {
    case TransferFault::None: return QStringLiteral("none");
    case TransferFault::Garbage: return QStringLiteral("garbage, not carried out");
    case TransferFault::Garbled: return QStringLiteral("carried out, reply garbled");
    case TransferFault::Lost: return QStringLiteral("carried out, reply lost");
    case TransferFault::WrongAnswer: return QStringLiteral("answered \"%1\", not carried out").arg(answer);
    case TransferFault::AnsweredAsDone: return QStringLiteral("answered as done, not carried out");
    case TransferFault::Refused: return QStringLiteral("refused");
    case TransferFault::Unplugged: return QStringLiteral("unplugged");
    case TransferFault::AllGarbage: return QStringLiteral("every answer garbage");
    }
    return QString();
}

} // namespace TransferSweepText

namespace TransferSweepReads {

// The instrument's existence reads: there, not there, or not known (its list
// could not be read), as empty.
inline QString presence(InstrumentSource& source, const QString& name, bool library)
{
    using Presence = InstrumentSource::Presence;
    const Presence presence = library ? source.colorLibraryPresence(name) : source.jobTemplatePresence(name);
    return presence == Presence::Listed      ? QStringLiteral("there")
           : presence == Presence::NotListed ? QStringLiteral("not there")
                                             : QString();
}

} // namespace TransferSweepReads

// --- Rows -------------------------------------------------------------------------------

inline TransferSweep::Told TransferSweep::runClean(const Path& path, Clean& clean)
{
    restart();
    if (path.prepare)
        path.prepare(*this);
    clean.before = state();
    m_sim.ClearCommandLog();
    TransferSweepReplies::Recorder& recorder = TransferSweepReplies::recorder();
    OmbrelExecuteFn& execute = SpectroTestAccess::Execute(spectro);
    OmbrelExecuteBinaryFn& executeBinary = SpectroTestAccess::ExecuteBinary(spectro);
    recorder.execute = execute;
    recorder.executeBinary = executeBinary;
    recorder.replies = &clean.replies;
    execute = &TransferSweepReplies::recordingExecute;
    executeBinary = &TransferSweepReplies::recordingExecuteBinary;
    const Told told = path.run(*this);
    execute = recorder.execute;
    executeBinary = recorder.executeBinary;
    recorder.replies = nullptr;
    clean.commands = SimulatedInstrument::commands(m_sim);
    nextConnection();
    if (path.action != Action::CleanUp)
        UnfinishedUserProfile::removeFromInstrument(*m_instrument);
    clean.after = state();
    m_localChanged = true;
    return told;
}

inline void TransferSweep::addRows()
{
    QTest::addColumn<int>("path");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("after");       // unplugged: the commands answered first
    QTest::addColumn<QString>("command"); // the pattern of the faulted commands
    QTest::addColumn<QString>("answer");  // the wrong answer
    QTest::addColumn<bool>("detectable"); // whether the wrong answer can be told from the right one

    m_paths.clear();
    m_clean.clear();
    for (const Path& path : allPaths()) {
        if (m_names.contains(path.name))
            m_paths.append(path);
    }
    QVERIFY2(m_paths.size() == m_names.size(), "a path named is not in the sweep");

    // The clean-up paths start from copies of "Fresh Room" cut short: right
    // after the instrument made the profile and listed it (the program's
    // profile under the instrument's name for it), in the middle of its
    // settings (named, partly written), and after its last tool was stored
    // (whole, not yet stored as a profile).
    bool cleanUps = false;
    for (const Path& path : qAsConst(m_paths))
        cleanUps = cleanUps || path.action == Action::CleanUp;
    if (cleanUps)
        prepareInterruptedCopies();
    if (QTest::currentTestFailed())
        return;

    // Every row, this program's share of them added.
    int row = 0;
    const auto add = [this, &row](const QString& tag, int path, Fault fault, int after, const QString& command,
                                  const QString& answer, bool detectable) {
        if (row++ % m_shares == m_share)
            QTest::newRow(qPrintable(tag)) << path << fault << after << command << answer << detectable;
    };
    for (int p = 0; p < m_paths.size(); ++p) {
        const Path& path = m_paths.at(p);
        Clean clean;
        clean.told = runClean(path, clean);
        m_clean.append(clean);
        QVERIFY2(!clean.commands.isEmpty(), qPrintable(path.name));
        // A run without faults does what it is for.
        if (path.action != Action::Exists && path.action != Action::List)
            QVERIFY2(clean.told.success, qPrintable(path.name + QLatin1String(": ") + clean.told.message
                                                    + m_instrument->lastTransferError()));
        QVERIFY2(!clean.told.notKnown, qPrintable(path.name));

        const QString label = path.name + QLatin1String(": ");
        add(label + QLatin1String("clean"), p, Fault::None, -1, QString(), QString(), true);
        // A long path is unplugged at every fifth command, which still falls
        // into every phase (read, clear, create, tools, store, read-back,
        // write-back).
        const int step = clean.commands.size() > 300 ? 5 : 1;
        for (int k = 0; k < clean.commands.size(); k += step)
            add(label + QStringLiteral("unplugged after %1").arg(k), p, Fault::Unplugged, k, QString(), QString(),
                true);
        QStringList patterns;
        QMap<QString, QByteArray> firstReply;
        for (const auto& reply : qAsConst(clean.replies)) {
            const QString pattern = patternOf(reply.first);
            if (!firstReply.contains(pattern))
                firstReply.insert(pattern, reply.second);
        }
        for (const QString& command : qAsConst(clean.commands)) {
            const QString pattern = patternOf(command);
            if (!patterns.contains(pattern))
                patterns << pattern;
        }
        for (const QString& pattern : qAsConst(patterns)) {
            bool detectable = true;
            const QString wrong = wrongAnswer(pattern, firstReply.value(pattern), &detectable);
            for (Fault fault : {Fault::Garbage, Fault::Garbled, Fault::Lost, Fault::WrongAnswer, Fault::AnsweredAsDone,
                                Fault::Refused}) {
                if (fault == Fault::AnsweredAsDone && !changesContent(pattern) && !selects(pattern))
                    continue;
                const bool tellable = fault == Fault::WrongAnswer      ? detectable
                                      : fault == Fault::AnsweredAsDone ? readBack(pattern)
                                                                       : true;
                add(label + TransferSweepText::faultText(fault, wrong) + QLatin1Char(' ') + pattern, p, fault, -1,
                    pattern, fault == Fault::WrongAnswer ? wrong : QString(), tellable);
            }
        }
        add(label + TransferSweepText::faultText(Fault::AllGarbage, QString()), p, Fault::AllGarbage, -1, QString(),
            QString(), true);
    }
    // The report counts the rows run beside the failing ones.
    QFile file(m_reportFile);
    if (!m_reportFile.isEmpty() && file.open(QIODevice::Append | QIODevice::Text))
        file.write(QByteArray("#rows\t") + QByteArray::number((row + m_shares - 1 - m_share) / m_shares) + '\n');
}

inline void TransferSweep::prepareInterruptedCopies()
{
    QVERIFY(restart());
    m_sim.ClearCommandLog();
    UserProfile profile = m_newProfile;
    QString name = itemName(Action::Copy, Item::Profile);
    QVERIFY2(m_instrument->DidSetUserProfile(profile, name), qPrintable(m_instrument->lastTransferError()));
    m_localChanged = true;
    const QStringList log = SimulatedInstrument::commands(m_sim);
    const auto find = [&log](const QString& command, int from) {
        for (int i = qMax(from, 0); i < log.size(); ++i) {
            if (log.at(i).compare(command, Qt::CaseInsensitive) == 0
                || log.at(i).startsWith(command + QLatin1Char(' '), Qt::CaseInsensitive))
                return i;
        }
        return -1;
    };
    // The profile "Set New" made is selected by the name the instrument
    // gave it, then named.
    const int made = find(QStringLiteral("UserProfile Set New"), 0);
    const int selected = find(QStringLiteral("UserProfile Select"), made);
    const int named = find(QStringLiteral("UserProfile Set Name"), selected);
    const int stored = find(QStringLiteral("UserProfile Store"), named);
    QVERIFY(made >= 0 && selected > made && named > selected && stored > named);
    using Outlook = UnfinishedUserProfile::Outlook;
    const struct
    {
        const char* path;
        int count;
        Outlook outlook;
    } cuts[] = {
        {"clean-up: profile made, never named", selected + 1, Outlook::Removed},
        {"clean-up: profile named, partly written", named + 5, Outlook::Removed},
        {"clean-up: profile whole, not stored", stored, Outlook::Kept},
    };
    for (const auto& cut : cuts) {
        if (!m_names.contains(QLatin1String(cut.path)))
            continue;
        QByteArray instrument;
        QVariantMap record;
        QVERIFY2(interruptedCopy(cut.count, &instrument, &record), cut.path);
        setUnfinishedRecord(record);
        QVERIFY2(UnfinishedUserProfile::outlook() == cut.outlook,
                 qPrintable(QLatin1String(cut.path) + QLatin1String(": ") + record.keys().join(QLatin1Char(','))));
        m_interrupted.insert(QLatin1String(cut.path), {instrument, record});
    }
    UnfinishedUserProfile::finish();
}


inline void TransferSweep::report(const Path& path, Fault fault, const QString& command, const QStringList& problems)
{
    if (m_reportFile.isEmpty() || problems.isEmpty())
        return;
    QFile file(m_reportFile);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QFETCH(QString, answer);
    QFETCH(int, after);
    const QString where = fault == Fault::Unplugged ? QStringLiteral("after %1").arg(after) : command;
    for (const QString& problem : problems) {
        const QStringList fields{path.name, TransferSweepText::faultText(fault, answer), where,
                                 QString(problem).replace(QLatin1Char('\t'), QLatin1Char(' '))
                                     .replace(QLatin1Char('\n'), QLatin1Char(' '))};
        file.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
    }
}

inline void TransferSweep::checkRow()
{
    QFETCH(int, path);
    QFETCH(Fault, fault);
    QFETCH(int, after);
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(bool, detectable);
    const Path& run = m_paths.at(path);
    const Clean& clean = m_clean.at(path);

    QVERIFY(restart());
    if (run.prepare)
        run.prepare(*this);
    const QByteArray pattern = command.toUtf8();
    switch (fault) {
    case Fault::None:
        break;
    case Fault::Garbage:
        m_sim.AnswerCommands(pattern.constData(), Garbage);
        break;
    case Fault::Garbled:
        m_sim.GarbleReplies(pattern.constData());
        break;
    case Fault::Lost:
        m_sim.LoseReplies(pattern.constData());
        break;
    case Fault::WrongAnswer:
        m_sim.AnswerCommands(pattern.constData(), answer.toUtf8().constData());
        break;
    case Fault::AnsweredAsDone:
        m_sim.AnswerCommands(pattern.constData(), "SUCCESS");
        break;
    case Fault::Refused:
        m_sim.FailCommands(pattern.constData(), 5);
        break;
    case Fault::Unplugged:
        if (after == 0)
            m_sim.SetAttached(0);
        else
            m_sim.DisconnectAfter(after);
        break;
    case Fault::AllGarbage:
        m_sim.GarbageReplies(1);
        break;
    }

    const Told told = run.run(*this);

    // Both sides as they now are, faults off, at the next connection, after
    // what it does first (unless that is the path itself): it removes a
    // profile left half-written, and names the profiles it keeps as not
    // known to be the program's.
    QStringList problems;
    clearFaults();
    if (InstrumentSource::isConnected() && transferOpen())
        problems << QStringLiteral("template transfer left open");
    QVERIFY(nextConnection());
    QStringList named = told.named;
    if (run.action != Action::CleanUp)
        named += UnfinishedUserProfile::removeFromInstrument(*m_instrument).kept;
    const State now = state();
    LocalDatabaseItems::Items local;
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (it.key().startsWith(QLatin1String("local:")))
            local.insert(it.key().mid(6), it.value());
    }
    m_localChanged = local != m_baseLocal;

    // Every item is as before or as the clean run leaves it.
    const State& before = clean.before;
    const QStringList targets = targetKeys(run, before, clean.after, now);
    const bool storedLocally = told.overwrite && told.outcome == InstrumentOverwrite::Outcome::StoredLocally;
    const QString kept = storedLocally ? localKey(run.item, told.storedName) : QString();
    QStringList keys = before.keys() + clean.after.keys() + now.keys();
    keys.removeDuplicates();
    const auto same = [&now](const State& state, const QString& key) {
        return now.contains(key) == state.contains(key) && now.value(key) == state.value(key);
    };
    for (const QString& key : qAsConst(keys)) {
        if (key == kept || same(before, key) || same(clean.after, key))
            continue;
        const bool target = targets.contains(key);
        // An overwrite's old item kept in the local database need not be on the instrument.
        if (target && storedLocally && !now.contains(key))
            continue;
        // A target told done is held to the clean run below; one read
        // wrongly from an answer that reads as well as the right one may
        // differ, but is not lost.
        if (target && (told.success || (!detectable && now.contains(key))))
            continue;
        const QString what = !now.contains(key)                                      ? QStringLiteral("lost")
                             : !before.contains(key) && !clean.after.contains(key) ? QStringLiteral("added")
                                                                                   : QStringLiteral("changed");
        // A profile the instrument made that the program could not tell as
        // its own stays, and the next connection names it.
        if (what == QLatin1String("added") && key.startsWith(instrumentKey(Item::Profile, QString()))
            && named.contains(key.mid(instrumentKey(Item::Profile, QString()).size())))
            continue;
        QString detail = key;
        if (now.contains(key) && (before.contains(key) || clean.after.contains(key)))
            detail += QLatin1String(": ")
                      + TransferSweepText::difference(now.value(key), before.contains(key) ? before.value(key)
                                                                                          : clean.after.value(key));
        problems << (target ? QStringLiteral("target ") : QStringLiteral("other item ")) + what + QLatin1String(": ")
                        + detail;
    }

    // Success only with the target as the clean run leaves it.
    if (told.success && detectable) {
        for (const QString& key : targets) {
            if (!same(clean.after, key))
                problems << QStringLiteral("success told but target differs: ") + key
                                + (now.contains(key) && clean.after.contains(key)
                                       ? QLatin1String(": ") + TransferSweepText::difference(now.value(key),
                                                                                             clean.after.value(key))
                                       : now.contains(key) ? QStringLiteral(" (still there)")
                                                           : QStringLiteral(" (not there)"));
        }
    }
    if ((run.action == Action::Exists || run.action == Action::List) && !told.notKnown && detectable) {
        if (told.answer != clean.told.answer)
            problems << QStringLiteral("wrong answer told: \"%1\" instead of \"%2\"").arg(told.answer,
                                                                                          clean.told.answer);
        // An item whose read-only mark did not read may be shown read-only,
        // never the other way.
        for (const QString& name : clean.told.readOnly) {
            if (!told.readOnly.contains(name))
                problems << QStringLiteral("read-only mark dropped: ") + name;
        }
    }
    // A write the instrument carried out, whatever its reply, is done, when
    // the instrument can be asked for what it set: a value it cannot be asked
    // for counts only on its confirmation, which a garbled reply is not.
    const bool writes = run.action == Action::Overwrite || run.action == Action::Copy || run.action == Action::Delete
                        || run.action == Action::DeleteAll || run.action == Action::MarkReadOnly;
    if (fault == Fault::Garbled && writes && changesContent(command) && readBack(command) && !told.success)
        problems << QStringLiteral("carried-out write not told done: ") + told.message;

    if (told.overwrite) {
        const QString key = instrumentKey(run.item, run.target);
        switch (told.outcome) {
        case InstrumentOverwrite::Outcome::Replaced:
            break;
        case InstrumentOverwrite::Outcome::NotReplaced:
            if (!same(before, key) && detectable)
                problems << QStringLiteral("told not replaced, but the old item is not on the instrument: ") + key;
            if (!told.message.contains(run.target))
                problems << QStringLiteral("box does not name the item: ") + told.message;
            break;
        case InstrumentOverwrite::Outcome::StoredLocally: {
            const int limit = run.item == Item::Profile ? Ombrel::MaxUserProfileNameLength : Ombrel::MaxNameLength;
            if (!told.storedName.contains(QLatin1String(" (instrument)")) || told.storedName.size() > limit)
                problems << QStringLiteral("kept copy misnamed: ") + told.storedName;
            if (!told.message.contains(run.target) || !told.message.contains(told.storedName))
                problems << QStringLiteral("box does not say where the old item is kept: ") + told.message;
            if (!now.contains(kept))
                problems << QStringLiteral("kept copy missing: ") + kept;
            else if (now.value(kept) != m_oldAsRead.value(run.item) && detectable)
                problems << QStringLiteral("kept copy differs from the old item: ")
                                + TransferSweepText::difference(now.value(kept), m_oldAsRead.value(run.item));
            break;
        }
        case InstrumentOverwrite::Outcome::Lost:
            problems << QStringLiteral("old item lost (outcome Lost): ") + told.message;
            break;
        }
        if (!InterruptedOverwrite::take().isEmpty())
            problems << QStringLiteral("record of an interrupted overwrite left");
        // A profile whose clear the instrument refused is still there, whole:
        // nothing is written over it and no copy of it is kept.
        if (run.item == Item::Profile && fault == Fault::Refused
            && command.startsWith(QLatin1String("^UserProfile Clear"))
            && told.outcome != InstrumentOverwrite::Outcome::NotReplaced)
            problems << QStringLiteral("refused clear not told as not replaced: ") + told.message;
    }

    report(run, fault, command, problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// --- The paths ------------------------------------------------------------------------------

inline QVector<TransferSweep::Path> TransferSweep::allPaths()
{
    using T = TransferSweep;
    QVector<Path> all;
    const auto add = [&all](const QString& name, Item item, Action action, std::function<Told(T&)> run) -> Path& {
        all.append(Path());
        Path& path = all.last();
        path.name = name;
        path.item = item;
        path.action = action;
        path.target = itemName(action, item);
        path.run = std::move(run);
        return path;
    };
    const auto overwritten = [](T& t, InstrumentOverwrite& overwrite, InstrumentOverwrite::Outcome outcome) {
        Q_UNUSED(t);
        Told told;
        told.overwrite = true;
        told.outcome = outcome;
        told.success = outcome == InstrumentOverwrite::Outcome::Replaced;
        told.message = overwrite.message();
        told.storedName = overwrite.storedName();
        return told;
    };
    const auto done = [](T& t, bool success) {
        Told told;
        told.success = success;
        told.message = t.m_instrument->lastTransferError();
        return told;
    };
    // An existence or list read: its answer, or "not known" (a null answer).
    const auto answered = [](T& t, const QString& answer) {
        Told told;
        told.answer = answer;
        told.notKnown = answer.isNull();
        told.message = t.m_instrument->lastTransferError();
        return told;
    };
    const auto listed = [answered](T& t, const QVector<GeneralListItem>& items) {
        QStringList names;
        QStringList readOnly;
        for (const GeneralListItem& item : items) {
            names << item.name;
            if (item.readOnly)
                readOnly << item.name;
        }
        Told told = answered(t, t.m_instrument->lastListUnread() ? QString()
                                                                                   : names.join(QLatin1Char(',')));
        told.readOnly = readOnly;
        return told;
    };

    // Libraries.
    add(QStringLiteral("overwrite library"), Item::Library, Action::Overwrite, [overwritten](T& t) {
        Ombrel::ColorLibrary incoming;
        newLibrary(incoming);
        InstrumentOverwrite overwrite(*t.m_instrument, t.m_local);
        const auto outcome = overwrite.replaceColorLibrary(incoming, itemName(Action::Overwrite, Item::Library));
        return overwritten(t, overwrite, outcome);
    });
    add(QStringLiteral("copy library"), Item::Library, Action::Copy, [done](T& t) {
        Ombrel::ColorLibrary library;
        freshLibrary(library);
        QString name = library.name();
        return done(t, t.m_instrument->DidSetColorLibrary(library, name));
    });
    add(QStringLiteral("delete library"), Item::Library, Action::Delete, [done](T& t) {
        return done(t, t.m_instrument->deleteColorLibrary(GeneralListItem{
                           itemName(Action::Delete, Item::Library), QString(), GeneralListItem::E_ColorLibrary, false}));
    });
    add(QStringLiteral("read library"), Item::Library, Action::Read, [done](T& t) {
        const QString name = itemName(Action::Read, Item::Library);
        Ombrel::ColorLibrary library;
        return done(t, t.m_instrument->DidGetColorLibrary(library, name) && t.m_local.replaceColorLibrary(library, name));
    });
    add(QStringLiteral("library exists"), Item::Library, Action::Exists, [answered](T& t) {
        return answered(t, TransferSweepReads::presence(*t.m_instrument, itemName(Action::Exists, Item::Library),
                                                        true));
    });
    add(QStringLiteral("list libraries"), Item::Library, Action::List, [listed](T& t) {
        QVector<GeneralListItem> items;
        t.m_instrument->getColorLibraryItems(items);
        return listed(t, items);
    });
    add(QStringLiteral("delete all libraries"), Item::Library, Action::DeleteAll,
        [done](T& t) { return done(t, t.m_instrument->deleteAllColorLibraries()); });

    // Job templates.
    add(QStringLiteral("overwrite template"), Item::Template, Action::Overwrite, [overwritten](T& t) {
        InstrumentOverwrite overwrite(*t.m_instrument, t.m_local);
        const auto outcome = overwrite.replaceJobTemplate(itemName(Action::Overwrite, Item::Template), t.m_local);
        return overwritten(t, overwrite, outcome);
    });
    add(QStringLiteral("copy template"), Item::Template, Action::Copy, [done](T& t) {
        QString name = itemName(Action::Copy, Item::Template);
        return done(t, t.m_instrument->copyJobLibraryFromDataSource(name, &t.m_local, GeneralListItem::E_JobTemplate));
    });
    add(QStringLiteral("delete template"), Item::Template, Action::Delete, [done](T& t) {
        return done(t, t.m_instrument->deleteJobTemplate(itemName(Action::Delete, Item::Template)));
    });
    add(QStringLiteral("read template"), Item::Template, Action::Read, [done](T& t) {
        const QString name = itemName(Action::Read, Item::Template);
        Ombrel::JobTemplate jobTemplate;
        return done(t, t.m_instrument->DidGetJobTemplate(jobTemplate, name)
                           && t.m_local.replaceJobTemplate(jobTemplate, name));
    });
    add(QStringLiteral("template exists"), Item::Template, Action::Exists, [answered](T& t) {
        return answered(t, TransferSweepReads::presence(*t.m_instrument, itemName(Action::Exists, Item::Template),
                                                        false));
    });
    add(QStringLiteral("list templates"), Item::Template, Action::List, [listed](T& t) {
        QVector<GeneralListItem> items;
        t.m_instrument->getJobTemplateItems(items);
        return listed(t, items);
    });
    add(QStringLiteral("delete all templates"), Item::Template, Action::DeleteAll,
        [done](T& t) { return done(t, t.m_instrument->deleteAllJobLibraries()); });
    add(QStringLiteral("mark template read-only"), Item::Template, Action::MarkReadOnly, [done](T& t) {
        return done(t, t.m_instrument->markJobTemplateReadOnly(itemName(Action::MarkReadOnly, Item::Template)));
    });

    // User profiles.
    add(QStringLiteral("overwrite profile"), Item::Profile, Action::Overwrite, [overwritten](T& t) {
        UserProfile incoming = t.m_newProfile;
        InstrumentOverwrite overwrite(*t.m_instrument, t.m_local);
        const auto outcome = overwrite.replaceUserProfile(incoming, itemName(Action::Overwrite, Item::Profile));
        return overwritten(t, overwrite, outcome);
    });
    add(QStringLiteral("copy profile"), Item::Profile, Action::Copy, [done](T& t) {
        UserProfile profile = t.m_newProfile;
        QString name = itemName(Action::Copy, Item::Profile);
        return done(t, t.m_instrument->DidSetUserProfile(profile, name));
    });
    add(QStringLiteral("delete profile"), Item::Profile, Action::Delete, [done](T& t) {
        return done(t, t.m_instrument->deleteUserProfile(itemName(Action::Delete, Item::Profile)));
    });
    add(QStringLiteral("read profile"), Item::Profile, Action::Read, [done](T& t) {
        QString name = itemName(Action::Read, Item::Profile);
        UserProfile profile;
        return done(t, t.m_instrument->DidGetUserProfile(profile, name) && t.m_local.DidSetUserProfile(profile, name));
    });
    add(QStringLiteral("list profiles"), Item::Profile, Action::List, [answered](T& t) {
        const std::optional<QStringList> names = t.m_instrument->readUserProfileNames();
        return answered(t, names ? names->join(QLatin1Char(',')) : QString());
    });
    add(QStringLiteral("delete all profiles"), Item::Profile, Action::DeleteAll,
        [done](T& t) { return done(t, t.m_instrument->deleteAllUserProfiles()); });
    // A profile left half-written, removed (or kept, when whole) at the next
    // connection: told done when the record goes.
    for (const char* name : {"clean-up: profile made, never named", "clean-up: profile named, partly written",
                             "clean-up: profile whole, not stored"}) {
        Path& cleanUp = add(QLatin1String(name), Item::Profile, Action::CleanUp, [](T& t) {
            Told told;
            told.named = UnfinishedUserProfile::removeFromInstrument(*t.m_instrument).kept;
            // Done when the record went without naming a profile it kept.
            told.success = unfinishedRecordGone() && told.named.isEmpty();
            return told;
        });
        cleanUp.prepare = [name](T& t) {
            const auto& interrupted = t.m_interrupted[QLatin1String(name)];
            QVERIFY(t.m_sim.SetStateJson(interrupted.first.constData()));
            setUnfinishedRecord(interrupted.second);
        };
    }

    // Jobs.
    add(QStringLiteral("copy job"), Item::Job, Action::Copy,
        [done](T& t) { return done(t, t.m_instrument->addJob(itemName(Action::Copy, Item::Job))); });
    add(QStringLiteral("delete job"), Item::Job, Action::Delete,
        [done](T& t) { return done(t, t.m_instrument->deleteJob(itemName(Action::Delete, Item::Job))); });
    add(QStringLiteral("list jobs"), Item::Job, Action::List, [answered](T& t) {
        QStringList names;
        t.m_instrument->GetJobNames(names);
        return answered(t, t.m_instrument->lastListUnread() ? QString()
                                                                              : names.join(QLatin1Char(',')));
    });
    add(QStringLiteral("delete all jobs"), Item::Job, Action::DeleteAll,
        [done](T& t) { return done(t, t.m_instrument->deleteAllJobs()); });
    return all;
}
