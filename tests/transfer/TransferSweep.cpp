/*
 * Sets up and measures runs that move libraries, templates, profiles and jobs between a simulated
 * instrument and the local database. initTestCase() builds both sides once and saves them, the
 * instrument as JSON and the database as a file copy; restart() puts both back before a run.
 * state() flattens the two sides into one map from key to text, so that runs can be compared entry
 * by entry, and targetKeys() names the entries a path is about. runClean() performs a path while
 * recording its replies, commands and changes, with the state before and after it. The
 * m_localChanged flag links runs to restarts: unless it is set, the database is not restored.
 */
#include "TransferSweep.h"

#include "CommandChannel.h"
#include "DataAccessor.h"
#include "DatabaseFixture.h"
#include "GeneralListItem.h"
#include "InterruptedOverwrite.h"
#include "ProfilePasswordCipher.h"
#include "Prompt.h"
#include "SpectroTestAccess.h"
#include "TransferSweepContent.h"
#include "TransferSweepReplies.h"
#include "UnfinishedUserProfile.h"
#include "Utilities.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

// The names come in the order of allPaths(), whatever the action.
QStringList TransferSweep::pathNames(Item item)
{
    QStringList names;
    for (const Path& path : allPaths()) {
        if (path.item == item)
            names << path.name;
    }
    return names;
}

// Narrows the list to one action as well; a pair that has no path gives an empty list.
QStringList TransferSweep::pathNames(Item item, Action action)
{
    QStringList names;
    for (const Path& path : allPaths()) {
        if (path.item == item && path.action == action)
            names << path.name;
    }
    return names;
}

// Chooses the item a path works on. Copy gets names of its own, so that it creates something new,
// and Read gets items the instrument is checked to hold during set-up. The remaining actions share
// the names of the old items: an Overwrite of a library targets "Inks".
QString TransferSweep::itemName(Action action, Item item)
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

void TransferSweep::cleanupTestCase()
{
    // The answerer belongs to this object, so Prompt has to let go of it before it is destroyed.
    // The instrument source is likewise released before the simulator's library is unloaded.
    Prompt::setAnswerer(nullptr);
    m_instrument.reset();
    DataAccessor::Instance()->setDatabasePath(QString());
    spectro.FreeDLL();
}

LocalDatabaseItems::Items TransferSweep::localItems()
{
    // The callback decides how each column value is turned into text. A login password is
    // deciphered first, so two rows compare by the password itself and not by its stored form. A
    // null becomes "NULL", which keeps it apart from an empty string.
    return LocalDatabaseItems::read([](const QString& table, const QString& column, const QVariant& value) {
        if (table == QLatin1String("user_profiles_single_values") && column == QLatin1String("loginPw")
            && !value.isNull())
            return QStringLiteral("password ") + ProfilePasswordCipher::decipher(value.toString());
        return value.isNull() ? QStringLiteral("NULL") : value.toString();
    });
}

// Ends a connection that is still open, plugs the simulator back in and connects afresh. A run may
// have left the instrument unplugged, so attaching has to come before connecting.
bool TransferSweep::nextConnection()
{
    if (InstrumentSource::isConnected())
        CommandChannel::disconnect();
    m_sim.SetAttached(1);
    return SimulatedInstrument::connect();
}

// Has the same library name as newLibrary(), so only the colours tell which of the two the
// instrument holds.
void TransferSweep::oldLibrary(Ombrel::ColorLibrary& library)
{
    TransferSweepContent::smallLibrary(library, QStringLiteral("Old "), 1, itemName(Action::Overwrite, Item::Library));
    TransferSweepContent::addFullColor(library, QStringLiteral("Old 2"), 0.8);
}

void TransferSweep::newLibrary(Ombrel::ColorLibrary& library)
{
    library.setName(itemName(Action::Overwrite, Item::Library));
    TransferSweepContent::addFullColor(library, QStringLiteral("New 1"), 0.6);
    // A name with letters beyond ASCII and Latin-1, so that a loss of characters on the way to the
    // instrument or back shows in the comparison.
    TransferSweepContent::addFullColor(library, QStringLiteral("Łódź é 中"), 0.3);
}

