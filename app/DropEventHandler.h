#pragma once

#include "FormListDragData.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <Qt>

class DataSourceInterface;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

// The drag-and-drop side of a list page: which drags the page accepts and what
// a drop does. Items travel only between pages of one class (the local and the
// instrument colour-library pages, ...); files travel to every page whose file
// extension they carry.
//
// A drag of rows carries three formats: the rows themselves
// (FormListDragData::mimeType(), naming the source page's data source),
// "text/plain" with the source's DataType(), and "DropEventHandler pointer"
// with the source's ClassToken() in decimal digits.
class DropEventHandler
{
public:
    virtual ~DropEventHandler() = default;

    // A drag of files: accepted when one of its local paths contains the
    // page's FileExtension() (case-sensitively, anywhere in the path).
    virtual void externalDragEnterEvent(QDragEnterEvent* event);
    // A drop of files that the list's own drop handling passes on.
    virtual bool externalDropEventOccurred(int row, const QMimeData* data, Qt::DropAction action) = 0;
    // A drag of rows: accepted when it started in this program and names this
    // page's DataType() and ClassToken().
    virtual void internalDragEnterEvent(QDragEnterEvent* event);
    virtual void internalDragMoveEvent(QDragMoveEvent* event);
    // A drop of rows: reads them (ReadDraggedItems) while the drag still
    // runs, takes a drop from another data source, and hands the rows to
    // dropItems once the drag has ended (DropFollowUp), never within the drop.
    // The handler object, a page, must be a QObject: the copy is forgotten
    // when the page goes first, and so it is when the rows' data source goes.
    virtual void internalDropEvent(QDropEvent* event);
    // Copies rows dropped from `source`, the data source of the page the drag
    // started on (this page's own for a drop back onto it); true when a copy
    // ran (something may have changed on either side), whatever it gave.
    // The page shows what its side holds when it returns: a copy that failed
    // part-way may have taken an item off it (an overwrite whose old item
    // could not go back).
    virtual bool dropItems(DataSourceInterface* source, const QVector<FormListDragData::Item>& items) = 0;
    // Once a copy a drop set off has ended, however it ended, on the page the
    // drag started on: the page shows what its side holds now (an overwrite
    // that failed may have kept the old item there under a new name).
    // Nothing by default.
    virtual void transferEnded() {}
    // The page's data source, wrapped by DragCargo().
    virtual QVariant FormWidgetDragCargo() = 0;
    // The page's item kind, not translated ("Job Template", ...).
    virtual QString DataType() = 0;
    // The extension of the page's item files (".cxf", ...).
    virtual QString FileExtension() = 0;

    // Equal for two handlers exactly when they are objects of one class.
    qint32 ClassToken() const;

    static QString ClassTokenFormat() { return QStringLiteral("DropEventHandler pointer"); }

    // The cargo of a data source, and the data source of a cargo (null for
    // anything else).
    static QVariant DragCargo(DataSourceInterface* source);
    static DataSourceInterface* CargoSource(const QVariant& cargo);

    // The rows of an item drop and the data source they come from. True only
    // for a drag that started in a list of this program whose page's data
    // source the payload names; anything else reads as empty.
    static bool ReadDraggedItems(const QDropEvent* event, DataSourceInterface*& source,
                                 QVector<FormListDragData::Item>& items);
    // The handler of the list a drag of this program started on; null for
    // any other drag.
    static DropEventHandler* DraggedFrom(const QDropEvent* event);

protected:
    // The test of internalDragEnterEvent and internalDragMoveEvent.
    bool acceptsItemDrag(const QDropEvent* event);
};
