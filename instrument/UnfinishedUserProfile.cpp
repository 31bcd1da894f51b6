#include "UnfinishedUserProfile.h"
#include "CommandChannel.h"

#include "DurableFile.h"
#include "InstrumentLog.h"
#include "InstrumentSource.h"
#include "ToolMenu.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QtEndian>

namespace {

using ToolStore = UnfinishedUserProfile::ToolStore;

QString serialNumber()
{
    return CommandChannel::serialNumber();
}

// This run of the program: a number drawn once, at its first record. A
// process id alone does not tell two runs apart: the next start may be
// given the id of the run that ended.
quint64 thisRun()
{
    static const quint64 run = QRandomGenerator::system()->generate64() | 1;
    return run;
}

QStringList newNames(const QStringList& listedBefore, const QStringList& listedNow)
{
    QStringList added;
    for (const QString& listed : listedNow) {
        if (!listedBefore.contains(listed))
            added << listed;
    }
    return added;
}

// The record as it stands.
struct ProfileRecord
{
    std::optional<QString> name;          // the profile being written
    QString serial;                       // of the instrument it is written to
    bool cleared = false;                 // no profile it replaces is left under the name
    std::optional<QVector<ToolStore>> stores; // its tools in the order they are stored, when known
    QString tools;                        // "last" (the last store is being sent), "all", or empty
    std::optional<QStringList> listedBefore; // a creation: the names the instrument held before it
    QString creating;                     // the name the creation's profile is to get
    QString made;                         // the profile "Set New" made, once listed
    qint64 writer = 0;                    // the process that wrote it; 0: not known (an earlier version's)
    quint64 run = 0;                      // the run that wrote it (thisRun()); 0: not known (an earlier version's)
    // Where it was read from: the file (and whether that ends in a whole
    // piece, so that more can be appended), or the settings, where an
    // earlier version kept it.
    bool inFile = false;
    bool fileWhole = false;
    int fileSize = 0;
    bool inSettings = false;

    bool exists() const { return name || listedBefore; }
};

// The record's file holds pieces, each the whole record as it stood: its
// length, the record (QDataStream, Qt 5.15, after this mark and format
// number; format 3 ends with the id of the process that wrote it and the
// number of its run, format 2, an earlier version's, with the id alone,
// format 1 without either) and its MD5 digest; a finished record leaves a piece without a
// profile. A change appends a piece (one wait for the disk, none for the
// folder), and the file is written anew (replaced whole) when there is none
// yet, when it grew long, or when its end is not a whole piece. The last
// whole piece is the record: only the last append can have been cut short
// by a power cut, or left a gap of zeros in its place.
constexpr quint32 RecordMark = 0x4F555052; // "OUPR"
constexpr quint32 RecordFormat = 3;
constexpr quint32 FormatWithoutRun = 2;
constexpr quint32 FormatWithoutWriter = 1;
constexpr int DigestSize = 16;
constexpr quint32 MaxPieceSize = 1 << 20;

QByteArray recordPiece(const ProfileRecord& record)
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_15);
        out << RecordMark << RecordFormat << bool(record.name) << record.name.value_or(QString()) << record.serial
            << record.cleared << bool(record.stores);
        const QVector<ToolStore> stores = record.stores.value_or(QVector<ToolStore>());
        out << quint32(stores.size());
        for (const ToolStore& store : stores)
            out << qint32(store.slot) << store.typeWord << store.label;
        out << record.tools << bool(record.listedBefore) << record.listedBefore.value_or(QStringList())
            << record.creating << record.made << record.writer << record.run;
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(payload.size());
    bytes += payload;
    bytes += QCryptographicHash::hash(payload, QCryptographicHash::Md5);
    return bytes;
}