void TransferSweep::freshLibrary(Ombrel::ColorLibrary& library)
{
    TransferSweepContent::smallLibrary(library, QStringLiteral("Fresh "), 1, itemName(Action::Copy, Item::Library));
    // A fixed GUID, the same in every run, so the colour's identity can be compared too. The
    // library must already hold a colour here, because first() needs a list that is not empty.
    library.colors().first()->setGuid(QStringLiteral("6f0c2b1e-8d4a-4f4e-9a51-3c2d7e9b0a11"));
    TransferSweepContent::addFullColor(library, QStringLiteral("Fresh 2"), 0.4);
}

// --- Set-up --------------------------------------------------------------------

void TransferSweep::initTestCase()
{
    // Points Qt's standard paths at test locations, away from the user's own data. It has to come
    // before code that looks up such a path.
    QStandardPaths::setTestModeEnabled(true);
    // Every row saves the simulator's state at its save points, commits to
    // the local database, writes the settings and transfer files: in a
    // memory-backed folder the sweep runs in seconds.
    QVERIFY(m_stateFolder.isValid());
    // Set before the simulator is loaded further down, so that it finds the variable in its
    // environment.
    qputenv("OMBREL_SIM_STATE", QFile::encodeName(m_stateFolder.filePath(QStringLiteral("instrument.json"))));
    const QString runtime = m_stateFolder.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    // A runtime directory must be accessible to its owner alone; Qt checks the permissions of
    // XDG_RUNTIME_DIR and complains about others.
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // Affects only QSettings objects created after this call, so it has to stay ahead of the code
    // that reads settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_stateFolder.filePath(QStringLiteral("settings")));
    // The report is optional: without the variable m_reportFile is not set here. The file is named
    // after the application, so several test programs can share one folder, and an earlier report
    // of the same name is removed first.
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
    // restart() makes the same two calls before each run, so set-up and runs begin alike.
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
    {
        Ombrel::JobTemplate jobTemplate;
        TransferSweepContent::jobTemplate(jobTemplate, templateName);
        QString sent = templateName;
        // The order of the next steps puts different versions on the two sides. The template is
        // stored locally, sent from there to the instrument, and only then changed and stored
        // locally again. The instrument keeps the old paper name while the local database has "New
        // paper" under the same template name.
        QVERIFY(m_local.replaceJobTemplate(jobTemplate, templateName));
        QVERIFY2(m_instrument->copyJobLibraryFromDataSource(sent, &m_local, GeneralListItem::E_JobTemplate),
                 qPrintable(m_instrument->lastTransferError()));
        jobTemplate.patches().first()->setName(QStringLiteral("New paper"));
        QVERIFY(m_local.replaceJobTemplate(jobTemplate, templateName));
    }
    // The template copied under a new name: the new one, as "Fresh Job".
    Ombrel::JobTemplate fresh;
    // Read after the local template was replaced, so the fresh one also carries "New paper".
    QVERIFY(m_local.DidGetJobTemplate(fresh, templateName));
    fresh.setName(itemName(Action::Copy, Item::Template));
    QVERIFY(m_local.replaceJobTemplate(fresh, fresh.name()));
    // The old profile: the simulator's "Press Room" with its two tools, whose
    // types and functions differ (a density tool, a best-match search), so
    // that one tool's settings written or read for the other's show.
    const QString profileName = itemName(Action::Overwrite, Item::Profile);
    UserProfile oldProfile;
    QVERIFY(m_instrument->DidGetUserProfile(oldProfile, profileName));
    // The loop below takes one label per tool from a list of two, so a third tool would index past
    // its end.
    QCOMPARE(oldProfile.tools.size(), 2);
    // The new profile: the old one with its tools labelled otherwise (one
    // beyond ASCII), and every value a copy writes besides names away from
    // the old one's: the volume, the icon, the profile's and each tool's ΔE
    // parameters.
    m_newProfile = oldProfile;
    const QStringList labels{QStringLiteral("Łódź é 中"), QStringLiteral("New tool")};
    int t = 0;
    for (Tool& tool : m_newProfile.tools) {
        tool.setLabel(labels.at(t));
        // Adding the tool's index gives each tool its own values: 2.5 and 1.5 for the first, 3.5
        // and 2.5 for the second. Parameters written to the wrong tool therefore show.
        tool.getColorSettings().setDe2000L(2.5 + t);
        tool.getColorSettings().setDecmcC(1.5 + t);
        ++t;
    }
    m_newProfile.colorSettings.setDe2000L(1.75);
    m_newProfile.colorSettings.setDe94C(2.25);
    // Goes to low from high and to high from anything else, so the new volume differs from the old
    // one whatever it was.
    m_newProfile.setBeeperVolume(m_newProfile.getBeeperVolume() == UserProfile::LevelHigh ? UserProfile::LevelLow
                                                                                           : UserProfile::LevelHigh);
    // Steps to the next of six icons and wraps around: 2 becomes 3 and 5 becomes 0, so the value
    // changes and stays in range.
    m_newProfile.setAvatar(UserProfile::Avatar((int(m_newProfile.getAvatar()) + 1) % 6));
    QVERIFY(m_instrument->doesColorLibraryExist(itemName(Action::Read, Item::Library)));
    QVERIFY(m_instrument->doesJobTemplateExist(itemName(Action::Read, Item::Template)));

    // The old items as the local database keeps them once read: what a copy
    // kept there in an overwrite must equal.
    const QString kept = QStringLiteral("kept");
    // The old items are read back from the instrument and not taken from the objects that were
    // sent, so the expected values include whatever the round trip does to them. They are stored
    // under a name of their own to leave the local items untouched.
    Ombrel::ColorLibrary oldRead;
    QVERIFY(m_instrument->DidGetColorLibrary(oldRead, itemName(Action::Overwrite, Item::Library)));
    QVERIFY(m_local.replaceColorLibrary(oldRead, kept));
    Ombrel::JobTemplate oldTemplate;
    QVERIFY2(m_instrument->DidGetJobTemplate(oldTemplate, templateName), qPrintable(m_instrument->lastTransferError()));
    QVERIFY(m_local.replaceJobTemplate(oldTemplate, kept));
    UserProfile oldProfileRead;
    QVERIFY(m_instrument->DidGetUserProfile(oldProfileRead, profileName));
    oldProfileRead.setName(kept);
    name = kept;
    QVERIFY(m_local.DidSetUserProfile(oldProfileRead, name));
    const LocalDatabaseItems::Items local = localItems();
    for (Item item : {Item::Library, Item::Template, Item::Profile}) {
        // localItems() has keys without the side's prefix, so the six characters of "local:" are
        // cut off: "local:job_templates/kept" becomes "job_templates/kept".
        const QString key = localKey(item, kept).mid(6);
        QVERIFY2(local.contains(key), qPrintable(key));
        m_oldAsRead.insert(item, local.value(key));
    }
    // The kept copies have served their purpose once m_oldAsRead is filled. They must be gone
    // before the snapshot, or every run would start with them.
    QVERIFY(m_local.deleteColorLibrary(GeneralListItem{kept, QString(), GeneralListItem::E_ColorLibrary, false}));
    QVERIFY(m_local.deleteJobTemplate(kept));
    QVERIFY(m_local.deleteUserProfile(kept));

    // Taken after the last change to the instrument; restart() loads exactly this state before a
    // run.
    m_base = QByteArray(m_sim.StateJson());
    CommandChannel::disconnect();
    // The local database as every row starts from it, kept beside it.
    m_baseLocal = localItems();
    m_localFile = DataAccessor::Instance()->databasePath();
    m_localSnapshot = m_stateFolder.filePath(QStringLiteral("local.sqlite"));
    // The database path is cleared before the file is copied, as in restoreLocal(), and the
    // database is opened again afterwards.
    DataAccessor::Instance()->setDatabasePath(QString());
    QVERIFY(QFile::copy(m_localFile, m_localSnapshot));
    QVERIFY(DatabaseFixture::openNewDatabase(m_localFile));
    // Checks that closing, copying and reopening has left the content as it was.
    QCOMPARE(localItems(), m_baseLocal);
}

