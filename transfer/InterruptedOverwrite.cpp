#include "InterruptedOverwrite.h"

#include "ColorLibrary.h"
#include "ColorLibraryArchive.h"
#include "ColorLibraryColor.h"
#include "DBSource.h"
#include "DataAccessor.h"
#include "InstrumentOverwrite.h"
#include "NameLimit.h"
#include "TransferLog.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSettings>
#include <QVariantList>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString KindField = QStringLiteral("kind");
const QString NameField = QStringLiteral("name");
const QString KeptField = QStringLiteral("kept");
const QString LibraryField = QStringLiteral("library");

// Where an earlier version of the program kept the records: read once more,
// so that an overwrite it left unfinished is still told of after an update.
const QString SettingsKey = QStringLiteral("InterruptedOverwrite/Items");

// A record file is a few names long, and a staged library or two; anything
// far larger is not one.
constexpr qint64 MaxFileSize = qint64(1) << 30;

QJsonArray readRecords()
{
    QFile file(InterruptedOverwrite::filePath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return QJsonArray();
    return QJsonDocument::fromJson(file.readAll()).array();
}

QJsonArray withoutItem(QJsonArray records, InterruptedOverwrite::Kind kind, const QString& name)
{
    for (int i = records.size() - 1; i >= 0; --i) {
        const QJsonObject fields = records.at(i).toObject();
        if (fields.value(KindField).toInt(-1) == int(kind) && fields.value(NameField).toString() == name)
            records.removeAt(i);
    }
    return records;
}

// The folder's entry of a file just renamed into it reaches the disk.
bool syncFolder(const QString& filePath)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(filePath).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Replaces the file by `records` whole (written, synced, renamed into place,
// the folder synced), or removes it when there are none: a removal need not
// reach the disk at once.
bool writeRecords(const QJsonArray& records)
{
    const QString path = InterruptedOverwrite::filePath();
    if (records.isEmpty()) {
        QFile::remove(path);
        return true;
    }
    QSaveFile file(path);
    const QByteArray text = QJsonDocument(records).toJson(QJsonDocument::Compact);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit() || !syncFolder(path)) {
        qCWarning(lcTransfer).noquote() << "The record of a running overwrite could not be written";
        return false;
    }
    return true;
}

QJsonObject fieldsOf(const InterruptedOverwrite::Item& item)
{
    QJsonObject fields{{KindField, int(item.kind)}, {NameField, item.name}, {KeptField, item.kept}};
    if (!item.library.isEmpty())
        fields.insert(LibraryField, QString::fromLatin1(item.library.toBase64()));
    return fields;
}

QStringList colorNames(const Ombrel::ColorLibrary& library)
{
    QStringList names;
    for (const Ombrel::ColorLibraryColor* color : library.colors())
        names << color->name();
    return names;
}

} // namespace

QString InterruptedOverwrite::filePath()
{
    return DataAccessor::Instance()->databasePath() + QStringLiteral(".overwrites");
}

bool InterruptedOverwrite::begin(Kind kind, const QString& name, const QString& kept, const QByteArray& library)
{
    QJsonArray records = withoutItem(readRecords(), kind, name);
    records.append(fieldsOf(Item{kind, name, kept, library}));
    return writeRecords(records);
}

void InterruptedOverwrite::finish(Kind kind, const QString& name)
{
    if (!QFileInfo::exists(filePath()))
        return;
    const QJsonArray records = readRecords();
    const QJsonArray left = withoutItem(records, kind, name);
    if (left.size() != records.size() || left.isEmpty())
        writeRecords(left);
}

QList<InterruptedOverwrite::Item> InterruptedOverwrite::take()
{
    // The settings' records were made before any in the file.
    QSettings settings;
    QJsonArray records;
    for (const QVariant& record : settings.value(SettingsKey).toList())
        records.append(QJsonObject::fromVariantMap(record.toMap()));
    for (const QJsonValue& record : readRecords())
        records.append(record);

    QList<Item> items;
    QJsonArray left;
    DBSource local;
    for (const QJsonValue& record : records) {
        const QJsonObject fields = record.toObject();
        const int kind = fields.value(KindField).toInt(-1);
        Item item;
        item.kind = Kind(kind);
        item.name = fields.value(NameField).toString();
        item.kept = fields.value(KeptField).toString();
        item.library = QByteArray::fromBase64(fields.value(LibraryField).toString().toLatin1());
        // A record this program could not have written is left out.
        if (kind < int(Kind::ColorLibrary) || kind > int(Kind::UserProfile) || item.name.isEmpty()
            || item.kept.isEmpty())
            continue;
        if (item.kind == Kind::ColorLibrary && !item.library.isEmpty() && !keepLibrary(local, item)) {
            item.onlyStaged = true;
            left.append(fieldsOf(item));
        }
        items.append(item);
    }
    // The records of libraries now in the database go once those copies are committed.
    writeRecords(left);
    if (settings.contains(SettingsKey)) {
        settings.remove(SettingsKey);
        settings.sync();
    }
    return items;
}

bool InterruptedOverwrite::keepLibrary(DBSource& local, Item& item)
{
    Ombrel::ColorLibrary staged;
    if (!Ombrel::ColorLibraryArchive::read(item.library, staged)) {
        qCWarning(lcTransfer).noquote() << "A staged library could not be read";
        return false;
    }
    if (local.doesColorLibraryExist(item.kept)) {
        // Put there before the program ended, with its record still on disk.
        Ombrel::ColorLibrary there;
        if (local.DidGetColorLibrary(there, item.kept) && colorNames(there) == colorNames(staged))
            return true;
        item.kept = InstrumentOverwrite::freeName(item.name,
                                                  [&local](const QString& n) { return local.doesColorLibraryExist(n); },
                                                  Ombrel::MaxNameLength);
    }
    if (local.replaceColorLibrary(staged, item.kept))
        return true;
    qCWarning(lcTransfer).noquote() << "A staged library could not be stored in the local database";
    return false;
}
