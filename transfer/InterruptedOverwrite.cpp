#include "InterruptedOverwrite.h"

#include "DataAccessor.h"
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

// Where an earlier version of the program kept the records: read once more,
// so that an overwrite it left unfinished is still told of after an update.
const QString SettingsKey = QStringLiteral("InterruptedOverwrite/Items");

// A record file is a few names long; anything far larger is not one.
constexpr qint64 MaxFileSize = 1 << 20;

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
void writeRecords(const QJsonArray& records)
{
    const QString path = InterruptedOverwrite::filePath();
    if (records.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QSaveFile file(path);
    const QByteArray text = QJsonDocument(records).toJson(QJsonDocument::Compact);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit() || !syncFolder(path))
        qCWarning(lcTransfer).noquote() << "The record of a running overwrite could not be written";
}

} // namespace

QString InterruptedOverwrite::filePath()
{
    return DataAccessor::Instance()->databasePath() + QStringLiteral(".overwrites");
}

void InterruptedOverwrite::begin(Kind kind, const QString& name, const QString& kept)
{
    QJsonArray records = withoutItem(readRecords(), kind, name);
    records.append(QJsonObject{{KindField, int(kind)}, {NameField, name}, {KeptField, kept}});
    writeRecords(records);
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
    for (const QJsonValue& record : records) {
        const QJsonObject fields = record.toObject();
        const int kind = fields.value(KindField).toInt(-1);
        Item item;
        item.kind = Kind(kind);
        item.name = fields.value(NameField).toString();
        item.kept = fields.value(KeptField).toString();
        // A record this program could not have written is left out.
        if (kind < int(Kind::ColorLibrary) || kind > int(Kind::UserProfile) || item.name.isEmpty()
            || item.kept.isEmpty())
            continue;
        items.append(item);
    }
    QFile::remove(filePath());
    if (settings.contains(SettingsKey)) {
        settings.remove(SettingsKey);
        settings.sync();
    }
    return items;
}