std::optional<ProfileRecord> recordFromPiece(const QByteArray& payload)
{
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 mark = 0, format = 0, count = 0;
    bool named = false, storesKnown = false, creation = false;
    ProfileRecord record;
    QString name;
    in >> mark >> format;
    if (mark != RecordMark
        || (format != RecordFormat && format != FormatWithoutRun && format != FormatWithoutWriter))
        return std::nullopt;
    in >> named >> name >> record.serial >> record.cleared >> storesKnown >> count;
    if (in.status() != QDataStream::Ok || count > MaxPieceSize)
        return std::nullopt;
    QVector<ToolStore> stores;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 slot = 0;
        ToolStore store;
        in >> slot >> store.typeWord >> store.label;
        store.slot = slot;
        stores.append(store);
    }
    QStringList listed;
    in >> record.tools >> creation >> listed >> record.creating >> record.made;
    if (format != FormatWithoutWriter)
        in >> record.writer;
    if (format == RecordFormat)
        in >> record.run;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    if (named)
        record.name = name;
    if (storesKnown)
        record.stores = stores;
    if (creation)
        record.listedBefore = listed;
    return record;
}

// The record an earlier version left in the settings, if any.
ProfileRecord recordFromSettings(const QSettings& settings)
{
    ProfileRecord record;
    if (!settings.contains(QLatin1String(UnfinishedUserProfile::NameKey))
        && !settings.contains(QLatin1String(UnfinishedUserProfile::ListedBeforeKey)))
        return record;
    record.inSettings = true;
    if (settings.contains(QLatin1String(UnfinishedUserProfile::NameKey)))
        record.name = settings.value(QLatin1String(UnfinishedUserProfile::NameKey)).toString();
    record.serial = settings.value(QLatin1String(UnfinishedUserProfile::SerialKey)).toString();
    record.cleared = settings.value(QLatin1String(UnfinishedUserProfile::ClearedKey), false).toBool();
    if (settings.contains(QLatin1String(UnfinishedUserProfile::StoresKey))) {
        // A tool store: slot, type word and label between tabs.
        QVector<ToolStore> stores;
        bool readable = true;
        for (const QString& text : settings.value(QLatin1String(UnfinishedUserProfile::StoresKey)).toStringList()) {
            const QStringList fields = text.split(QLatin1Char('\t'));
            bool ok = false;
            const int slot = fields.value(0).toInt(&ok);
            readable = readable && fields.size() == 3 && ok;
            if (readable)
                stores.append(ToolStore{slot, fields.at(1), fields.at(2)});
        }
        if (readable)
            record.stores = stores;
    }
    if (settings.contains(QLatin1String(UnfinishedUserProfile::ToolsKey)))
        record.tools = settings.value(QLatin1String(UnfinishedUserProfile::ToolsKey)).toString();
    if (settings.contains(QLatin1String(UnfinishedUserProfile::ListedBeforeKey)))
        record.listedBefore = settings.value(QLatin1String(UnfinishedUserProfile::ListedBeforeKey)).toStringList();
    record.creating = settings.value(QLatin1String(UnfinishedUserProfile::CreatingKey)).toString();
    record.made = settings.value(QLatin1String(UnfinishedUserProfile::MadeKey)).toString();
    return record;
}

QString settingsGroup()
{
    return QString::fromLatin1(UnfinishedUserProfile::NameKey).section(QLatin1Char('/'), 0, 0);
}

// The keys of an earlier version's record go, once the file holds what they
// said (or that the record is finished).
void removeRecordFromSettings(QSettings& settings)
{
    if (!settings.childGroups().contains(settingsGroup()))
        return;
    settings.remove(settingsGroup());
    settings.sync();
}

// The record's file, beside the settings file and named after it.
QString recordPath(const QSettings& settings)
{
    const QFileInfo file(settings.fileName());
    return file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".unfinished-profile");
}