// Returns both sides to their saved state and connects. It gives false when the database cannot be
// restored, the simulator refuses the state or the connection fails.
bool TransferSweep::restart()
{
    if (InstrumentSource::isConnected())
        CommandChannel::disconnect();
    // Faults left by the previous run are removed before anything here talks to the simulator, so
    // they cannot hit the reconnection.
    clearFaults();
    m_sim.Reset();
    // Repeated after each Reset(), as in the set-up, so that transfers finish at their first poll.
    m_sim.SetProgressStep(100);
    UnfinishedUserProfile::finish();
    InterruptedOverwrite::take();
    m_instrument->setLastTransferError(QString());
    // A box a run shows is answered as if Enter were pressed.
    m_answerer.reset(new ScriptedPromptAnswerer);
    // The previous answerer has just been destroyed by reset(), so Prompt needs the new one before
    // a run can show a box.
    Prompt::setAnswerer(m_answerer.get());
    // The order matters: the saved state is loaded before connecting, so the connection starts on
    // the restored instrument. The chain stops at the first failure.
    return restoreLocal() && m_sim.SetStateJson(m_base.constData()) && SimulatedInstrument::connect();
}

// Copying the file for every run would be wasted when nothing was written, so this relies on
// m_localChanged. Code that writes to the local database has to set the flag, or the next run
// starts from the altered content.
bool TransferSweep::restoreLocal()
{
    if (!m_localChanged)
        return true;
    DataAccessor::Instance()->setDatabasePath(QString());
    // QFile::copy() does not overwrite an existing file, so the old one is removed first.
    QFile::remove(m_localFile);
    if (!QFile::copy(m_localSnapshot, m_localFile) || !DatabaseFixture::openNewDatabase(m_localFile))
        return false;
    // Cleared only after success; after a failure the flag stays set and the next call tries
    // again.
    m_localChanged = false;
    return true;
}

