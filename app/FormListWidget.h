#pragma once

#include "PageSide.h"

#include <QListWidget>
#include <QPoint>
#include <QVector>

class DropEventHandler;
class GeneralListDetailform;
class QAction;
class QMenu;
class QMimeData;

// The item list of a list page: its context menu, the drag of the selected
// rows and the routing of every drag-and-drop event to the page's
// DropEventHandler.
class FormListWidget : public QListWidget
{
    Q_OBJECT

public:
    // The actions of the item menu, in menu order.
    enum ItemAction {
        DeleteAction = 0x01,
        ReadOnlyAction = 0x02,
        RenameAction = 0x04,
        ExportAction = 0x08,
        DuplicateAction = 0x10,
        DeleteAllAction = 0x20
    };
    Q_ENUM(ItemAction)
    Q_DECLARE_FLAGS(ItemActions, ItemAction)
    Q_FLAG(ItemActions)

    explicit FormListWidget(QWidget* parent = nullptr);

    // Stores the page whose slots the actions call; creates the actions and menus.
    void Initialize(GeneralListDetailform* page);
    void setDropEventHandler(DropEventHandler* handler);
    DropEventHandler* dropEventHandler() const { return m_handler; }

    // Take an action out of the item menu for good.
    void removeRenameAction();
    void removeCopyAction();
    void removeExportAction();
    void removeReadOnlyAction();
    ItemActions removedActions() const { return m_removed; }

    // The item menu of a row on a page of `side`: Delete always; on the local
    // side Set Read Only and Rename for an item neither read-only nor cloud,
    // Export and Duplicate for one neither cloud nor a job; Delete All on the
    // instrument side; never a removed action.
    static QVector<ItemAction> ItemMenuActions(PageSide::Side side, bool readOnlyOrCloud, bool cloud, int type,
                                               ItemActions removed);

    QAction* action(ItemAction which) const;
    QMenu* itemMenu() const { return m_itemMenu; }

    // The payload of a drag of the selected rows, in the order the list
    // reports them. Owned by the caller.
    QMimeData* createDragData() const;

signals:
    // The detail of the current row is wanted again: after a drag ended, or
    // on a click on the row that is already highlighted.
    void showDetail();
    void sgItemDoubleClicked(QString name);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool dropMimeData(int index, const QMimeData* data, Qt::DropAction action) override;

private:
    void createActions();
    void createMenus();
    void updateActions();
    void removeItemAction(ItemAction which);

    GeneralListDetailform* m_page = nullptr;
    DropEventHandler* m_handler = nullptr;
    QMenu* m_itemMenu = nullptr;
    QMenu* m_areaMenu = nullptr;
    QVector<QAction*> m_actions;   // by ItemMenuOrder
    ItemActions m_removed;
    QPoint m_dragStartPosition;
    QPoint m_lastPressPosition;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FormListWidget::ItemActions)