ProfileRecord loadRecord(const QString& path, const QSettings& settings)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // Where the pieces begin, as far as their lengths fit in the file.
        QVector<int> starts;
        constexpr int LengthSize = int(sizeof(quint32));
        for (int at = 0; bytes.size() - at >= LengthSize + DigestSize;) {
            const quint32 size = qFromBigEndian<quint32>(bytes.constData() + at);
            if (size > MaxPieceSize || bytes.size() - at - LengthSize - DigestSize < int(size))
                break;
            starts.append(at);
            at += LengthSize + int(size) + DigestSize;
        }
        // Only the last append can have been cut short, or left a gap: the
        // last whole piece is the record.
        for (int k = starts.size() - 1; k >= 0; --k) {
            const int at = starts.at(k);
            const int size = int(qFromBigEndian<quint32>(bytes.constData() + at));
            const QByteArray payload = QByteArray::fromRawData(bytes.constData() + at + LengthSize, size);
            if (QCryptographicHash::hash(payload, QCryptographicHash::Md5)
                != QByteArray::fromRawData(bytes.constData() + at + LengthSize + size, DigestSize))
                continue;
            std::optional<ProfileRecord> record = recordFromPiece(payload);
            if (!record)
                continue;
            // Finished there: a record left in the settings is still read.
            if (!record->exists())
                record = recordFromSettings(settings);
            record->inFile = true;
            record->fileWhole = at + LengthSize + size + DigestSize == bytes.size();
            record->fileSize = bytes.size();
            return *record;
        }
    }
    return recordFromSettings(settings);
}

// The file grows by a piece per change, and is written anew once it is this long.
constexpr int RewriteSize = 64 * 1024;

// Puts `record` in place of `there`, the record as it was read; on disk when
// this returns if `wait`. Added to the file while it ends in a whole piece,
// otherwise the file is replaced whole; an earlier version's record in the
// settings goes once the file holds what takes its place.
void writeRecord(const QString& path, QSettings& settings, const ProfileRecord& there, const ProfileRecord& changed,
                 bool wait = true)
{
    // Written by this run of the program: should the record still be there
    // at a later run's connection, the program ended while it stood.
    ProfileRecord record = changed;
    record.writer = QCoreApplication::applicationPid();
    record.run = thisRun();
    bool written = false;
    if (there.inFile && there.fileWhole && there.fileSize < RewriteSize) {
        written = DurableFile::append(path, recordPiece(record), wait);
    } else {
        written = DurableFile::replace(path, recordPiece(record));
        // The settings' folder is made with the settings' first write.
        const QString folder = QFileInfo(path).absolutePath();
        if (!written && !QFileInfo::exists(folder)) {
            written = QDir().mkpath(folder) && DurableFile::syncFolderOf(folder)
                      && DurableFile::replace(path, recordPiece(record));
        }
    }
    if (written)
        removeRecordFromSettings(settings);
    else
        qCWarning(lcInstrument).noquote() << "The record of an unfinished user profile could not be written";
}

// The record as it was read, changed and written in its place.
struct RecordChange
{
    QSettings settings;
    const QString path = recordPath(settings);
    const ProfileRecord there = loadRecord(path, settings);
    ProfileRecord record = there;

    void write(bool wait = true) { writeRecord(path, settings, there, record, wait); }
};

void beginRecord(const ProfileRecord& record)
{
    RecordChange change;
    change.record = record;
    change.record.serial = serialNumber();
    change.write();
}

} // namespace

QString UnfinishedUserProfile::filePath()
{
    return recordPath(QSettings());
}

void UnfinishedUserProfile::begin(const QString& name)
{
    ProfileRecord record;
    record.name = name;
    beginRecord(record);
}

void UnfinishedUserProfile::begin(const QString& name, const QVector<ToolStore>& stores, bool cleared,
                                  const std::optional<QStringList>& listedBeforeCreation)
{
    ProfileRecord record;
    record.name = name;
    record.cleared = cleared;
    record.stores = stores;
    if (listedBeforeCreation) {
        record.creating = name;
        record.listedBefore = *listedBeforeCreation;
    }
    beginRecord(record);
}

