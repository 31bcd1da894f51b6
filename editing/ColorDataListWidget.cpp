/*
 * Stores where a tile was pressed and, once a drag starts, draws the selected tile under the
 * pointer, with the hot spot taken from the offset that mousePressEvent() stored before.
 */
#include "ColorDataListWidget.h"

#include "EditingLog.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

ColorDataListWidget::ColorDataListWidget(QWidget* parent)
    : QListWidget(parent)
{
}

QPoint ColorDataListWidget::scrollOffset() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void ColorDataListWidget::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first so that the pressed item is already current below.
    QListWidget::mousePressEvent(event);
    QPoint topLeft;
    if (QListWidgetItem* item = currentItem())
        topLeft = visualItemRect(item).topLeft();
    // With the item's top at y 50, a press at y 70 and a scroll value of 30, y becomes 70 - 50 +
    // 30 = 50; dragHotSpot() takes the 30 off again, giving 20.
    m_pressOffset = event->pos() - topLeft + scrollOffset();
}

QPixmap ColorDataListWidget::dragImage() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    QWidget* tile = selected.isEmpty() ? nullptr : itemWidget(selected.first());
    if (!tile)
        return {};
    QPixmap image(tile->size());
    image.fill(Qt::transparent);
    // Leaving out DrawWindowBackground keeps the pixmap transparent where the tile paints nothing
    // itself.
    tile->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QPoint ColorDataListWidget::dragHotSpot() const
{
    return m_pressOffset - scrollOffset();
}

void ColorDataListWidget::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty())
        return;
    QMimeData* data = model()->mimeData(indexes);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QPixmap image = dragImage();
    if (!image.isNull()) {
        drag->setPixmap(image);
        drag->setHotSpot(dragHotSpot());
    }
    qCDebug(lcEditing) << "solid drag: press offset" << m_pressOffset << "scroll offset" << scrollOffset();
    drag->exec(supportedActions, Qt::MoveAction);
}
