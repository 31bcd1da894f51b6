#pragma once

#include "GeneralListItem.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class DataSourceInterface;
class QMimeData;

// The payload of a drag of list rows between pages, MIME type
// "application/x-dndFormListData": the name of the source page's data source
// ("Database" or "Instrument"), the id of the process that started the drag,
// and the dragged rows (name and type) in order.
//
// The payload names its source instead of carrying an address: a reader maps
// the name to one of the data sources it knows, and refuses data written by
// another process, data naming no known source, and data that is malformed.
// A drop handler still accepts drags only when the drag started inside this
// application; this check stands behind that one.
class FormListDragData
{
public:
    struct Item
    {
        QString name;
        GeneralListItem::EListItemType type;

        bool operator==(const Item& other) const { return name == other.name && type == other.type; }
    };

    static QString mimeType();

    // The payload for rows of source, stamped with this process's id.
    static QByteArray encode(const DataSourceInterface& source, const QVector<Item>& items);
    // Sets the payload as the "application/x-dndFormListData" format of mime.
    static void write(QMimeData& mime, const DataSourceInterface& source, const QVector<Item>& items);

    // Reads the payload of mime. True when it was written by this process and
    // names one of knownSources: source is then that data source and items the
    // rows. On false, source is null and items is empty.
    static bool read(const QMimeData& mime, const QVector<DataSourceInterface*>& knownSources,
                     DataSourceInterface*& source, QVector<Item>& items);
    static bool decode(const QByteArray& payload, const QVector<DataSourceInterface*>& knownSources,
                       DataSourceInterface*& source, QVector<Item>& items);

    // The same as encode for a source name and a process id; lets tests build
    // payloads of other processes and unknown sources.
    static QByteArray encode(const QString& sourceName, qint64 processId, const QVector<Item>& items);
};