UnfinishedUserProfile::Menu UnfinishedUserProfile::menuAfter(const QVector<ToolStore>& stores, int count)
{
    Menu menu;
    for (int i = 0; i < count && i < stores.size(); ++i) {
        const ToolStore& store = stores.at(i);
        if (ToolMenu::isToolWord(store.typeWord))
            menu.insert(store.slot, qMakePair(store.typeWord.toUpper(), store.label));
        else
            menu.remove(store.slot);
    }
    return menu;
}

void UnfinishedUserProfile::markCleared()
{
    RecordChange change;
    if (!change.record.name)
        return;
    change.record.cleared = true;
    change.write();
}

void UnfinishedUserProfile::markTools(bool all)
{
    RecordChange change;
    ProfileRecord& record = change.record;
    if (!record.name)
        return;
    record.tools = all ? QStringLiteral("all") : QStringLiteral("last");
    // A creation still recorded ends here: the profile carries its name.
    record.listedBefore.reset();
    record.creating.clear();
    record.made.clear();
    // The mark that all were stored is not waited for: after a kill or a
    // power cut the next connection reads "last" and "all" alike (the last
    // store was sent, whether it took is told by the profile's menu), and
    // "last" is on disk already. Only this run's sentence of what the next
    // connection does (outlook()) tells them apart.
    change.write(!all);
}

void UnfinishedUserProfile::beginCreation(const QString& name, const QStringList& listedBefore)
{
    RecordChange change;
    ProfileRecord& record = change.record;
    // Recorded already, with the write it is part of (begin()): nothing to write again.
    if (record.creating == name && record.made.isEmpty() && record.listedBefore
        && *record.listedBefore == listedBefore)
        return;
    // A creation of its own (no profile write around it) is known by its serial number too.
    if (!record.name)
        record.serial = serialNumber();
    record.creating = name;
    record.made.clear();
    record.listedBefore = listedBefore;
    change.write();
}

void UnfinishedUserProfile::recordMade(const QString& made)
{
    RecordChange change;
    if (!change.record.listedBefore || made.isEmpty())
        return;
    change.record.made = made;
    change.write();
}

void UnfinishedUserProfile::endCreation()
{
    RecordChange change;
    ProfileRecord& record = change.record;
    if (!record.listedBefore)
        return;
    if (!record.name) {
        finish();
        return;
    }
    record.listedBefore.reset();
    record.creating.clear();
    record.made.clear();
    change.write();
}

void UnfinishedUserProfile::finish()
{
    // The file stays, its last piece telling that no record is there. Waited
    // for: back after a power cut, the record of a profile completed since
    // could remove it, should the operator have taken its last tool out in
    // the meantime.
    RecordChange change;
    if (change.there.exists() && change.there.inFile && !change.there.inSettings) {
        change.record = ProfileRecord();
        change.write();
    }
    removeRecordFromSettings(change.settings);
}

QString UnfinishedUserProfile::pending()
{
    QSettings settings;
    return loadRecord(recordPath(settings), settings).name.value_or(QString());
}

UnfinishedUserProfile::Outlook UnfinishedUserProfile::outlook()
{
    QSettings settings;
    const ProfileRecord record = loadRecord(recordPath(settings), settings);
    if (record.listedBefore)
        return record.made.isEmpty() ? Outlook::NotKnown : Outlook::Removed;
    if (!record.name || !record.cleared)
        return Outlook::Nothing;
    if (!record.stores)
        return Outlook::Removed;
    return record.tools == QLatin1String("all")    ? Outlook::Kept
           : record.tools == QLatin1String("last") ? Outlook::KeptIfWhole
                                                   : Outlook::Removed;
}

