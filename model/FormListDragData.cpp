/*
 * Packs dragged list rows into a MIME payload and unpacks them on the drop side. The payload holds
 * a header with magic, version, source name, process id and row count, then a name and type for
 * each row; encode and decode must keep the same order and integer widths. No pointer travels:
 * decode finds the source by name among those the caller passes in. The outputs are reset first
 * and filled only once the whole payload has passed, so a refusal leaves a null source and no
 * items.
 */
#include "FormListDragData.h"

#include "DataSourceInterface.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QMimeData>

namespace {

constexpr quint32 PayloadMagic = 0x4f4d464c;   // "OMFL"
constexpr quint8 PayloadVersion = 1;
// Writer and reader both set this version, so the encoding does not shift with the Qt version's
// default.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_5_15;

} // namespace

QString FormListDragData::mimeType()
{
    return QStringLiteral("application/x-dndFormListData");
}

QByteArray FormListDragData::encode(const QString& sourceName, qint64 processId, const QVector<Item>& items)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << PayloadMagic << PayloadVersion << sourceName << processId << quint32(items.size());
    for (const Item& item : items)
        out << item.name << qint32(item.type);
    return payload;
}

QByteArray FormListDragData::encode(const DataSourceInterface& source, const QVector<Item>& items)
{
    return encode(source.SourceName(), QCoreApplication::applicationPid(), items);
}

void FormListDragData::write(QMimeData& mime, const DataSourceInterface& source, const QVector<Item>& items)
{
    mime.setData(mimeType(), encode(source, items));
}

bool FormListDragData::read(const QMimeData& mime, const QVector<DataSourceInterface*>& knownSources,
                            DataSourceInterface*& source, QVector<Item>& items)
{
    source = nullptr;
    items.clear();
    if (!mime.hasFormat(mimeType()))
        return false;
    return decode(mime.data(mimeType()), knownSources, source, items);
}

bool FormListDragData::decode(const QByteArray& payload, const QVector<DataSourceInterface*>& knownSources,
                              DataSourceInterface*& source, QVector<Item>& items)
{
    source = nullptr;
    items.clear();

    QDataStream in(payload);
    in.setVersion(StreamVersion);
    quint32 magic = 0;
    quint8 version = 0;
    QString sourceName;
    qint64 processId = 0;
    quint32 count = 0;
    in >> magic >> version >> sourceName >> processId >> count;
    // A failed read leaves the stream's status set, so one check covers all five header fields.
    if (in.status() != QDataStream::Ok || magic != PayloadMagic || version != PayloadVersion)
        return false;
    // Another running copy of the program can have a source of the same name; without this test
    // its rows would be looked up in this process's source.
    if (processId != QCoreApplication::applicationPid())
        return false;

    DataSourceInterface* named = nullptr;
    for (DataSourceInterface* candidate : knownSources) {
        if (candidate && candidate->SourceName() == sourceName) {
            named = candidate;
            break;
        }
    }
    if (!named)
        return false;

    // The count is not trusted for allocation: rows are read until it is
    // reached or the data runs out, which refuses the whole payload.
    QVector<Item> rows;
    // With a count of 3 and two rows of data, the third read runs past the end and the payload is
    // refused. A count of 0 is accepted and gives an empty list.
    for (quint32 i = 0; i < count; ++i) {
        QString name;
        qint32 type = 0;
        in >> name >> type;
        if (in.status() != QDataStream::Ok || !GeneralListItem::IsKnownType(type))
            return false;
        rows.append(Item{name, GeneralListItem::EListItemType(type)});
    }
    // Bytes left after the last counted row mean that count and data disagree.
    if (!in.atEnd())
        return false;

    source = named;
    items = rows;
    return true;
}