// --- The state of both sides -----------------------------------------------------

InstrumentList::Kind TransferSweep::listKind(Item item)
{
    return item == Item::Library    ? InstrumentList::Kind::ColorLibrary
           : item == Item::Template ? InstrumentList::Kind::JobTemplate
           : item == Item::Profile  ? InstrumentList::Kind::UserProfile
                                    : InstrumentList::Kind::Job;
}

// Builds the key under which state() files an item, such as "instrument:libraries/Inks". The part
// names have to match the top-level names in the simulator's JSON. An empty name gives the prefix
// shared by all items of the kind, which targetKeys() uses.
QString TransferSweep::instrumentKey(Item item, const QString& name)
{
    const char* part = item == Item::Library    ? "libraries"
                       : item == Item::Template ? "jobTemplates"
                       : item == Item::Profile  ? "profiles"
                                                : "jobs";
    return QStringLiteral("instrument:") + QLatin1String(part) + QLatin1Char('/') + name;
}

// The local counterpart, such as "local:job_templates/Fresh Job", with the table name as its
// middle part. initTestCase() depends on the length of the "local:" prefix.
QString TransferSweep::localKey(Item item, const QString& name)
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
QJsonValue asRead(const QJsonValue& value)
{
    static const QMap<QString, QString> defaults{
        {QStringLiteral("illumFilter"), QStringLiteral("M0")},
        {QStringLiteral("illumObs"), QStringLiteral("D50/2")},
        {QStringLiteral("densityStatus"), QStringLiteral("Unknown Density Status")},
        {QStringLiteral("densityBase"), QStringLiteral("Unknown White Base")},
        {QStringLiteral("whiteBase"), QStringLiteral("Unknown White Base")},
        {QStringLiteral("processToolType"), QStringLiteral("NONE")},
    };
    // Arrays and objects are walked to any depth, because conditions can be nested inside an
    // item's entries.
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
        // Only an empty string under a listed name is replaced: an empty "illumObs" becomes
        // "D50/2", while an empty "name" stays empty. Other values go through the recursion, which
        // returns plain ones unchanged.
        if (it.value().isString() && it.value().toString().isEmpty() && defaults.contains(it.key()))
            it.value() = defaults.value(it.key());
        else
            it.value() = asRead(it.value());
    }
    return object;
}

} // namespace TransferSweepState

