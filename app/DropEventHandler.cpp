/*
 * Decides which drags a list page takes and turns dropped rows into a copy. The enter and move
 * tests compare the drag's text and class token with the page's own; a drop then finds the source
 * list through DragOrigin, reads the rows while the event is alive, and leaves dropItems to
 * DropFollowUp. By then either page may be gone, so the queued work holds guarded pointers and
 * checks them again.
 */
#include "DropEventHandler.h"

#include "DataSourceInterface.h"
#include "DragOrigin.h"
#include "DropFollowUp.h"
#include "FormListWidget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include <map>
#include <typeindex>

namespace {

// Tokens handed out in order of first use, one per dynamic class.
qint32 tokenOfClass(const std::type_index& type)
{
    static std::map<std::type_index, qint32> tokens;
    const auto found = tokens.find(type);
    if (found != tokens.end())
        return found->second;
    // The size is taken before the insertion: the first class gets 1, the second 2. The numbers
    // hold only within this run of the program.
    const qint32 token = qint32(tokens.size()) + 1;
    tokens.emplace(type, token);
    return token;
}

// The list widget that started a drag, from the drag's source object.
FormListWidget* sourceList(QObject* origin)
{
    for (QObject* object = origin; object; object = object->parent()) {
        if (auto* list = qobject_cast<FormListWidget*>(object))
            return list;
    }
    return nullptr;
}

} // namespace

void DropEventHandler::externalDragEnterEvent(QDragEnterEvent* event)
{
    const QString extension = FileExtension();
    for (const QUrl& url : event->mimeData()->urls()) {
        const QString path = url.toLocalFile();
        // An empty extension is contained in every path, so it is ruled out first; a URL that is
        // no local file gives an empty path.
        if (!path.isEmpty() && !extension.isEmpty() && path.contains(extension, Qt::CaseSensitive)) {
            event->acceptProposedAction();
            return;
        }
    }
    event->ignore();
}

void DropEventHandler::internalDragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsItemDrag(event))
        event->acceptProposedAction();
}

void DropEventHandler::internalDragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsItemDrag(event))
        event->acceptProposedAction();
}

bool DropEventHandler::acceptsItemDrag(const QDropEvent* event)
{
    if (!DragOrigin::sourceOf(event))
        return false;
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasFormat(QStringLiteral("text/plain")) || data->text() != DataType())
        return false;
    // A missing or non-numeric token fails the conversion and refuses the drag.
    bool ok = false;
    const qint32 token = data->data(ClassTokenFormat()).toInt(&ok);
    return ok && token == ClassToken();
}

void DropEventHandler::internalDropEvent(QDropEvent* event)
{
    DataSourceInterface* source = nullptr;
    QVector<FormListDragData::Item> items;
    if (!ReadDraggedItems(event, source, items))
        return;
    // Rows dropped back onto the page they came from are no copy.
    if (source != CargoSource(FormWidgetDragCargo()))
        event->acceptProposedAction();
    const QPointer<QObject> from(source);
    DropEventHandler* origin = DraggedFrom(event);
    // Null when the rows came from this page itself, so transferEnded goes only to another page.
    // The guard also covers that page being destroyed before the copy runs or during it.
    const QPointer<QObject> originPage(origin && origin != this ? dynamic_cast<QObject*>(origin) : nullptr);
    DropFollowUp::post(dynamic_cast<QObject*>(this), [this, from, items, origin, originPage] {
        auto* still = qobject_cast<DataSourceInterface*>(from.data());
        if (!still)
            return;
        // The side the drag came from as it is now, whatever the copy did.
        if (dropItems(still, items) && originPage)
            origin->transferEnded();
    });
}

qint32 DropEventHandler::ClassToken() const
{
    // Dereferencing makes typeid give the object's dynamic class, so a subclass gets its own token
    // without overriding anything.
    return tokenOfClass(std::type_index(typeid(*this)));
}

QVariant DropEventHandler::DragCargo(DataSourceInterface* source)
{
    return source ? QVariant::fromValue(static_cast<QObject*>(source)) : QVariant();
}

DataSourceInterface* DropEventHandler::CargoSource(const QVariant& cargo)
{
    return cargo.canConvert<QObject*>() ? qobject_cast<DataSourceInterface*>(cargo.value<QObject*>()) : nullptr;
}

bool DropEventHandler::ReadDraggedItems(const QDropEvent* event, DataSourceInterface*& source,
                                        QVector<FormListDragData::Item>& items)
{
    // Cleared first, so that the early return below leaves the caller an empty result.
    source = nullptr;
    items.clear();
    DropEventHandler* handler = DraggedFrom(event);
    DataSourceInterface* origin = handler ? CargoSource(handler->FormWidgetDragCargo()) : nullptr;
    if (!origin || !event->mimeData())
        return false;
    return FormListDragData::read(*event->mimeData(), {origin}, source, items);
}

DropEventHandler* DropEventHandler::DraggedFrom(const QDropEvent* event)
{
    FormListWidget* list = sourceList(DragOrigin::sourceOf(event));
    return list ? list->dropEventHandler() : nullptr;
}