QString UnfinishedUserProfile::nextConnectionText(const QString& name)
{
    switch (outlook()) {
    case Outlook::Nothing:
        return tr("Nothing of the user profile %1 was written to the instrument.").arg(name);
    case Outlook::Removed:
        return tr("What was written of it is removed when the instrument is connected again, unless the user "
                  "profile there holds anything else by then.");
    case Outlook::KeptIfWhole:
        return tr("When the instrument is connected again, the user profile %1 is kept there if all its tools "
                         "reached it, and removed otherwise.")
            .arg(name);
    case Outlook::Kept:
        return tr("All its tools were written: when the instrument is connected again, the user profile %1 is "
                         "stored there and kept.")
            .arg(name);
    case Outlook::NotKnown:
        return tr("Whether the instrument made a new user profile for it is not known: when the instrument is "
                         "connected again, no user profile is removed, and those new on it are named.");
    }
    return QString();
}

QString UnfinishedUserProfile::madeProfile(const QStringList& listedBefore, const QStringList& listedNow)
{
    const QStringList made = newNames(listedBefore, listedNow);
    if (made.size() > 1)
        qCWarning(lcInstrument).noquote() << "A user profile made but never named cannot be told among"
                                          << made.size() << "new ones; none is removed";
    return made.size() == 1 ? made.first() : QString();
}