// Returns one entry per item, so a difference between two runs points at the item that changed.
// The values are compact JSON or database text, and since QJsonObject keeps its keys sorted, equal
// content gives equal text.
TransferSweep::State TransferSweep::state() const
{
    State all;
    const QJsonObject instrument = QJsonDocument::fromJson(QByteArray(m_sim.StateJson())).object();
    for (auto part = instrument.begin(); part != instrument.end(); ++part) {
        // What happened, not what the instrument holds.
        if (part.key() == QLatin1String("eventLog"))
            continue;
        const QString prefix = QStringLiteral("instrument:") + part.key();
        const QJsonObject object = TransferSweepState::asRead(part.value()).toObject();
        // A part that consists of nothing but a "list" array is split into its entries; another
        // part becomes one entry under its own name.
        const bool itemised = object.size() == 1 && object.value(QStringLiteral("list")).isArray();
        if (!itemised) {
            all.insert(prefix, QString::fromUtf8(QJsonDocument(QJsonArray{object}).toJson(QJsonDocument::Compact)));
            continue;
        }
        // Items can share a name, and a map would keep just the last of them. Repeats get a
        // number: the second "Inks" is filed as "instrument:libraries/Inks#2".
        QMap<QString, int> seen;
        for (const QJsonValue& entry : object.value(QStringLiteral("list")).toArray()) {
            const QString name = entry.isObject() ? entry.toObject().value(QStringLiteral("name")).toString()
                                                  : entry.toString();
            QString key = prefix + QLatin1Char('/') + name;
            if (++seen[key] > 1)
                key += QStringLiteral("#%1").arg(seen[key]);
            // A QJsonDocument holds only an array or an object, so the entry, which may be a plain
            // string, is wrapped in an array.
            all.insert(key, QString::fromUtf8(QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact)));
        }
    }
    const LocalDatabaseItems::Items local = localItems();
    for (auto it = local.begin(); it != local.end(); ++it)
        all.insert(QStringLiteral("local:") + it.key(), it.value());
    return all;
}

