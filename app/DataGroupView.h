#pragma once

#include <QVector>
#include <QWidget>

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
    // The handlers in the order they are offered a drag.
    const QVector<DropEventHandler*>& handlers() const { return m_handlers; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QVector<DropEventHandler*> m_handlers;
    DropEventHandler* m_chosen = nullptr;   // the handler that accepted the drag under way
};
