#include "InterruptedOverwrite.h"

#include "ColorLibrary.h"
#include "ColorLibraryArchive.h"
#include "ColorLibraryColor.h"
#include "DBSource.h"
#include "DataAccessor.h"
#include "DurableFile.h"
#include "InstrumentOverwrite.h"
#include "NameLimit.h"
#include "TransferLog.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariantList>

#include <algorithm>

namespace {

using Item = InterruptedOverwrite::Item;
using Kind = InterruptedOverwrite::Kind;

// Where an earlier version of the program kept the records: read once more,
// so that an overwrite it left unfinished is still told of after an update.
const QString SettingsKey = QStringLiteral("InterruptedOverwrite/Items");

// The record file: this mark and format number, the number of records, and
// each record's kind, names and staged library (QDataStream, Qt 5.15).
constexpr quint32 FileMark = 0x4F4F5652; // "OOVR"
constexpr quint32 FileFormat = 1;

// A record that this program could have written.
bool isValid(const Item& item)
{
    return int(item.kind) >= int(Kind::ColorLibrary) && int(item.kind) <= int(Kind::UserProfile)
           && !item.name.isEmpty() && !item.kept.isEmpty();
}

QList<Item> readRecords()
{
    QList<Item> records;
    QFile file(InterruptedOverwrite::filePath());
    if (!file.open(QIODevice::ReadOnly))
        return records;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 mark = 0, format = 0, count = 0;
    in >> mark >> format >> count;
    if (mark != FileMark || format != FileFormat)
        return records;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        Item item;
        qint32 kind = -1;
        in >> kind >> item.name >> item.kept >> item.library;
        item.kind = Kind(kind);
        if (in.status() == QDataStream::Ok)
            records.append(item);
    }
    return records;
}

QList<Item> withoutItem(QList<Item> records, Kind kind, const QString& name)
{
    for (int i = records.size() - 1; i >= 0; --i) {
        if (records.at(i).kind == kind && records.at(i).name == name)
            records.removeAt(i);
    }
    return records;
}

bool carryLibrary(const QList<Item>& records)
{
    return std::any_of(records.cbegin(), records.cend(), [](const Item& item) { return !item.library.isEmpty(); });
}

// Replaces the file by `records` whole (written, synced, renamed into place,
// the folder synced), or removes it when there are none. A removal reaches
// the disk at once only when the file carried a staged library
// (`dropsLibrary`): back after a power cut, such a record would put an old
// library in the local database that is no longer needed and tell of an
// interrupted overwrite. Any other record that comes back names a copy that
// is gone by then, and the next connection passes over it.
bool writeRecords(const QList<Item>& records, bool dropsLibrary = false)
{
    const QString path = InterruptedOverwrite::filePath();
    if (records.isEmpty()) {
        if (!DurableFile::remove(path, dropsLibrary))
            qCWarning(lcTransfer).noquote() << "The removal of an overwrite's record did not reach the disk";
        return true;
    }
    const bool written = DurableFile::replace(path, [&records](QIODevice& file) {
        QDataStream out(&file);
        out.setVersion(QDataStream::Qt_5_15);
        out << FileMark << FileFormat << quint32(records.size());
        for (const Item& item : records)
            out << qint32(item.kind) << item.name << item.kept << item.library;
        return out.status() == QDataStream::Ok;
    });
    if (!written)
        qCWarning(lcTransfer).noquote() << "The record of a running overwrite could not be written";
    return written;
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
    QList<Item> records = withoutItem(readRecords(), kind, name);
    records.append(Item{kind, name, kept, library});
    return writeRecords(records);
}

void InterruptedOverwrite::finish(Kind kind, const QString& name)
{
    if (!QFileInfo::exists(filePath()))
        return;
    const QList<Item> records = readRecords();
    const QList<Item> left = withoutItem(records, kind, name);
    if (left.size() != records.size() || left.isEmpty())
        writeRecords(left, carryLibrary(records));
}

QList<InterruptedOverwrite::Item> InterruptedOverwrite::take()
{
    // The settings' records were made before any in the file.
    QSettings settings;
    QList<Item> records;
    for (const QVariant& record : settings.value(SettingsKey).toList()) {
        const QVariantMap fields = record.toMap();
        Item item;
        item.kind = Kind(fields.value(QStringLiteral("kind"), -1).toInt());
        item.name = fields.value(QStringLiteral("name")).toString();
        item.kept = fields.value(QStringLiteral("kept")).toString();
        records.append(item);
    }
    records += readRecords();

    QList<Item> items;
    QList<Item> left;
    DBSource local;
    for (Item item : qAsConst(records)) {
        // A record this program could not have written is left out.
        if (!isValid(item))
            continue;
        if (item.kind == Kind::ColorLibrary && !item.library.isEmpty() && !keepLibrary(local, item)) {
            item.onlyStaged = true;
            left.append(item);
        }
        items.append(item);
    }
    // The records of libraries now in the database go once those copies are committed.
    writeRecords(left, carryLibrary(records));
    if (settings.contains(SettingsKey)) {
        settings.remove(SettingsKey);
        settings.sync();
    }
    return items;
}

void InterruptedOverwrite::keepStagedLibraries()
{
    if (!QFileInfo::exists(filePath()))
        return;
    QList<Item> records = readRecords();
    bool kept = false;
    DBSource local;
    for (Item& item : records) {
        if (item.kind == Kind::ColorLibrary && !item.library.isEmpty() && isValid(item) && keepLibrary(local, item)) {
            item.library.clear();
            kept = true;
        }
    }
    // Once the copies are committed; a kill in between finds them there.
    if (kept)
        writeRecords(records);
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