UnfinishedUserProfile::Cleanup UnfinishedUserProfile::removeFromInstrument(InstrumentSource& instrument)
{
    QSettings settings;
    const ProfileRecord record = loadRecord(recordPath(settings), settings);
    Cleanup cleanup;
    // Left by this run only when its process and its run are this one's.
    cleanup.programEnded = record.writer != QCoreApplication::applicationPid() || record.run != thisRun();
    const QString name = record.name.value_or(QString());
    const bool creating = bool(record.listedBefore);
    cleanup.written = name.isEmpty() ? record.creating : name;
    if ((name.isEmpty() && !creating) || !InstrumentSource::isConnected())
        return Cleanup();
    const QString& serial = record.serial;
    // Another instrument: its profile of that name is its own.
    if (!serial.isEmpty() && serial != serialNumber())
        return Cleanup();
    // Without the instrument's list nothing is known of what is there: the
    // record stays for the next connection.
    const std::optional<QStringList> listed = instrument.readUserProfileNames();
    if (!listed) {
        cleanup.notRead = InstrumentSource::isConnected();
        return cleanup;
    }
    const QStringList& names = *listed;

    // What the program wrote to the profile so far: nothing before its first
    // tool (a profile just made holds none), then the menu after some of its
    // first stores. Once the last store was marked as sent, only the last
    // two menus are left: with or without that store.
    const std::optional<QVector<ToolStore>>& stores = record.stores;
    const int storeCount = stores ? stores->size() : 0;
    const bool lastSent = !record.tools.isEmpty() || storeCount == 0;
    QString unfinished;
    bool beforeTools = false;
    if (creating) {
        const QStringList& before = *record.listedBefore;
        const QString& made = record.made;
        // The profile "Set New" made never had its name confirmed: it is
        // under the instrument's own name for it, or, when "Set Name" took
        // effect unheard, under the name of the profile being written.
        const bool listedNamed = !made.isEmpty() && !name.isEmpty() && names.contains(name) && !before.contains(name);
        // A list that leaves a profile out may be one of another moment: it
        // is gone only once its selection is refused too; otherwise the
        // record stays for the next connection.
        const InstrumentList::Presence madePresence =
            made.isEmpty() || (listedNamed && !names.contains(made)) ? InstrumentList::Presence::NotListed
                                                                      : instrument.userProfilePresence(names, made);
        const InstrumentList::Presence namedPresence =
            madePresence != InstrumentList::Presence::NotListed || made.isEmpty() || name.isEmpty()
                    || before.contains(name)
                ? InstrumentList::Presence::NotListed
                : instrument.userProfilePresence(names, name);
        if (madePresence == InstrumentList::Presence::NotKnown || namedPresence == InstrumentList::Presence::NotKnown) {
            cleanup.notRead = InstrumentSource::isConnected();
            return cleanup;
        }
        const bool named = namedPresence == InstrumentList::Presence::Listed;
        if (madePresence == InstrumentList::Presence::Listed) {
            unfinished = made;
            beforeTools = true;
        } else if (named) {
            // Named: within a profile write whose stores are recorded, its
            // tools may have been stored since (the creation's record goes
            // with the mark of the last store); otherwise it holds none.
            unfinished = name;
            beforeTools = !stores;
        } else {
            // Which profile, if any, the program made is not known (or it is
            // no longer there): every profile stays, and the new ones are told.
            // A list as it stood before the creation names none: the record
            // goes only once the list, read again, names none either.
            cleanup.kept = newNames(before, names);
            if (cleanup.kept.isEmpty()) {
                const std::optional<QStringList> again = instrument.readUserProfileNames();
                if (!again) {
                    cleanup.notRead = InstrumentSource::isConnected();
                    return cleanup;
                }
                cleanup.kept = newNames(before, *again);
            }
            if (!cleanup.kept.isEmpty())
                qCInfo(lcInstrument).noquote() << "User profiles new since an unfinished creation were kept";
            finish();
            return cleanup;
        }
    }
    if (unfinished.isEmpty()) {
        // Gone only once the list leaves it out and its selection is refused.
        const InstrumentList::Presence presence = instrument.userProfilePresence(names, name);
        if (presence == InstrumentList::Presence::NotKnown) {
            cleanup.notRead = InstrumentSource::isConnected();
            return cleanup;
        }
        if (presence == InstrumentList::Presence::NotListed) {
            finish();
            return Cleanup();
        }
        if (!record.cleared) {
            // The write ended before the profile it replaced was cleared: the
            // profile there is that one, whole.
            qCInfo(lcInstrument).noquote() << "A user profile whose replacement never began was kept";
            finish();
            return Cleanup();
        }
        unfinished = name;
    }

    const std::optional<QMap<int, ToolMenu::Entry>> read = instrument.toolsOfUserProfile(unfinished);
    if (!read) {
        cleanup.notRead = InstrumentSource::isConnected();
        return cleanup;
    }
    Menu held;
    for (auto it = read->cbegin(); it != read->cend(); ++it)
        held.insert(it.key(), qMakePair(it.value().typeWord, it.value().label));

    // Every tool is there: the write ended after its last tool, or after the
    // profile's store itself. The profile is stored (again) and stays.
    if (!beforeTools && stores && lastSent && held == menuAfter(*stores, storeCount)) {
        if (instrument.storeUserProfile(unfinished)) {
            qCInfo(lcInstrument).noquote() << "A user profile that was complete on the instrument was kept";
            finish();
            return Cleanup();
        }
        if (!InstrumentSource::isConnected())
            return Cleanup();
        // Whole, but its store was not confirmed: it stays, and so does the
        // record, for the next connection to store it.
        cleanup.notRead = true;
        return cleanup;
    }
    // Removed only while it holds what was written to it so far: the menu
    // after the first k stores, the last one sent having taken or not. A
    // profile that holds anything else was made or changed by someone else.
    bool ours = beforeTools && held.isEmpty();
    if (!beforeTools && stores) {
        const int first = lastSent ? qMax(0, storeCount - 1) : 0;
        const int last = lastSent ? storeCount : qMax(0, storeCount - 1);
        for (int k = first; !ours && k <= last; ++k)
            ours = held == menuAfter(*stores, k);
    }
    if (!ours) {
        qCInfo(lcInstrument).noquote() << "A user profile that holds what was not written to it was kept";
        finish();
        cleanup.changed = unfinished;
        return cleanup;
    }
    if (!instrument.deleteUserProfile(unfinished)) {
        cleanup.notRead = InstrumentSource::isConnected();
        return cleanup;
    }
    qCInfo(lcInstrument).noquote() << "An unfinished user profile was removed from the instrument";
    finish();
    cleanup.removed = unfinished;
    return cleanup;
}