// Names the entries a path is meant to affect. A read writes to the local database, checks and
// lists change nothing, and the default covers actions aimed at one item on the instrument.
QStringList TransferSweep::targetKeys(const Path& path, const State& before, const State& clean,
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
        // An item may be present in only one of the three states, for instance before a deletion
        // but not after it, so the keys of all three are merged without duplicates.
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

// --- The unfinished profile's record ------------------------------------------------

QByteArray TransferSweep::unfinishedRecord()
{
    // The record's file as it stands.
    QFile file(UnfinishedUserProfile::filePath());
    // A file that cannot be opened gives the same empty result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts a record in place byte for byte, including one the program would not write itself. An
// existing record is finished first. A failed QVERIFY returns from this function only, so the
// caller carries on with the test already marked as failed.
void TransferSweep::setUnfinishedRecord(const QByteArray& record)
{
    UnfinishedUserProfile::finish();
    QFile file(UnfinishedUserProfile::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(record) == record.size());
}

// Both views have to agree: no profile is pending, and the outlook reports nothing to do.
bool TransferSweep::unfinishedRecordGone()
{
    return UnfinishedUserProfile::pending().isEmpty()
           && UnfinishedUserProfile::outlook() == UnfinishedUserProfile::Outlook::Nothing;
}

// Cuts the connection during a copy of the new profile and hands back the instrument's state and
// the record left behind. It succeeds only when the copy failed, the connection was lost,
// reconnecting worked and a record remains. A count too large to interrupt the copy therefore
// gives false.
bool TransferSweep::interruptedCopy(int count, QByteArray* instrument, QByteArray* record)
{
    if (!restart())
        return false;
    m_sim.DisconnectAfter(count);
    // The transfer works on copies, so m_newProfile stays the same for later runs.
    UserProfile profile = m_newProfile;
    QString name = itemName(Action::Copy, Item::Profile);
    const bool done = m_instrument->DidSetUserProfile(profile, name);
    // The cut-off is withdrawn before the instrument is attached again, so that it does not apply
    // to the new connection.
    m_sim.DisconnectAfter(-1);
    m_sim.SetAttached(1);
    if (done || InstrumentSource::isConnected() || !SimulatedInstrument::connect())
        return false;
    *instrument = QByteArray(m_sim.StateJson());
    *record = unfinishedRecord();
    // Both outputs are already filled here, so they may hold data even when the result is false.
    return !unfinishedRecordGone();
}

// Finds out whether a transfer is open by provoking an error: it offers a file that does not exist
// and looks at how the instrument refuses it.
bool TransferSweep::transferOpen()
{
    // An open transfer takes a file and refuses a missing one as not found;
    // without one the instrument refuses the file before looking for it.
    const QByteArray line = "AddLibrary;" + Utilities::wcs2ucn(QStringLiteral("/nonexistent/x.qjb")).toLatin1();
    // Calls the library's function directly, and a null reply is treated like an empty one below.
    const char* reply = SpectroTestAccess::Execute(spectro)(line.constData());
    const QString error = QString::fromUtf8(SpectroTestAccess::GetLastErrorString(spectro) ? SpectroTestAccess::GetLastErrorString(spectro)() : "");
    // An empty reply alone is not enough, since the instrument refuses the file in both cases; the
    // wording of the error tells them apart.
    return (!reply || !*reply) && error.contains(QLatin1String("not found"), Qt::CaseInsensitive);
}

// Runs a path from the base state and fills `clean` with what it did. The returned Told is the
// path's own result.
TransferSweep::Told TransferSweep::runClean(const Path& path, Clean& clean)
{
    restart();
    // Preparation comes before the first state and before the log is cleared, so its effects count
    // as part of the starting point and its commands are not recorded.
    if (path.prepare)
        path.prepare(*this);
    clean.before = state();
    m_sim.ClearCommandLog();
    TransferSweepReplies::Recorder& recorder = TransferSweepReplies::recorder();
    // These are references to the function pointers in use, so assigning to them below redirects
    // the calls. The originals go into the recorder first, both for it to call and to be put back
    // after the run.
    OmbrelExecuteFn& execute = SpectroTestAccess::Execute(spectro);
    OmbrelExecuteBinaryFn& executeBinary = SpectroTestAccess::ExecuteBinary(spectro);
    recorder.execute = execute;
    recorder.executeBinary = executeBinary;
    recorder.replies = &clean.replies;
    recorder.framed = &clean.framed;
    execute = &TransferSweepReplies::recordingExecute;
    executeBinary = &TransferSweepReplies::recordingExecuteBinary;
    // Tracing is switched on only around the run itself, so the recorded changes belong to the
    // path's commands.
    m_sim.TraceChanges(1);
    const Told told = path.run(*this);
    m_sim.TraceChanges(0);
    execute = recorder.execute;
    executeBinary = recorder.executeBinary;
    // The recorder outlives this call, so its pointers into `clean` are cleared before the
    // caller's object can go away.
    recorder.replies = nullptr;
    recorder.framed = nullptr;
    // Commands and changes are fetched before reconnecting, which would send commands of its own.
    clean.commands = SimulatedInstrument::commands(m_sim);
    clean.changes = QByteArray(m_sim.CommandChanges());
    nextConnection();
    // A profile left unfinished is removed before the final state is taken. For CleanUp this step
    // is skipped, since such removal would hide what the path itself did.
    if (path.action != Action::CleanUp)
        UnfinishedUserProfile::removeFromInstrument(*m_instrument);
    clean.after = state();
    // Set whatever the path was, so the next restart() restores the database without having to
    // know whether it was written.
    m_localChanged = true;
    return told;
}
