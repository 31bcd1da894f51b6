#pragma once

#include <QVector>
#include <QWidget>

#include <functional>

class DropEventHandler;

// The drop target of one side of the main window: rows dragged onto it go to
// the first of its pages' handlers that accepts them. Takes no files.
class DataGroupView : public QWidget
{
    Q_OBJECT

public:
    explicit DataGroupView(QWidget* parent = nullptr);

    void AddDropEventHandler(DropEventHandler* handler);
    // Removes every handler.
    void RemoveDropEventHandler();
    // Run once, before the first drag is offered to the handlers: lets the
    // window add the handlers of pages it makes only when needed.
    void setHandlerPreparation(std::function<void()> prepare) { m_prepare = std::move(prepare); }
    // The handlers in the order they are offered a drag.
    const QVector<DropEventHandler*>& handlers() const { return m_handlers; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QVector<DropEventHandler*> m_handlers;
    std::function<void()> m_prepare;
    DropEventHandler* m_chosen = nullptr;   // the handler that accepted the drag under way
};
