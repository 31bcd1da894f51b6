/*
 * Offers each drag to the handlers in the order they were added and passes the drop to the first
 * that accepted. The choice is forgotten when a new drag enters and after a drop.
 */
#include "DataGroupView.h"

#include "DropEventHandler.h"

#include <QDragEnterEvent>
#include <QDropEvent>

#include <utility>

DataGroupView::DataGroupView(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
}

void DataGroupView::AddDropEventHandler(DropEventHandler* handler)
{
    m_handlers.append(handler);
}

void DataGroupView::RemoveDropEventHandler()
{
    m_handlers.clear();
}

void DataGroupView::dragEnterEvent(QDragEnterEvent* event)
{
    m_chosen = nullptr;
    event->ignore();
    // Emptied before it is called, so it runs once; handlers it adds are still asked below.
    if (m_prepare)
        std::exchange(m_prepare, nullptr)();
    for (DropEventHandler* handler : qAsConst(m_handlers)) {
        handler->internalDragEnterEvent(event);
        if (event->isAccepted()) {
            m_chosen = handler;
            return;
        }
    }
}

void DataGroupView::dropEvent(QDropEvent* event)
{
    QWidget::dropEvent(event);
    if (m_chosen)
        m_chosen->internalDropEvent(event);
    m_chosen = nullptr;
}
